#pragma once
// The one drawing interface of the engine: textured triangles in design coordinates (y up), clipping,
// off-screen targets for render textures, draw-call counting and pixel read-back.

#include "engine/base/Types.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <span>
#include <string>

namespace engine {

class Texture2D;

/// A triangle corner: position in design coordinates, colour that modulates the texture, texture coordinate.
struct RenderVertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

/// How a drawn colour meets what is already there.
enum class BlendMode {
    Straight,      ///< source alpha, one minus source alpha
    Premultiplied, ///< one, one minus source alpha
    Additive,      ///< source alpha, one
};

/// Backends batch consecutive draws that share texture and blend mode; every flush counts as one draw call.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// Starts a frame: clears the output, empties the clip stack and resets the draw-call count.
    virtual void beginFrame(const Color4B& clearColor = Color4B(0, 0, 0, 255)) = 0;
    /// Submits what is pending and shows the frame (a window) or keeps it for read-back (headless).
    virtual void endFrame() = 0;

    /// Queues triangles; a null texture draws vertex colours only. Indices refer into vertices.
    virtual void drawTriangles(const Texture2D* texture, std::span<const RenderVertex> vertices,
                               std::span<const int> indices, BlendMode blend) = 0;

    /// Restricts drawing to the intersection of the current clip and the rectangle (design coordinates,
    /// or target pixels while a target is bound). Disjoint rectangles clip everything away.
    virtual void pushClip(const Rect& rect) = 0;
    /// Puts back the clip that was active before the matching pushClip.
    virtual void popClip() = 0;
    /// True while at least one clip is pushed on the current surface.
    virtual bool isClipping() const = 0;
    /// The active clip rectangle (meaningful while isClipping()).
    virtual Rect getClip() const = 0;

    /// Redirects drawing into the texture, whose rows then run bottom-up like a GL framebuffer
    /// (row 0 = the bottom of what is drawn). The texture's current pixels are kept unless clearing.
    /// Targets nest; the texture must outlive the matching endTarget. False (and nothing redirected) when
    /// the backend cannot draw into a texture of that size; then no endTarget must follow.
    virtual bool beginTarget(Texture2D& target, bool clear, const Color4B& clearColor) = 0;
    /// Finishes the innermost target: its pixels are copied back into the texture's image.
    virtual void endTarget() = 0;

    /// Draw calls submitted since beginFrame (read after endFrame for a whole frame's count).
    virtual int getDrawCallCount() const = 0;
    /// The output as last drawn, top row first, in output pixels.
    virtual Image readPixels() = 0;
    bool savePNG(const std::string& path) { return readPixels().savePNG(path); }

    /// The design size is stretched exactly onto the output in both directions.
    virtual void setDesignSize(const Size& size) = 0;
    virtual Size getDesignSize() const = 0;
    virtual Size getOutputSize() const = 0;

    /// Forgets every uploaded texture (after a lost graphics context); textures upload again when next drawn.
    virtual void invalidateTextures() = 0;
    /// True when pictures are drawn by the engine's own row code, which reads each picture's pixel runs
    /// (PixelSpans): pictures decoded ahead of time then have their runs made ahead too.
    virtual bool drawsWithPixelSpans() const { return false; }
};

} // namespace engine
