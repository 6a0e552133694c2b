#pragma once
// Private state of the SDL renderer, shared by its two source files: the batch, the surfaces (the output and
// nested render targets) and the uploaded textures.

#include "engine/base/RefPtr.h"
#include "engine/render/PixelSpans.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/sdl/TintCache.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace engine {

struct SdlTextureHandle;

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
    bool software = false;
    SDL_BlendMode premultipliedMode = SDL_BLENDMODE_BLEND;

    std::vector<Surface> surfaces;
    std::unordered_set<SdlTextureHandle*> handles;

    SDL_Texture* batchTexture = nullptr;
    SDL_BlendMode batchBlend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> batchVertices;
    std::vector<int> batchIndices;
    int drawCalls = 0;
    /// Software renderer only: a lone quad of a small texture drawn with a colour uses a tinted copy
    /// (see TintCache); batches of several quads keep their vertex colours.
    TintCache tints;
    const Texture2D* batchSource = nullptr;
    Color4B batchColour;
    bool batchOneColour = true;
    /// Headless only: while every quad of the batch is an unscaled, upright picture on whole pixels, the
    /// batch is drawn into the output surface by PixelSpans' row code instead of SDL's.
    bool directCopies = true;
    std::vector<PixelCopy> batchCopies;
    bool batchAllCopies = true;
    int directCopyCount = 0;
    /// A lone stretched picture: where it lands (flips included) and the texels it shows.
    struct ScaledCopy {
        PixelCopy place;
        Rect texels;
    };
    std::optional<ScaledCopy> batchScaled;
    /// The first picture copied onto the output in a frame (the background, as a rule) waits for the next draw:
    /// where that one is solid throughout, the first is not drawn at all.
    struct HeldBack {
        RefPtr<Texture2D> texture;
        std::shared_ptr<const PixelSpans> spans;
        PixelCopy copy;
        PixelTarget target;
    };
    std::optional<HeldBack> heldBack;
    bool outputDrawn = false;
    /// The output surface's clip in its pixels (the whole surface when nothing is pushed).
    SDL_Rect outputClip{0, 0, 0, 0};

    ~Impl();
    void flush();
    SDL_Texture* upload(const Texture2D& texture, bool asTarget, BlendMode& blend);
    void applyClip();
    void resetOutputSurface();
    SDL_BlendMode sdlBlend(BlendMode blend) const;
    /// True when the batch went through PixelSpans (and is done).
    bool flushDirect(const Texture2D* source);
    /// Draws the held-back picture, except within the hole; a no-op when nothing is held back.
    void releaseHeldBack(const PixelRect& hole = PixelRect{});
    /// Submits the batch and draws what is held back: the output is then complete.
    void finishOutput();
    PixelTarget outputTarget() const;
};

/// A texture's copy inside one SDL renderer; dropped with the texture or with the renderer, whichever goes first.
struct SdlTextureHandle : TextureHandle {
    SdlRenderer::Impl* owner = nullptr;
    SDL_Texture* texture = nullptr;
    unsigned version = 0;
    int width = 0;
    int height = 0;
    bool target = false;
    bool nearest = false;
    bool straightened = false;
    /// The runs of the texture's pixels for direct copies, made when first needed.
    std::shared_ptr<const PixelSpans> spans;
    unsigned spansVersion = 0;

    ~SdlTextureHandle() override;
};

} // namespace engine
