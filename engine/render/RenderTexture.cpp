// Render textures on the director's renderer.

#include "engine/render/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Nodes are drawn into a texture by binding it as the director renderer's target, and the result
// is shown through a vertically flipped sprite. Both begin calls go through start, which sets
// m_active only when the target was really bound. visitNode and end act only while it is set, so
// after a refused start the rest of the sequence does nothing. Colours arrive as floats and are
// clamped, then rounded to bytes: 0.5 gives 127.5, stored as 128.
std::uint8_t channel(float v)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

RenderTexture* RenderTexture::create(int width, int height)
{
    auto* rt = new RenderTexture();
    if (!rt->initWithSize(width, height)) {
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::initWithSize(int width, int height)
{
    if (!Node::init() || width < 1 || height < 1) {
        return false;
    }
    m_texture = Texture2D::createWithImage(Image(width, height));
    if (!m_texture) {
        return false;
    }
    m_sprite = Sprite::createWithTexture(m_texture.get());
    m_sprite->setFlipY(true);
    return true;
}

void RenderTexture::start(bool clear, const Color4B& color)
{
    // A second begin before end is ignored, so one bound target is matched by one endTarget.
    if (m_active != nullptr) {
        return;
    }
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (renderer == nullptr) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            log("RenderTexture: no renderer, nothing is drawn");
        }
        return;
    }
    // On refusal m_active stays null, because no endTarget may follow a beginTarget that returned
    // false.
    if (renderer->beginTarget(*m_texture, clear, color)) {
        m_active = renderer;
    }
}

void RenderTexture::begin()
{
    start(false, Color4B());
}

void RenderTexture::beginWithClear(float r, float g, float b, float a)
{
    start(true, Color4B(channel(r), channel(g), channel(b), channel(a)));
}

void RenderTexture::visitNode(Node* node)
{
    if (m_active != nullptr && node != nullptr) {
        node->visit(m_active, AffineTransform::identity());
    }
}

void RenderTexture::end()
{
    if (m_active != nullptr) {
        m_active->endTarget();
        m_active = nullptr;
    }
}

void RenderTexture::clear(float r, float g, float b, float a)
{
    beginWithClear(r, g, b, a);
    end();
}

Image RenderTexture::newImage() const
{
    // The flip works on a copy, so the texture itself keeps its bottom-up rows.
    Image image = m_texture->getImage();
    image.flipVertically();
    return image;
}

bool RenderTexture::saveToFile(const std::string& path) const
{
    return newImage().savePNG(path);
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    m_sprite->visit(&renderer, nodeToWorld);
}

} // namespace engine
