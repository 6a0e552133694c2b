#pragma once
// The renderer on SDL2's 2D renderer: every draw is textured triangles through SDL_RenderGeometry.

#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

/// Owns its SDL renderer (not the window); textures uploaded by it are released when it goes.
class SdlRenderer : public Renderer {
public:
    /// Software rendering into an off-screen surface of the output size: no window, no video driver needed.
    static std::unique_ptr<SdlRenderer> createHeadless(const Size& outputSize, const Size& designSize);
    /// Draws into an SDL_Window (passed untyped to keep SDL out of this header); null when no renderer works.
    static std::unique_ptr<SdlRenderer> createForWindow(void* sdlWindow, const Size& designSize, bool accelerated);
    ~SdlRenderer() override;

    void beginFrame(const Color4B& clearColor) override;
    using Renderer::beginFrame;
    void endFrame() override;
    void drawTriangles(const Texture2D* texture, std::span<const RenderVertex> vertices, std::span<const int> indices,
                       BlendMode blend) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;
    bool isClipping() const override;
    Rect getClip() const override;
    bool beginTarget(Texture2D& target, bool clear, const Color4B& clearColor) override;
    void endTarget() override;
    int getDrawCallCount() const override;
    Image readPixels() override;
    void setDesignSize(const Size& size) override;
    Size getDesignSize() const override;
    Size getOutputSize() const override;
    void invalidateTextures() override;
    bool drawsWithPixelSpans() const override;

    /// Window output only: keep a copy of every finished frame so readPixels works after it was shown.
    void setKeepFrames(bool keep);
    /// Headless output only: quads that are pictures at their own size on whole pixels, upright or mirrored, are
    /// drawn by the engine's own row code (PixelSpans) instead of SDL's. On by default; off sends everything
    /// through SDL, which the tests compare against.
    void setDirectCopies(bool on);
    /// Quads drawn that way since the frame began.
    int getDirectCopyCount() const;
    /// True when premultiplied blending runs natively (else such textures are converted at upload).
    bool supportsPremultipliedBlend() const;

    struct Impl;

private:
    explicit SdlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
