// The SDL renderer's batching, texture upload and clipping internals.

#include "engine/render/sdl/SdlRendererImpl.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

// Gathers triangles into one batch and submits them in flush, which first tries cheaper copies for
// lone quads, then flushDirect's row copies into the output surface, and otherwise
// SDL_RenderGeometry. upload keeps an SDL texture in step with a texture's content version through
// a handle that the renderer also lists, so whichever of the two goes first unlinks the other. The
// first lone picture copied to the output can be held back, so the surface is complete only after
// finishOutput. applyClip turns the topmost clip into pixels for both SDL and the row copies.
SdlTextureHandle::~SdlTextureHandle()
{
    if (owner != nullptr) {
        // Queued triangles still refer to this SDL texture, so they are submitted before it is
        // destroyed.
        if (texture != nullptr && owner->batchTexture == texture) {
            owner->flush();
        }
        owner->handles.erase(this);
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
    }
}

SdlRenderer::Impl::~Impl()
{
    // Textures can outlive the renderer. Clearing owner makes their handles' destructors do
    // nothing later, including those of textures held by members such as tints and heldBack, which
    // are released after this body. The SDL textures go before the renderer that made them, and
    // the surface goes last.
    for (SdlTextureHandle* handle : handles) {
        if (handle->texture != nullptr) {
            SDL_DestroyTexture(handle->texture);
        }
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
        // Without native support upload has converted the pixels to straight alpha, so the
        // ordinary blend is the matching one.
        return premultipliedNative ? premultipliedMode : SDL_BLENDMODE_BLEND;
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::Straight:
        break;
    }
    return SDL_BLENDMODE_BLEND;
}

// Submits the batch as one draw call and empties it; an empty batch counts as none. The lone-quad
// shortcuts replace the source picture, never the place it lands.
void SdlRenderer::Impl::flush()
{
    if (batchIndices.empty()) {
        return;
    }
    const Color4B white(255, 255, 255, 255);
    const Texture2D* source = batchSource;
    bool plain = batchOneColour && batchColour == white;
    bool prepared = false;
    if (batchScaled && batchSource != nullptr && batchOneColour && batchIndices.size() == 6) {
        // Headless, a lone stretched picture is resampled (and tinted) once and then copied pixel for pixel.
        if (Texture2D* resized = tints.scaled(*batchSource, batchColour, batchScaled->texels,
                                              batchScaled->place.width, batchScaled->place.height)) {
            BlendMode blend = batchSource->hasPremultipliedAlpha() ? BlendMode::Premultiplied : BlendMode::Straight;
            // The upload gives the copy a handle owned by this renderer, which flushDirect insists
            // on. batchTexture and the vertices stay as they were, so if the direct copy is
            // refused SDL still draws the original, stretched and coloured.
            if (upload(*resized, false, blend) != nullptr) {
                source = resized;
                plain = true;
                prepared = true;
                batchCopies.assign(1, batchScaled->place);
                batchAllCopies = true;
            }
        }
    }
    batchScaled.reset();
    // Four vertices and six indices are a single quad. The tinted copy has the source's size, so
    // the texture coordinates remain valid.
    if (!prepared && software && batchSource != nullptr && batchOneColour && !(batchColour == white) &&
        batchVertices.size() == 4 && batchIndices.size() == 6) {
        if (Texture2D* tinted = tints.tinted(*batchSource, batchColour)) {
            BlendMode blend = batchSource->hasPremultipliedAlpha() ? BlendMode::Premultiplied : BlendMode::Straight;
            if (SDL_Texture* copy = upload(*tinted, false, blend)) {
                batchTexture = copy;
                source = tinted;
                plain = true;
                // The colour is already in the copy's pixels; leaving it on the vertices would
                // apply it twice.
                for (SDL_Vertex& v : batchVertices) {
                    v.color = SDL_Color{255, 255, 255, 255};
                }
            }
        }
    }
    batchSource = nullptr;
    // Row copies carry no colour, so only a white batch, or one whose colour was baked into a copy
    // above, may go this way.
    if (plain && flushDirect(source)) {
        ++drawCalls;
        batchVertices.clear();
        batchIndices.clear();
        batchCopies.clear();
        return;
    }
    batchCopies.clear();
    // One surface means the output itself is being drawn. A batch for a nested render target
    // leaves the held-back picture waiting.
    if (surfaces.size() == 1) {
        outputDrawn = true;
        releaseHeldBack(); // SDL draws over it, somewhere
    }
    // SDL takes the blend mode from the texture when there is one, and from the renderer's draw
    // state when there is none.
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

// Describes the output surface with the clip of this moment. A held-back picture stores the
// result, so a clip changed afterwards does not affect it. The surface must exist, which
// flushDirect checks first.
PixelTarget SdlRenderer::Impl::outputTarget() const
{
    PixelTarget target;
    target.pixels = static_cast<std::uint8_t*>(surface->pixels);
    target.pitch = surface->pitch;
    target.width = surface->w;
    target.height = surface->h;
    target.clipX = outputClip.x;
    target.clipY = outputClip.y;
    target.clipWidth = outputClip.w;
    target.clipHeight = outputClip.h;
    return target;
}

// Takes the batch only when every quad is a whole-pixel copy, the output surface is current and
// the texture was uploaded by this renderer. On false nothing has been drawn and the batch is left
// for SDL.
bool SdlRenderer::Impl::flushDirect(const Texture2D* source)
{
    if (!batchAllCopies || batchCopies.empty() || source == nullptr || surface == nullptr || surfaces.size() != 1) {
        return false;
    }
    auto* handle = dynamic_cast<SdlTextureHandle*>(source->getHandle());
    if (handle == nullptr || handle->owner != this) {
        return false;
    }
    // Spans describe one version of the pixels, so a changed picture gets new ones. Spans prepared
    // elsewhere are accepted only if they were made for the same kind of alpha.
    if (!handle->spans || handle->spansVersion != source->getContentVersion()) {
        std::shared_ptr<const PixelSpans> prepared = source->getPreparedSpans();
        handle->spans = prepared && prepared->isPremultiplied() == source->hasPremultipliedAlpha()
                            ? std::move(prepared)
                            : std::make_shared<const PixelSpans>(source->getImage(), source->hasPremultipliedAlpha());
        handle->spansVersion = source->getContentVersion();
    }
    // What SDL still holds queued lands first.
    SDL_RenderFlush(renderer);
    const PixelTarget target = outputTarget();
    directCopyCount += static_cast<int>(batchCopies.size());
    // Only the first draw on the output qualifies, and only as a single copy. It is counted now
    // but drawn by releaseHeldBack; the stored references keep its texture and spans alive until
    // then.
    if (!outputDrawn && batchCopies.size() == 1) {
        outputDrawn = true;
        heldBack = HeldBack{const_cast<Texture2D*>(source), handle->spans, batchCopies.front(), target};
        return true;
    }
    outputDrawn = true;
    if (heldBack) {
        // The largest area these copies replace outright needs nothing drawn under it.
        PixelRect hole;
        for (const PixelCopy& copy : batchCopies) {
            const PixelRect area = solidArea(target, *handle->spans, copy);
            // Just one rectangle can be left out, so the biggest wins: solid areas of 100x50 and
            // 40x40 give 5000 against 1600, and the first becomes the hole.
            if (static_cast<long>(area.width) * area.height > static_cast<long>(hole.width) * hole.height) {
                hole = area;
            }
        }
        releaseHeldBack(hole);
    }
    for (const PixelCopy& copy : batchCopies) {
        copyPixels(target, source->getImage(), *handle->spans, copy);
    }
    return true;
}

void SdlRenderer::Impl::releaseHeldBack(const PixelRect& hole)
{
    if (!heldBack) {
        return;
    }
    SDL_RenderFlush(renderer);
    const HeldBack& held = *heldBack;
    copyPixelsAround(held.target, held.texture->getImage(), *held.spans, held.copy, hole);
    heldBack.reset();
}

// The order matters: flushing may itself hold a picture back, which the second call then draws.
void SdlRenderer::Impl::finishOutput()
{
    flush();
    releaseHeldBack();
}

// Returns the SDL copy of the texture, creating or refreshing it as needed, or null when it could
// not be created. blend is changed when the uploaded pixels no longer suit the mode asked for.
SDL_Texture* SdlRenderer::Impl::upload(const Texture2D& texture, bool asTarget, BlendMode& blend)
{
    auto* handle = dynamic_cast<SdlTextureHandle*>(texture.getHandle());
    const int w = texture.getPixelsWide();
    const int h = texture.getPixelsHigh();
    // A new SDL texture is needed for a first use, another renderer's handle, a changed size, or
    // drawing into a texture that was made static. A target texture also serves for plain drawing.
    const bool fresh = handle == nullptr || handle->owner != this || handle->width != w || handle->height != h ||
                       (asTarget && !handle->target);
    if (!fresh && handle->texture == nullptr) {
        return nullptr; // this texture could not be made; it was logged once
    }
    if (fresh) {
        const int access = asTarget ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC;
        SDL_Texture* sdlTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, access, w, h);
        if (sdlTexture == nullptr) {
            logWarning("Renderer: cannot create a %dx%d texture (%s); it is not drawn", w, h, SDL_GetError());
            // Remember the failure so the texture is not retried (and logged) every frame.
            auto failed = std::make_unique<SdlTextureHandle>();
            failed->owner = this;
            failed->width = w;
            failed->height = h;
            failed->target = asTarget;
            handles.insert(failed.get());
            texture.setHandle(std::move(failed));
            return nullptr;
        }
        auto created = std::make_unique<SdlTextureHandle>();
        created->owner = this;
        created->texture = sdlTexture;
        created->width = w;
        created->height = h;
        created->target = asTarget;
        // One behind on purpose, so the version check below finds a difference and uploads.
        // Version 5 stores 4; version 0 wraps to the largest unsigned value, which differs as
        // well.
        created->version = texture.getContentVersion() - 1;
        created->nearest = !texture.isNearestFilter(); // forces the scale mode to be set below
        handle = created.get();
        handles.insert(handle);
        texture.setHandle(std::move(created));
    }
    if (handle->version != texture.getContentVersion()) {
        handle->straightened = texture.hasPremultipliedAlpha() && !premultipliedNative;
        if (handle->straightened) {
            // Converted in a separate image, so the texture keeps its premultiplied pixels.
            Image straight = texture.pixelsToUpload();
            straight.unpremultiply();
            SDL_UpdateTexture(handle->texture, nullptr, straight.getData(), w * 4);
        } else {
            SDL_UpdateTexture(handle->texture, nullptr, texture.pixelsToUpload().getData(), w * 4);
        }
        handle->version = texture.getContentVersion();
        // Software rendering keeps the pixels, because flushDirect and the tint cache read them
        // through getImage.
        if (!software && !asTarget) {
            // The device holds the pixels now; a picture from a file need not keep a second copy.
            texture.letPixelsGo();
        }
    }
    if (handle->nearest != texture.isNearestFilter()) {
        handle->nearest = texture.isNearestFilter();
        SDL_SetTextureScaleMode(handle->texture, handle->nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    // Straightened pixels have not been multiplied by alpha, so the blend has to do it. Additive
    // stays as it is.
    if (handle->straightened && blend == BlendMode::Premultiplied) {
        blend = BlendMode::Straight;
    }
    return handle->texture;
}

void SdlRenderer::Impl::applyClip()
{
    const Surface& s = surfaces.back();
    // Starts from the whole output, which is what remains when no clip is pushed. Clips of nested
    // targets leave outputClip alone.
    if (surfaces.size() == 1) {
        outputClip = SDL_Rect{0, 0, static_cast<int>(outputSize.width), static_cast<int>(outputSize.height)};
    }
    if (s.clips.empty()) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    const Rect& r = s.clips.back();
    // Edges are rounded rather than sizes, so clips that share an edge meet without gap or
    // overlap: 10.4 to 20.6 becomes 10 to 21, a width of 11.
    const int left = static_cast<int>(std::lround(r.getMinX() * s.scaleX));
    const int right = static_cast<int>(std::lround(r.getMaxX() * s.scaleX));
    int top = static_cast<int>(std::lround(r.getMinY() * s.scaleY));
    int bottom = static_cast<int>(std::lround(r.getMaxY() * s.scaleY));
    // Here y runs upwards while SDL's runs down, so the upper edge comes from the maximum. With
    // height 600 and scale 1, y from 100 to 150 gives top 450 and bottom 500.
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
        if (surfaces.size() == 1) {
            // The row copies read this clip directly, and for them an empty rectangle does mean
            // nothing.
            outputClip = SDL_Rect{0, 0, 0, 0};
        }
        return;
    }
    SDL_RenderSetClipRect(renderer, &rect);
    if (surfaces.size() == 1) {
        outputClip = rect;
    }
}

// Measures the output again and rebuilds the bottom surface; nested targets above it are
// untouched.
void SdlRenderer::Impl::resetOutputSurface()
{
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    outputSize = Size(static_cast<float>(w), static_cast<float>(h));
    Surface out;
    // Pixels per design unit: 1920 pixels over a design width of 960 gives 2. An unset design size
    // falls back to 1 and avoids dividing by zero.
    out.scaleX = designSize.width > 0 ? outputSize.width / designSize.width : 1.0f;
    out.scaleY = designSize.height > 0 ? outputSize.height / designSize.height : 1.0f;
    out.height = outputSize.height;
    out.flipY = true;
    if (surfaces.empty()) {
        surfaces.push_back(out);
    } else {
        // Clips are kept in unscaled units, so they survive a new scale; applyClip converts them
        // when it next runs.
        out.clips = std::move(surfaces.front().clips);
        surfaces.front() = std::move(out);
    }
}

} // namespace engine
