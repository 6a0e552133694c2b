#pragma once
// An off-screen picture that nodes can be drawn into, kept in GL framebuffer row order (row 0 = bottom).

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace engine {

/// Owns its texture and the sprite that shows it. Between begin() and end(), drawing goes into the texture with
/// one design point per texture pixel and the origin at the bottom left. Because rows run bottom-up, the sprite is
/// flipped vertically so that the node itself shows upright; texture coordinate v = 0 is the bottom of the drawing.
class RenderTexture : public Node {
public:
    /// A transparent width x height picture, autoreleased; null for a size below one pixel.
    static RenderTexture* create(int width, int height);

    /// Starts drawing into the picture, keeping what is there.
    void begin();
    /// Starts drawing after clearing to the colour (0..1 per channel).
    void beginWithClear(float r, float g, float b, float a);
    /// Draws the node tree into the picture (between begin and end).
    void visitNode(Node* node);
    /// Finishes drawing; the pixels become the texture's image.
    void end();
    /// Clears the picture to the colour (0..1 per channel).
    void clear(float r, float g, float b, float a);

    Sprite* getSprite() const { return m_sprite.get(); }
    Texture2D* getTexture() const { return m_texture.get(); }
    /// The picture top row first, as it appears upright.
    Image newImage() const;
    /// Writes newImage() as PNG; false when it cannot.
    bool saveToFile(const std::string& path) const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    RenderTexture() = default;
    bool initWithSize(int width, int height);
    void start(bool clear, const Color4B& color);

    RefPtr<Texture2D> m_texture;
    RefPtr<Sprite> m_sprite;
    Renderer* m_active = nullptr;
};

} // namespace engine
