// Sprite quads: frame offset and trimming, 90-degree sheet rotation, flips, tint and opacity.

#include "engine/scene/Sprite.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

#include <array>

namespace engine {

namespace {

// Runs the set-up on a new sprite, deleting it and returning null on failure. The set-up is called
// before this returns, so the callers' lambdas can capture their arguments by reference.
template <class Init>
Sprite* build(Sprite* sprite, Init init)
{
    if (!init(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

} // namespace

Sprite* Sprite::create()
{
    return build(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file)
{
    return build(new Sprite(), [&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect)
{
    return build(new Sprite(), [&](Sprite* s) {
        Texture2D* texture = TextureCache::getInstance()->addImage(file);
        // Without a texture the rectangle is dropped and a plain init() is done, so the sprite
        // does not take on the rectangle's size.
        return texture != nullptr ? s->initWithTexture(texture, rect, false) : s->init();
    });
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    return build(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect)
{
    return build(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect, false); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return build(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name)
{
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->spriteFrameByName(name));
}

bool Sprite::init()
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    if (!init()) {
        return false;
    }
    m_texture = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture)
{
    const Size size = texture != nullptr ? texture->getContentSize() : Size();
    return initWithTexture(texture, Rect(Vec2(), size), false);
}

bool Sprite::initWithFile(const std::string& file)
{
    return initWithTexture(TextureCache::getInstance()->addImage(file));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!init()) {
        return false;
    }
    // A null frame is ignored there, so the sprite still succeeds, with no picture.
    setDisplayFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture)
{
    m_texture = texture;
}

void Sprite::setTextureRect(const Rect& rect)
{
    setTextureRect(rect, false, rect.size);
}

// The rectangle's size is that of the upright picture even when rotated: a 30 x 50 picture stored
// turned takes up 50 x 30 pixels of the sheet. The untrimmed size sets the content box, which the
// frame offset is measured in.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    m_rect = rect;
    m_rectRotated = rotated;
    setContentSize(untrimmedSize);
}

void Sprite::setDisplayFrame(SpriteFrame* frame)
{
    if (frame == nullptr) {
        return;
    }
    m_unflippedOffset = frame->getOffset();
    m_texture = frame->getTexture();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const
{
    // Compares what the frames describe, so a separate frame object for the same region matches,
    // as long as the texture is the same object.
    return frame != nullptr && frame->getTexture() == m_texture.get() && frame->getRect() == m_rect &&
           frame->isRotated() == m_rectRotated && frame->getOffset() == m_unflippedOffset;
}

SpriteFrame* Sprite::displayFrame() const
{
    // The content size goes in as the original size, so giving the result to setDisplayFrame()
    // brings back the same box.
    return SpriteFrame::createWithTexture(m_texture.get(), m_rect, m_rectRotated, m_unflippedOffset,
                                          getContentSize());
}

void Sprite::setBlendMode(BlendMode blend)
{
    m_blend = blend;
    m_blendSet = true;
}

BlendMode Sprite::getBlendMode() const
{
    // Without an override the mode is worked out on each call, so it follows a change of texture;
    // an explicit mode stays.
    if (m_blendSet) {
        return m_blend;
    }
    return m_texture && m_texture->hasPremultipliedAlpha() ? BlendMode::Premultiplied : BlendMode::Straight;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (!m_texture || m_rect.size.width <= 0 || m_rect.size.height <= 0) {
        return;
    }
    const Size content = getContentSize();
    const float texW = static_cast<float>(m_texture->getPixelsWide());
    const float texH = static_cast<float>(m_texture->getPixelsHigh());

    // The trimmed rectangle sits at the frame offset from the centre of the untrimmed box.
    const float x0 = m_unflippedOffset.x + (content.width - m_rect.size.width) / 2.0f;
    // In a 100 x 80 box, a 60 x 40 rectangle with offset (5, -10) starts at (5 + 20, -10 + 20) =
    // (25, 10) and ends at (85, 50).
    const float y0 = m_unflippedOffset.y + (content.height - m_rect.size.height) / 2.0f;
    const float x1 = x0 + m_rect.size.width;
    const float y1 = y0 + m_rect.size.height;

    // Corners in the order bottom-left, bottom-right, top-left, top-right.
    std::array<Vec2, 4> pos = {Vec2(x0, y0), Vec2(x1, y0), Vec2(x0, y1), Vec2(x1, y1)};
    std::array<Vec2, 4> uv;
    if (m_rectRotated) {
        // Stored turned 90 degrees clockwise: the picture's left edge runs along the region's top.
        const float left = m_rect.origin.x / texW;
        // Height runs across the sheet and width runs down it: origin (10, 20) with size 30 x 50
        // covers x from 10 to 60 and y from 20 to 50.
        const float right = (m_rect.origin.x + m_rect.size.height) / texW;
        const float top = m_rect.origin.y / texH;
        const float bottom = (m_rect.origin.y + m_rect.size.width) / texH;
        uv = {Vec2(left, top), Vec2(left, bottom), Vec2(right, top), Vec2(right, bottom)};
    } else {
        const float left = m_rect.origin.x / texW;
        const float right = (m_rect.origin.x + m_rect.size.width) / texW;
        const float top = m_rect.origin.y / texH;
        const float bottom = (m_rect.origin.y + m_rect.size.height) / texH;
        // Texture v grows downward while node y grows upward, so the bottom corners take the
        // larger v.
        uv = {Vec2(left, bottom), Vec2(right, bottom), Vec2(left, top), Vec2(right, top)};
    }
    for (Vec2& p : pos) {
        // Positions are mirrored within the content box and the texture coordinates stay, so
        // trimmed margins swap sides too: x from 25 to 85 in a box 100 wide becomes 75 to 15.
        if (isFlipX()) {
            p.x = content.width - p.x;
        }
        if (isFlipY()) {
            p.y = content.height - p.y;
        }
    }

    const BlendMode blend = getBlendMode();
    Color4B color(getColor(), getOpacity());
    // Premultiplied blending does not scale the source colour by alpha, so the tint must carry the
    // opacity itself: 200 at opacity 128 becomes 200 * 128 / 255 = 100. The test is on the blend
    // mode in use, so an override governs the tint as well.
    if (blend == BlendMode::Premultiplied) {
        color.r = static_cast<std::uint8_t>(color.r * color.a / 255);
        color.g = static_cast<std::uint8_t>(color.g * color.a / 255);
        color.b = static_cast<std::uint8_t>(color.b * color.a / 255);
    }
    std::array<RenderVertex, 4> vertices;
    for (std::size_t i = 0; i < 4; ++i) {
        vertices[i] = {nodeToWorld.applyToPoint(pos[i]), color, uv[i]};
    }
    // Two triangles sharing the edge from bottom-right to top-left; they rely on the corner order
    // used above.
    static constexpr std::array<int, 6> kIndices = {0, 1, 2, 2, 1, 3};
    renderer.drawTriangles(m_texture.get(), vertices, kIndices, blend);
}

} // namespace engine
