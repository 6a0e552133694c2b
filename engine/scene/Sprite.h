#pragma once
// A textured rectangle node: a picture file, a rectangle of a texture, or a frame of a sprite sheet.

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

#include <string>

namespace engine {

/// Retains its texture. Anchor (0.5, 0.5); content size = the untrimmed frame size. Flips mirror the picture
/// inside its content box (children are not flipped); colour tints and opacity fades what is drawn.
class Sprite : public Node {
public:
    /// A sprite with no picture (draws nothing), autoreleased.
    static Sprite* create();
    /// The picture file through the texture cache, autoreleased. A missing or corrupt file gives a sprite that
    /// draws nothing (the cache logs the name once).
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    /// The whole texture (retained), autoreleased; a null texture gives an empty sprite.
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// A frame of the frame cache; an unknown name gives an empty sprite (the cache logs the name once).
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithTexture(Texture2D* texture);
    bool initWithFile(const std::string& file);
    bool initWithSpriteFrame(SpriteFrame* frame);

    /// Retains the new texture and releases the old one; the texture rectangle is kept.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture.get(); }
    /// Shows the rectangle (texture pixels) untrimmed; content size becomes its size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }

    /// Takes the frame's texture, rectangle, rotation, offset and original size.
    void setDisplayFrame(SpriteFrame* frame);
    bool isFrameDisplayed(SpriteFrame* frame) const;
    /// A new autoreleased frame describing what is shown now.
    SpriteFrame* displayFrame() const;

    /// Overrides the blending chosen from the texture (premultiplied textures blend premultiplied).
    void setBlendMode(BlendMode blend);
    BlendMode getBlendMode() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Sprite() = default;

    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rectRotated = false;
    Vec2 m_unflippedOffset;
    bool m_blendSet = false;
    BlendMode m_blend = BlendMode::Straight;
};

} // namespace engine
