// SDL2 backend: batches triangles per texture and blend mode, flips design y-up into SDL's y-down once at
// submission, and keeps render targets in GL framebuffer row order (row 0 = bottom).

#include "engine/render/sdl/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

struct SdlTextureHandle;

} // namespace

struct SdlRenderer::Impl {
    struct Surface {
        Texture2D* target = nullptr;
        SDL_Texture* sdlTarget = nullptr;
        float scaleX = 1;
        float scaleY = 1;
        float height = 0;
        bool flipY = true;
        std::vector<Rect> clips;
    };

    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;
    bool window = false;
    bool keepFrames = false;
    Image keptFrame;
    Size designSize;
    Size outputSize;
    bool premultipliedNative = false;
    SDL_BlendMode premultipliedMode = SDL_BLENDMODE_BLEND;

    std::vector<Surface> surfaces;
    std::unordered_set<SdlTextureHandle*> handles;

    SDL_Texture* batchTexture = nullptr;
    SDL_BlendMode batchBlend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> batchVertices;
    std::vector<int> batchIndices;
    int drawCalls = 0;

    ~Impl();
    void flush();
    SDL_Texture* upload(const Texture2D& texture, bool asTarget, BlendMode& blend);
    void applyClip();
    void resetOutputSurface();
    SDL_BlendMode sdlBlend(BlendMode blend) const;
};

namespace {

struct SdlTextureHandle : TextureHandle {
    SdlRenderer::Impl* owner = nullptr;
    SDL_Texture* texture = nullptr;
    unsigned version = 0;
    int width = 0;
    int height = 0;
    bool target = false;
    bool nearest = false;
    bool straightened = false;

    ~SdlTextureHandle() override
    {
        if (owner != nullptr) {
            if (owner->batchTexture == texture) {
                owner->flush();
            }
            owner->handles.erase(this);
            SDL_DestroyTexture(texture);
        }
    }
};

} // namespace

SdlRenderer::Impl::~Impl()
{
    for (SdlTextureHandle* handle : handles) {
        SDL_DestroyTexture(handle->texture);
        handle->owner = nullptr;
        handle->texture = nullptr;
    }
    handles.clear();
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
    }
    if (surface != nullptr) {
        SDL_FreeSurface(surface);
    }
}

SDL_BlendMode SdlRenderer::Impl::sdlBlend(BlendMode blend) const
{
    switch (blend) {
    case BlendMode::Premultiplied:
        return premultipliedNative ? premultipliedMode : SDL_BLENDMODE_BLEND;
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::Straight:
        break;
    }
    return SDL_BLENDMODE_BLEND;
}

void SdlRenderer::Impl::flush()
{
    if (batchIndices.empty()) {
        return;
    }
    if (batchTexture != nullptr) {
        SDL_SetTextureBlendMode(batchTexture, batchBlend);
    } else {
        SDL_SetRenderDrawBlendMode(renderer, batchBlend);
    }
    SDL_RenderGeometry(renderer, batchTexture, batchVertices.data(), static_cast<int>(batchVertices.size()),
                       batchIndices.data(), static_cast<int>(batchIndices.size()));
    ++drawCalls;
    batchVertices.clear();
    batchIndices.clear();
}

SDL_Texture* SdlRenderer::Impl::upload(const Texture2D& texture, bool asTarget, BlendMode& blend)
{
    auto* handle = dynamic_cast<SdlTextureHandle*>(texture.getHandle());
    const int w = texture.getPixelsWide();
    const int h = texture.getPixelsHigh();
    const bool fresh = handle == nullptr || handle->owner != this || handle->width != w || handle->height != h ||
                       (asTarget && !handle->target);
    if (fresh) {
        const int access = asTarget ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC;
        SDL_Texture* sdlTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, access, w, h);
        if (sdlTexture == nullptr) {
            log("Renderer: cannot create a %dx%d texture: %s", w, h, SDL_GetError());
            return nullptr;
        }
        auto created = std::make_unique<SdlTextureHandle>();
        created->owner = this;
        created->texture = sdlTexture;
        created->width = w;
        created->height = h;
        created->target = asTarget;
        created->version = texture.getContentVersion() - 1;
        created->nearest = !texture.isNearestFilter(); // forces the scale mode to be set below
        handle = created.get();
        handles.insert(handle);
        texture.setHandle(std::move(created));
    }
    if (handle->version != texture.getContentVersion()) {
        handle->straightened = texture.hasPremultipliedAlpha() && !premultipliedNative;
        if (handle->straightened) {
            Image straight = texture.getImage();
            straight.unpremultiply();
            SDL_UpdateTexture(handle->texture, nullptr, straight.getData(), w * 4);
        } else {
            SDL_UpdateTexture(handle->texture, nullptr, texture.getImage().getData(), w * 4);
        }
        handle->version = texture.getContentVersion();
    }
    if (handle->nearest != texture.isNearestFilter()) {
        handle->nearest = texture.isNearestFilter();
        SDL_SetTextureScaleMode(handle->texture, handle->nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    if (handle->straightened && blend == BlendMode::Premultiplied) {
        blend = BlendMode::Straight;
    }
    return handle->texture;
}

void SdlRenderer::Impl::applyClip()
{
    const Surface& s = surfaces.back();
    if (s.clips.empty()) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    const Rect& r = s.clips.back();
    const int left = static_cast<int>(std::lround(r.getMinX() * s.scaleX));
    const int right = static_cast<int>(std::lround(r.getMaxX() * s.scaleX));
    int top = static_cast<int>(std::lround(r.getMinY() * s.scaleY));
    int bottom = static_cast<int>(std::lround(r.getMaxY() * s.scaleY));
    if (s.flipY) {
        const int outH = static_cast<int>(std::lround(s.height));
        top = outH - static_cast<int>(std::lround(r.getMaxY() * s.scaleY));
        bottom = outH - static_cast<int>(std::lround(r.getMinY() * s.scaleY));
    }
    const SDL_Rect rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    if (rect.w == 0 || rect.h == 0) {
        // SDL treats an empty clip as no clip; a one-pixel rectangle off the surface clips everything.
        const SDL_Rect nothing{-2, -2, 1, 1};
        SDL_RenderSetClipRect(renderer, &nothing);
        return;
    }
    SDL_RenderSetClipRect(renderer, &rect);
}

void SdlRenderer::Impl::resetOutputSurface()
{
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    outputSize = Size(static_cast<float>(w), static_cast<float>(h));
    Surface out;
    out.scaleX = designSize.width > 0 ? outputSize.width / designSize.width : 1.0f;
    out.scaleY = designSize.height > 0 ? outputSize.height / designSize.height : 1.0f;
    out.height = outputSize.height;
    out.flipY = true;
    if (surfaces.empty()) {
        surfaces.push_back(out);
    } else {
        out.clips = std::move(surfaces.front().clips);
        surfaces.front() = std::move(out);
    }
}

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl))
{
    Impl& d = *m_impl;
    d.premultipliedMode =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    if (SDL_Texture* probe = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
        d.premultipliedNative = SDL_SetTextureBlendMode(probe, d.premultipliedMode) == 0;
        SDL_DestroyTexture(probe);
    }
    d.resetOutputSurface();
}

std::unique_ptr<SdlRenderer> SdlRenderer::createHeadless(const Size& outputSize, const Size& designSize)
{
    auto impl = std::make_unique<Impl>();
    const int w = std::max(1, static_cast<int>(std::lround(outputSize.width)));
    const int h = std::max(1, static_cast<int>(std::lround(outputSize.height)));
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (impl->surface == nullptr) {
        log("Renderer: cannot create a %dx%d surface: %s", w, h, SDL_GetError());
        return nullptr;
    }
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (impl->renderer == nullptr) {
        log("Renderer: no software renderer: %s", SDL_GetError());
        return nullptr;
    }
    impl->designSize = designSize;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(void* sdlWindow, const Size& designSize, bool accelerated)
{
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    auto impl = std::make_unique<Impl>();
    impl->window = true;
    if (accelerated) {
        impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
    if (impl->renderer == nullptr) {
        impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (impl->renderer == nullptr) {
        log("Renderer: no renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    impl->designSize = designSize;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::beginFrame(const Color4B& clearColor)
{
    Impl& d = *m_impl;
    d.batchVertices.clear();
    d.batchIndices.clear();
    while (d.surfaces.size() > 1) {
        endTarget();
    }
    if (d.window) {
        d.resetOutputSurface();
    }
    d.surfaces.front().clips.clear();
    d.applyClip();
    d.drawCalls = 0;
    SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(d.renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(d.renderer);
}

void SdlRenderer::endFrame()
{
    Impl& d = *m_impl;
    while (d.surfaces.size() > 1) {
        endTarget();
    }
    d.flush();
    if (d.window) {
        if (d.keepFrames) {
            d.keptFrame = Image();
            d.keptFrame = readPixels();
        }
        SDL_RenderPresent(d.renderer);
    }
}

void SdlRenderer::drawTriangles(const Texture2D* texture, std::span<const RenderVertex> vertices,
                                std::span<const int> indices, BlendMode blend)
{
    Impl& d = *m_impl;
    if (vertices.empty() || indices.size() < 3) {
        return;
    }
    SDL_Texture* sdlTexture = nullptr;
    if (texture != nullptr) {
        sdlTexture = d.upload(*texture, false, blend);
        if (sdlTexture == nullptr) {
            return;
        }
    }
    const SDL_BlendMode mode = d.sdlBlend(blend);
    if (sdlTexture != d.batchTexture || mode != d.batchBlend) {
        d.flush();
        d.batchTexture = sdlTexture;
        d.batchBlend = mode;
    }
    const Impl::Surface& s = d.surfaces.back();
    const int base = static_cast<int>(d.batchVertices.size());
    for (const RenderVertex& v : vertices) {
        SDL_Vertex out;
        out.position.x = v.position.x * s.scaleX;
        out.position.y = s.flipY ? s.height - v.position.y * s.scaleY : v.position.y * s.scaleY;
        out.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        out.tex_coord.x = v.texCoord.x;
        out.tex_coord.y = v.texCoord.y;
        d.batchVertices.push_back(out);
    }
    const int count = static_cast<int>(vertices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] < 0 || indices[i] >= count || indices[i + 1] < 0 || indices[i + 1] >= count ||
            indices[i + 2] < 0 || indices[i + 2] >= count) {
            continue;
        }
        d.batchIndices.insert(d.batchIndices.end(), {base + indices[i], base + indices[i + 1], base + indices[i + 2]});
    }
}

void SdlRenderer::pushClip(const Rect& rect)
{
    Impl& d = *m_impl;
    d.flush();
    Impl::Surface& s = d.surfaces.back();
    Rect next = rect;
    if (next.size.width < 0) {
        next.origin.x += next.size.width;
        next.size.width = -next.size.width;
    }
    if (next.size.height < 0) {
        next.origin.y += next.size.height;
        next.size.height = -next.size.height;
    }
    if (!s.clips.empty()) {
        const Rect& top = s.clips.back();
        const float x0 = std::max(top.getMinX(), next.getMinX());
        const float y0 = std::max(top.getMinY(), next.getMinY());
        const float x1 = std::min(top.getMaxX(), next.getMaxX());
        const float y1 = std::min(top.getMaxY(), next.getMaxY());
        next = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    s.clips.push_back(next);
    d.applyClip();
}

void SdlRenderer::popClip()
{
    Impl& d = *m_impl;
    d.flush();
    if (!d.surfaces.back().clips.empty()) {
        d.surfaces.back().clips.pop_back();
    }
    d.applyClip();
}

bool SdlRenderer::isClipping() const
{
    return !m_impl->surfaces.back().clips.empty();
}

Rect SdlRenderer::getClip() const
{
    const auto& clips = m_impl->surfaces.back().clips;
    return clips.empty() ? Rect() : clips.back();
}

void SdlRenderer::beginTarget(Texture2D& target, bool clear, const Color4B& clearColor)
{
    Impl& d = *m_impl;
    d.flush();
    BlendMode unused = BlendMode::Straight;
    SDL_Texture* sdlTarget = d.upload(target, true, unused);
    if (sdlTarget == nullptr) {
        return;
    }
    if (!clear) {
        // The target accumulates premultiplied colour (straight blending over transparent pixels gives that).
        Image start = target.getImage();
        if (!target.hasPremultipliedAlpha()) {
            start.premultiply();
        }
        SDL_UpdateTexture(sdlTarget, nullptr, start.getData(), start.getWidth() * 4);
    }
    SDL_SetRenderTarget(d.renderer, sdlTarget);
    Impl::Surface s;
    s.target = &target;
    s.sdlTarget = sdlTarget;
    s.height = static_cast<float>(target.getPixelsHigh());
    s.flipY = false;
    d.surfaces.push_back(std::move(s));
    d.applyClip();
    if (clear) {
        SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(d.renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        SDL_RenderClear(d.renderer);
    }
}

void SdlRenderer::endTarget()
{
    Impl& d = *m_impl;
    if (d.surfaces.size() <= 1) {
        return;
    }
    d.flush();
    Impl::Surface s = std::move(d.surfaces.back());
    d.surfaces.pop_back();
    Image pixels(s.target->getPixelsWide(), s.target->getPixelsHigh());
    SDL_RenderSetClipRect(d.renderer, nullptr);
    SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.getData(), pixels.getWidth() * 4);
    const Impl::Surface& parent = d.surfaces.back();
    SDL_SetRenderTarget(d.renderer, parent.sdlTarget);
    d.applyClip();
    pixels.unpremultiply();
    s.target->setImage(std::move(pixels), false);
    auto* handle = dynamic_cast<SdlTextureHandle*>(s.target->getHandle());
    if (handle != nullptr) {
        SDL_UpdateTexture(handle->texture, nullptr, s.target->getImage().getData(), s.target->getPixelsWide() * 4);
        handle->version = s.target->getContentVersion();
        handle->straightened = false;
    }
}

int SdlRenderer::getDrawCallCount() const
{
    return m_impl->drawCalls;
}

Image SdlRenderer::readPixels()
{
    Impl& d = *m_impl;
    if (d.window && d.keepFrames && !d.keptFrame.isEmpty()) {
        return d.keptFrame;
    }
    d.flush();
    const int w = static_cast<int>(d.outputSize.width);
    const int h = static_cast<int>(d.outputSize.height);
    Image image(w, h);
    SDL_Texture* current = SDL_GetRenderTarget(d.renderer);
    if (current != nullptr) {
        SDL_SetRenderTarget(d.renderer, nullptr);
    }
    SDL_RenderSetClipRect(d.renderer, nullptr);
    SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.getData(), w * 4);
    if (current != nullptr) {
        SDL_SetRenderTarget(d.renderer, current);
    }
    d.applyClip();
    return image;
}

void SdlRenderer::setDesignSize(const Size& size)
{
    m_impl->flush();
    m_impl->designSize = size;
    m_impl->resetOutputSurface();
}

Size SdlRenderer::getDesignSize() const
{
    return m_impl->designSize;
}

Size SdlRenderer::getOutputSize() const
{
    return m_impl->outputSize;
}

void SdlRenderer::invalidateTextures()
{
    Impl& d = *m_impl;
    d.flush();
    for (SdlTextureHandle* handle : d.handles) {
        SDL_DestroyTexture(handle->texture);
        handle->texture = nullptr;
        handle->owner = nullptr;
    }
    d.handles.clear();
    d.batchTexture = nullptr;
}

void SdlRenderer::setKeepFrames(bool keep)
{
    m_impl->keepFrames = keep;
}

bool SdlRenderer::supportsPremultipliedBlend() const
{
    return m_impl->premultipliedNative;
}

} // namespace engine
