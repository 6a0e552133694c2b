// SDL2 backend: batches triangles per texture and blend mode, flips design y-up into SDL's y-down once at
// submission, and keeps render targets in GL framebuffer row order (row 0 = bottom).

#include "engine/render/sdl/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/sdl/SdlRendererImpl.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_set>
#include <vector>

namespace engine {

// Draws textured triangles through SDL, either into an own memory surface or into a window.
// Submitted triangles are converted to pixels at once and gathered in a batch, which is flushed
// whenever the texture, blend mode, clip or target changes. A stack of surfaces holds the output
// at the bottom and open render targets above it, each with its own clip stack. When rendering in
// software to the memory surface, upright quads are also recorded as plain pixel copies that can
// stand in for their triangles. Work belongs between beginFrame and endFrame, with each successful
// beginTarget matched by an endTarget.
SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl))
{
    Impl& d = *m_impl;
    // Result = source + destination * (1 - source alpha), for colour and alpha alike: the source
    // colour already carries its alpha and must not be multiplied again.
    d.premultipliedMode =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Not every SDL backend accepts a composed blend mode, so a throwaway 1x1 texture is used to
    // ask this one.
    if (SDL_Texture* probe = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
        d.premultipliedNative = SDL_SetTextureBlendMode(probe, d.premultipliedMode) == 0;
        SDL_DestroyTexture(probe);
    }
    SDL_RendererInfo info;
    d.software = SDL_GetRendererInfo(d.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    d.resetOutputSurface();
}

// Sizes are rounded and kept at one pixel or more, so a zero size still gives a surface. Returns
// null, with a warning logged, when SDL cannot supply the surface or the renderer.
std::unique_ptr<SdlRenderer> SdlRenderer::createHeadless(const Size& outputSize, const Size& designSize)
{
    auto impl = std::make_unique<Impl>();
    const int w = std::max(1, static_cast<int>(std::lround(outputSize.width)));
    const int h = std::max(1, static_cast<int>(std::lround(outputSize.height)));
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (impl->surface == nullptr) {
        logWarning("Renderer: cannot create a %dx%d surface: %s", w, h, SDL_GetError());
        return nullptr;
    }
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (impl->renderer == nullptr) {
        logWarning("Renderer: no software renderer: %s", SDL_GetError());
        return nullptr;
    }
    // Set before construction, so it is in place when the constructor calls resetOutputSurface.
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
    // Reached with no renderer both when acceleration was not wanted and when it could not be had;
    // software is the fallback for the two cases. Both requests ask for target textures, which
    // beginTarget depends on.
    if (impl->renderer == nullptr) {
        impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (impl->renderer == nullptr) {
        logWarning("Renderer: no renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    impl->designSize = designSize;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::beginFrame(const Color4B& clearColor)
{
    Impl& d = *m_impl;
    // Triangles left from an unfinished frame are thrown away, not drawn. This comes before the
    // endTarget calls, whose flush would otherwise still submit them.
    d.batchVertices.clear();
    d.batchIndices.clear();
    while (d.surfaces.size() > 1) {
        endTarget();
    }
    // A window can be resized between frames, while the headless surface keeps the size it was
    // created with.
    if (d.window) {
        d.resetOutputSurface();
    }
    d.surfaces.front().clips.clear();
    d.applyClip();
    d.drawCalls = 0;
    d.directCopyCount = 0;
    d.heldBack.reset();
    d.outputDrawn = false;
    SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(d.renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(d.renderer);
}

void SdlRenderer::endFrame()
{
    Impl& d = *m_impl;
    // Targets left open are closed first, so that what follows works on the output itself.
    while (d.surfaces.size() > 1) {
        endTarget();
    }
    d.finishOutput();
    if (d.window) {
        if (d.keepFrames) {
            // Emptied first because readPixels returns a kept frame when there is one, and would
            // hand back the previous picture. The capture comes before the present, after which
            // SDL does not promise the back buffer's contents.
            d.keptFrame = Image();
            d.keptFrame = readPixels();
        }
        SDL_RenderPresent(d.renderer);
    }
    d.tints.endFrame();
}

namespace {

/// A software renderer copies a rectangle drawn at its texels' own size fastest when it lands on whole pixels;
/// at a fractional position it becomes a stretched copy, one pixel narrower or wider and several times slower.
void snapUnscaledQuad(SDL_Vertex* quad, int texWidth, int texHeight)
{
    float minX = quad[0].position.x, maxX = minX, minY = quad[0].position.y, maxY = minY;
    float minU = quad[0].tex_coord.x, maxU = minU, minV = quad[0].tex_coord.y, maxV = minV;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, quad[i].position.x);
        maxX = std::max(maxX, quad[i].position.x);
        minY = std::min(minY, quad[i].position.y);
        maxY = std::max(maxY, quad[i].position.y);
        minU = std::min(minU, quad[i].tex_coord.x);
        maxU = std::max(maxU, quad[i].tex_coord.x);
        minV = std::min(minV, quad[i].tex_coord.y);
        maxV = std::max(maxV, quad[i].tex_coord.y);
    }
    // Every corner must lie on one of the bounding box's vertical sides and on one of its
    // horizontal sides; a quad turned by 45 degrees fails at its first corner.
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint& p = quad[i].position;
        const bool onX = std::abs(p.x - minX) < 1e-3f || std::abs(p.x - maxX) < 1e-3f;
        const bool onY = std::abs(p.y - minY) < 1e-3f || std::abs(p.y - maxY) < 1e-3f;
        if (!onX || !onY) {
            return; // turned: not a rectangle copy
        }
    }
    // The size in texels of the part shown: u from 0.25 to 0.75 on a texture 64 wide is 32 texels.
    // Drawn 32 pixels wide it counts as unscaled, drawn 33 wide it does not.
    const float texelsWide = (maxU - minU) * static_cast<float>(texWidth);
    const float texelsHigh = (maxV - minV) * static_cast<float>(texHeight);
    if (std::abs((maxX - minX) - texelsWide) > 0.01f || std::abs((maxY - minY) - texelsHigh) > 0.01f) {
        return; // really scaled
    }
    // One offset for all four corners keeps the size exact and moves the quad by half a pixel at
    // most: a left side at 10.3 goes to 10, so dx is -0.3.
    const float dx = std::round(minX) - minX;
    const float dy = std::round(minY) - minY;
    for (int i = 0; i < 4; ++i) {
        quad[i].position.x += dx;
        quad[i].position.y += dy;
    }
}

/// An upright rectangle (SDL pixels) whose texture runs along its sides, maybe mirrored.
struct UprightQuad {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    float uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;
};

std::optional<UprightQuad> uprightQuadOf(const SDL_Vertex* quad)
{
    constexpr float eps = 1e-3f;
    auto same = [](float a, float b) { return std::fabs(a - b) <= eps; };
    UprightQuad r;
    r.minX = r.maxX = quad[0].position.x;
    r.minY = r.maxY = quad[0].position.y;
    for (int i = 1; i < 4; ++i) {
        r.minX = std::min(r.minX, quad[i].position.x);
        r.maxX = std::max(r.maxX, quad[i].position.x);
        r.minY = std::min(r.minY, quad[i].position.y);
        r.maxY = std::max(r.maxY, quad[i].position.y);
    }
    // The two sides must be clearly further apart than eps, or a corner could match both and the
    // left/right and top/bottom choices below would mean nothing.
    if (r.maxX - r.minX < 0.5f || r.maxY - r.minY < 0.5f) {
        return std::nullopt;
    }
    // The texture coordinate on each side, read off one corner there; every corner must agree.
    for (int i = 0; i < 4; ++i) {
        (same(quad[i].position.x, r.minX) ? r.uLeft : r.uRight) = quad[i].tex_coord.x;
        (same(quad[i].position.y, r.minY) ? r.vTop : r.vBottom) = quad[i].tex_coord.y;
    }
    // A texture lying crosswise fails here: its u differs between the two corners of the left
    // side, so one of them disagrees with uLeft.
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex& q = quad[i];
        const bool onLeft = same(q.position.x, r.minX);
        const bool onTop = same(q.position.y, r.minY);
        if ((!onLeft && !same(q.position.x, r.maxX)) || (!onTop && !same(q.position.y, r.maxY)) ||
            !same(q.tex_coord.x, onLeft ? r.uLeft : r.uRight) || !same(q.tex_coord.y, onTop ? r.vTop : r.vBottom)) {
            return std::nullopt;
        }
    }
    return r;
}

/// The quad as a copy of whole texels onto whole pixels, when it is one: upright, at the texels' own size
/// (after snapUnscaledQuad).
std::optional<PixelCopy> pixelCopyOf(const UprightQuad& r, int texWidth, int texHeight)
{
    auto whole = [](float v) { return std::fabs(v - std::round(v)) <= 1e-3f; };
    if (!whole(r.minX) || !whole(r.minY) || !whole(r.maxX) || !whole(r.maxY)) {
        return std::nullopt;
    }
    PixelCopy copy;
    copy.dstX = static_cast<int>(std::lround(r.minX));
    copy.dstY = static_cast<int>(std::lround(r.minY));
    copy.width = static_cast<int>(std::lround(r.maxX - r.minX));
    copy.height = static_cast<int>(std::lround(r.maxY - r.minY));
    // A mirrored quad has its larger texture coordinate on the left or top. The source rectangle
    // is still measured from the smaller one, and the flags carry the direction.
    copy.flipX = r.uLeft > r.uRight;
    copy.flipY = r.vTop > r.vBottom;
    const float srcX = std::min(r.uLeft, r.uRight) * static_cast<float>(texWidth);
    const float srcY = std::min(r.vTop, r.vBottom) * static_cast<float>(texHeight);
    const float texelsWide = std::fabs(r.uRight - r.uLeft) * static_cast<float>(texWidth);
    const float texelsHigh = std::fabs(r.vBottom - r.vTop) * static_cast<float>(texHeight);
    // On a texture 128 wide, u from 0.25 to 0.5 gives srcX 32 and 32 texels, which matches a quad
    // 32 pixels wide. The tolerance of 0.01 absorbs float rounding in the coordinates.
    if (std::fabs(srcX - std::round(srcX)) > 0.01f || std::fabs(srcY - std::round(srcY)) > 0.01f ||
        std::fabs(texelsWide - static_cast<float>(copy.width)) > 0.01f ||
        std::fabs(texelsHigh - static_cast<float>(copy.height)) > 0.01f) {
        return std::nullopt; // between texels, or scaled
    }
    copy.srcX = static_cast<int>(std::lround(srcX));
    copy.srcY = static_cast<int>(std::lround(srcY));
    // Coordinates beyond the picture's edge cannot be a plain copy, since there are no texels to
    // take there.
    if (copy.srcX < 0 || copy.srcY < 0 || copy.srcX + copy.width > texWidth || copy.srcY + copy.height > texHeight) {
        return std::nullopt;
    }
    return copy;
}

/// The quad as a resampled picture placed on whole pixels, as SDL's software renderer places a stretched copy:
/// the corner and the size each cut down to whole pixels.
std::optional<SdlRenderer::Impl::ScaledCopy> scaledCopyOf(const UprightQuad& r, int texWidth, int texHeight)
{
    SdlRenderer::Impl::ScaledCopy scaled;
    PixelCopy& place = scaled.place;
    // A quad from x 10.7 to 20.4 is placed at 10 with width 9, as 9.7 is cut down and not rounded.
    place.dstX = static_cast<int>(std::floor(r.minX));
    place.dstY = static_cast<int>(std::floor(r.minY));
    place.width = static_cast<int>(r.maxX - r.minX);
    place.height = static_cast<int>(r.maxY - r.minY);
    place.flipX = r.uLeft > r.uRight;
    place.flipY = r.vTop > r.vBottom;
    const float u0 = std::min(r.uLeft, r.uRight);
    const float v0 = std::min(r.vTop, r.vBottom);
    scaled.texels = Rect(u0 * static_cast<float>(texWidth), v0 * static_cast<float>(texHeight),
                         std::fabs(r.uRight - r.uLeft) * static_cast<float>(texWidth),
                         std::fabs(r.vBottom - r.vTop) * static_cast<float>(texHeight));
    // uprightQuadOf lets a quad 0.6 pixels wide through, but its width is cut to 0 here, leaving
    // nothing to place. Texture coordinates may stray past 0 and 1 only by rounding error.
    if (place.width <= 0 || place.height <= 0 || u0 < -1e-3f || v0 < -1e-3f ||
        std::max(r.uLeft, r.uRight) > 1.001f || std::max(r.vTop, r.vBottom) > 1.001f) {
        return std::nullopt;
    }
    return scaled;
}

/// The two triangles of a quad's indices share one diagonal and between them use all four corners.
bool twoTrianglesCoverQuad(std::span<const int> indices)
{
    int seen[4] = {0, 0, 0, 0};
    for (int i : indices) {
        ++seen[i];
    }
    // Corners of the diagonal appear in both triangles, the other two in one each.
    int twice = 0;
    int once = 0;
    for (int n : seen) {
        twice += n == 2 ? 1 : 0;
        once += n == 1 ? 1 : 0;
    }
    return twice == 2 && once == 2;
}

// SDL's software renderer turns a two-triangle, axis-aligned rectangle into a plain copy with rotation and flips,
// and gets it wrong when the texture runs crosswise (a sheet frame stored turned, or a quarter turn combined with
// a mirror). Such quads go through as a fan around their centre, which keeps SDL on its triangle path.
bool crosswiseRectangle(std::span<const RenderVertex> v)
{
    constexpr float eps = 1e-3f;
    auto same = [](float a, float b) { return std::fabs(a - b) <= eps; };
    // In an upright rectangle each corner shares its x with itself and exactly one other corner,
    // and likewise its y, hence the count of 2. A quad collapsed to a line counts 4 and is turned
    // away.
    for (std::size_t i = 0; i < 4; ++i) {
        int sameX = 0;
        int sameY = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            sameX += same(v[i].position.x, v[j].position.x) ? 1 : 0;
            sameY += same(v[i].position.y, v[j].position.y) ? 1 : 0;
        }
        if (sameX != 2 || sameY != 2) {
            return false; // not an axis-aligned rectangle: SDL draws it as triangles anyway
        }
    }
    for (std::size_t j = 1; j < 4; ++j) {
        if (same(v[0].position.y, v[j].position.y)) {
            // Along a horizontal edge the texture's v changes: the picture lies crosswise.
            return !same(v[0].texCoord.y, v[j].texCoord.y);
        }
    }
    return false;
}

} // namespace

void SdlRenderer::drawTriangles(const Texture2D* texture, std::span<const RenderVertex> vertices,
                                std::span<const int> indices, BlendMode blend)
{
    Impl& d = *m_impl;
    if (vertices.empty() || indices.size() < 3) {
        return;
    }
    if (d.software && texture != nullptr && vertices.size() == 4 && indices.size() == 6 &&
        crosswiseRectangle(vertices)) {
        // Corners in rectangle order around the centre, whatever order the quad came in.
        const Vec2 centre = (vertices[0].position + vertices[1].position + vertices[2].position + vertices[3].position) * 0.25f;
        std::array<RenderVertex, 5> fan;
        for (std::size_t i = 0; i < 4; ++i) {
            fan[i] = vertices[i];
        }
        // Sorting by angle around the centre makes neighbours in the array neighbours on the
        // outline, which kFan relies on when it joins 0-1, 1-2, 2-3 and 3-0 to the centre at 4.
        std::sort(fan.begin(), fan.begin() + 4, [&](const RenderVertex& a, const RenderVertex& b) {
            return std::atan2(a.position.y - centre.y, a.position.x - centre.x) <
                   std::atan2(b.position.y - centre.y, b.position.x - centre.x);
        });
        fan[4] = vertices[0];
        fan[4].position = centre;
        fan[4].texCoord = (vertices[0].texCoord + vertices[1].texCoord + vertices[2].texCoord + vertices[3].texCoord) * 0.25f;
        static constexpr std::array<int, 12> kFan = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
        // The nested call has five vertices, so it fails the four-vertex test above and cannot
        // recurse again.
        drawTriangles(texture, fan, kFan, blend);
        return;
    }
    SDL_Texture* sdlTexture = nullptr;
    bool straightened = false;
    const BlendMode asked = blend;
    if (texture != nullptr) {
        // upload takes blend by reference and may change it. A mode that differs afterwards means
        // the pixels were converted to straight alpha, so the vertex colours must be converted
        // too.
        sdlTexture = d.upload(*texture, false, blend);
        if (sdlTexture == nullptr) {
            return;
        }
        straightened = asked != blend;
    }
    const SDL_BlendMode mode = d.sdlBlend(blend);
    // A batch starts at a new texture or blend, and after every flush (the state below belongs to one batch).
    if (d.batchIndices.empty() || sdlTexture != d.batchTexture || mode != d.batchBlend) {
        d.flush();
        d.batchTexture = sdlTexture;
        d.batchBlend = mode;
        d.batchSource = texture;
        d.batchColour = vertices[0].color;
        d.batchOneColour = true;
        d.batchCopies.clear();
        d.batchAllCopies = true;
    }
    // The flag covers the whole batch: once one vertex differs from the batch's first colour, it
    // stays false until a new batch starts.
    for (const RenderVertex& v : vertices) {
        d.batchOneColour = d.batchOneColour && v.color == d.batchColour;
    }
    const Impl::Surface& s = d.surfaces.back();
    // Callers number their vertices from 0, so the indices are shifted by what the batch already
    // holds.
    const int base = static_cast<int>(d.batchVertices.size());
    for (const RenderVertex& v : vertices) {
        SDL_Vertex out;
        out.position.x = v.position.x * s.scaleX;
        // With scaleY 2 and a height of 1200, a y of 100 becomes 1200 - 200 = 1000 on the flipped
        // output; on a render target, which is not flipped, it would be 200.
        out.position.y = s.flipY ? s.height - v.position.y * s.scaleY : v.position.y * s.scaleY;
        out.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        // Alpha 0 would divide by zero and alpha 255 changes nothing, so both are left alone. For
        // colour 64 at alpha 128 the result is (64 * 255 + 64) / 128 = 128; the cap at 255 catches
        // a colour larger than its alpha.
        if (straightened && v.color.a != 0 && v.color.a != 255) {
            // Premultiplied vertex colours go with premultiplied pixels; this texture was straightened on upload.
            auto undo = [a = v.color.a](std::uint8_t c) {
                return static_cast<std::uint8_t>(std::min(255, (c * 255 + a / 2) / a));
            };
            out.color.r = undo(v.color.r);
            out.color.g = undo(v.color.g);
            out.color.b = undo(v.color.b);
        }
        out.tex_coord.x = v.texCoord.x;
        out.tex_coord.y = v.texCoord.y;
        d.batchVertices.push_back(out);
    }
    std::optional<PixelCopy> copy;
    std::optional<Impl::ScaledCopy> scaled;
    if (d.software && texture != nullptr && vertices.size() == 4) {
        // Points into the batch itself, so snapping also moves the triangles that get drawn. The
        // pointer holds only as long as no vertex is added.
        SDL_Vertex* quad = &d.batchVertices[static_cast<std::size_t>(base)];
        snapUnscaledQuad(quad, texture->getPixelsWide(), texture->getPixelsHigh());
        // Direct copies are considered only on the memory surface with no render target open, and
        // only when the blend mode asked for agrees with how the texture stores its alpha.
        // Additive drawing stays with the triangles.
        const bool direct = d.directCopies && d.surface != nullptr && d.surfaces.size() == 1 &&
                            asked != BlendMode::Additive &&
                            (asked == BlendMode::Premultiplied) == texture->hasPremultipliedAlpha();
        const std::optional<UprightQuad> upright = direct ? uprightQuadOf(quad) : std::nullopt;
        if (upright) {
            copy = pixelCopyOf(*upright, texture->getPixelsWide(), texture->getPixelsHigh());
            // A stretched copy has to be alone in its batch, so it is tried only for the first
            // quad. This test must run before the indices are added below.
            if (!copy && d.batchIndices.empty()) {
                scaled = scaledCopyOf(*upright, texture->getPixelsWide(), texture->getPixelsHigh());
            }
        }
    }
    const int count = static_cast<int>(vertices.size());
    std::size_t kept = 0;
    // Triangles naming a vertex that was not passed are skipped, and one or two leftover indices
    // at the end are ignored.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] < 0 || indices[i] >= count || indices[i + 1] < 0 || indices[i + 1] >= count ||
            indices[i + 2] < 0 || indices[i + 2] >= count) {
            continue;
        }
        d.batchIndices.insert(d.batchIndices.end(), {base + indices[i], base + indices[i + 1], base + indices[i + 2]});
        kept += 3;
    }
    // A direct copy stands for the two triangles of the whole quad, and nothing else may share its batch.
    const bool wholeQuad = kept == 6 && indices.size() == 6 && twoTrianglesCoverQuad(indices);
    // A single draw that is not a copy clears the flag for the whole batch, because copies can
    // replace the triangles only when they account for all of them.
    if (copy && wholeQuad) {
        d.batchCopies.push_back(*copy);
    } else if (kept > 0) {
        d.batchAllCopies = false;
    }
    // A stretched picture alone in its batch may be drawn from a copy made at its size (see Impl::flush).
    d.batchScaled = scaled && wholeQuad && d.batchIndices.size() == 6 ? scaled : std::nullopt;
}

bool SdlRenderer::drawsWithPixelSpans() const
{
    return m_impl->surface != nullptr && m_impl->directCopies;
}

void SdlRenderer::setDirectCopies(bool on)
{
    // Whatever is still pending is finished under the old setting before it changes.
    m_impl->finishOutput();
    m_impl->directCopies = on;
}

int SdlRenderer::getDirectCopyCount() const
{
    return m_impl->directCopyCount;
}

// The stack stores rectangles already cut by those below them, so the top one alone is the
// effective clip and popping needs no recomputing.
void SdlRenderer::pushClip(const Rect& rect)
{
    Impl& d = *m_impl;
    // Triangles already batched belong to the old clip and must be drawn before it changes.
    d.flush();
    Impl::Surface& s = d.surfaces.back();
    Rect next = rect;
    // A negative size is turned around without moving the area: x 50 with width -20 becomes x 30
    // with width 20.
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
        // A clip of 0 to 100 met by 80 to 150 leaves x 80 and width 20. Rectangles that do not
        // meet give a size of zero, which still counts as a clip and must not be mistaken for
        // none.
        next = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    s.clips.push_back(next);
    d.applyClip();
}

void SdlRenderer::popClip()
{
    Impl& d = *m_impl;
    d.flush();
    // An extra pop does nothing to the stack.
    if (!d.surfaces.back().clips.empty()) {
        d.surfaces.back().clips.pop_back();
    }
    d.applyClip();
}

bool SdlRenderer::isClipping() const
{
    return !m_impl->surfaces.back().clips.empty();
}

// Gives an empty rectangle when there is no clip. A clip can be empty too, so callers need
// isClipping to tell the two apart.
Rect SdlRenderer::getClip() const
{
    const auto& clips = m_impl->surfaces.back().clips;
    return clips.empty() ? Rect() : clips.back();
}

// Redirects drawing into the texture until endTarget, and targets may be nested. On false nothing
// was pushed, so endTarget must not be called: it would close an outer target. The texture is held
// by plain pointer and has to outlive the pair of calls.
bool SdlRenderer::beginTarget(Texture2D& target, bool clear, const Color4B& clearColor)
{
    Impl& d = *m_impl;
    // Pending triangles are meant for the current surface, so they go out before the switch.
    d.flush();
    BlendMode unused = BlendMode::Straight;
    SDL_Texture* sdlTarget = d.upload(target, true, unused);
    if (sdlTarget == nullptr) {
        return false;
    }
    Color4B fill = clearColor;
    if (!clear && target.getImage().isBlank()) {
        // What it holds is transparent black: clearing to that is the same and cheaper.
        clear = true;
        fill = Color4B(0, 0, 0, 0);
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
    // The new surface starts with no clips, so a clip set on the outer surface does not cut what
    // is drawn into the target.
    d.applyClip();
    if (clear) {
        SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(d.renderer, fill.r, fill.g, fill.b, fill.a);
        SDL_RenderClear(d.renderer);
    }
    return true;
}

// Reads the finished picture back into the texture's image and resumes the surface below. The
// bottom surface is the output and is never closed here.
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
    // SDL reads from the target currently set, so this has to happen before the parent is
    // restored.
    SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.getData(), pixels.getWidth() * 4);
    const Impl::Surface& parent = d.surfaces.back();
    SDL_SetRenderTarget(d.renderer, parent.sdlTarget);
    d.applyClip();
    // The target gathered premultiplied colour, while its image is stored straight.
    pixels.unpremultiply();
    s.target->setImage(std::move(pixels), false);
    auto* handle = dynamic_cast<SdlTextureHandle*>(s.target->getHandle());
    if (handle != nullptr) {
        // The SDL texture still holds the premultiplied result, so it is overwritten with the
        // straight pixels. Recording the content version marks the two as matching.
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
    // With frames being kept, a window answers with the picture saved by the last endFrame, even
    // if a new frame has begun since.
    if (d.window && d.keepFrames && !d.keptFrame.isEmpty()) {
        return d.keptFrame;
    }
    d.finishOutput();
    const int w = static_cast<int>(d.outputSize.width);
    const int h = static_cast<int>(d.outputSize.height);
    Image image(w, h);
    // The output is read even while a render target is open: the target is set aside for the read
    // and put back, and applyClip then restores the clip lifted for it.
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
    // Vertices were scaled when submitted, so pending ones are drawn before the scale they were
    // made for is replaced.
    m_impl->finishOutput();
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
    // Finished first, because pending batches refer to the textures destroyed below.
    d.finishOutput();
    for (SdlTextureHandle* handle : d.handles) {
        if (handle->texture != nullptr) {
            SDL_DestroyTexture(handle->texture);
        }
        // The handle objects outlive this call; clearing both pointers leaves them without a
        // destroyed texture or a link to this renderer.
        handle->texture = nullptr;
        handle->owner = nullptr;
    }
    d.handles.clear();
    d.batchTexture = nullptr;
}

void SdlRenderer::setKeepFrames(bool keep)
{
    // Takes effect at the next endFrame. Once off, readPixels passes over a frame kept earlier.
    m_impl->keepFrames = keep;
}

bool SdlRenderer::supportsPremultipliedBlend() const
{
    return m_impl->premultipliedNative;
}

} // namespace engine
