#pragma once
// A picture the renderer can draw: the pixels kept in memory plus the backend's uploaded copy.

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Image.h"

#include <memory>
#include <string>

namespace engine {

class PixelSpans;

/// How new textures store their pixels; lower-depth formats quantise the colour at load.
enum class PixelFormat { RGBA8888, RGB888, RGB565, RGBA4444, RGB5A1, A8 };

/// The backend's uploaded copy of a texture; owned by the texture, created by the renderer.
class TextureHandle {
public:
    virtual ~TextureHandle() = default;
};

/// Reference-counted; sprites, labels and polygons retain the texture they draw.
class Texture2D : public Ref {
public:
    /// A texture holding a copy of the image, autoreleased; null for an empty image.
    static Texture2D* createWithImage(const Image& image, bool premultipliedAlpha = false);
    /// The same, taking the pixels over without a copy.
    static Texture2D* createWithImage(Image&& image, bool premultipliedAlpha = false);
    ~Texture2D() override;

    /// Takes the image (quantised to the default pixel format); false for an empty image.
    bool initWithImage(Image image, bool premultipliedAlpha = false);
    /// Replaces the pixels (same or new size); the backend uploads them again on next use.
    void setImage(Image image, bool premultipliedAlpha);
    /// Replaces the pixels with a fresh read of the source, in the pixel format the texture was made with.
    void reloadImage(Image image);

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const;
    bool hasPremultipliedAlpha() const { return m_premultipliedAlpha; }
    /// The pixels. A picture from a file whose pixels were let go once the renderer held its own copy reads them
    /// back from the file here, and keeps them from then on.
    const Image& getImage() const
    {
        if (m_pixelsLetGo) {
            readPixelsBack();
        }
        m_pixelsRead = true;
        return m_image;
    }
    /// The renderer's read of the pixels to upload: read back from the file if they were let go.
    const Image& pixelsToUpload() const
    {
        if (m_pixelsLetGo) {
            readPixelsBack();
        }
        return m_image;
    }
    /// The renderer holds its own copy now: a picture from a file whose pixels no one else has read lets them go
    /// (they are read back from the file if ever needed). Anything else keeps its pixels.
    void letPixelsGo() const;
    /// False while the pixels are let go.
    bool holdsPixels() const { return !m_pixelsLetGo; }

    /// Nearest-neighbour sampling.
    void setAliasTexParameters() { m_nearestFilter = true; }
    /// Linear sampling (the default).
    void setAntiAliasTexParameters() { m_nearestFilter = false; }
    bool isNearestFilter() const { return m_nearestFilter; }

    /// File the pixels came from, for reloading; empty for generated textures.
    const std::string& getSourceFile() const { return m_sourceFile; }
    void setSourceFile(const std::string& file) { m_sourceFile = file; }
    PixelFormat getPixelFormat() const { return m_pixelFormat; }

    /// Raised on every pixel change, so backends know when their copy is stale.
    unsigned getContentVersion() const { return m_contentVersion; }
    /// The pixel runs of the pixels as they are now, made ahead of time (off the main thread); the renderer takes
    /// them instead of making them in the frame that first draws the texture. Dropped when the pixels change.
    void setPreparedSpans(std::shared_ptr<const PixelSpans> spans);
    std::shared_ptr<const PixelSpans> getPreparedSpans() const;
    /// Backend use only: the uploaded copy (owned by this texture).
    TextureHandle* getHandle() const { return m_handle.get(); }
    void setHandle(std::unique_ptr<TextureHandle> handle) const;

    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();

protected:
    Texture2D() = default;

private:
    /// Reads the let-go pixels back from the source file (a transparent picture of the size if it cannot be read).
    void readPixelsBack() const;

    mutable Image m_image;
    int m_width = 0;
    int m_height = 0;
    mutable bool m_pixelsRead = false;
    mutable bool m_pixelsLetGo = false;
    bool m_premultipliedAlpha = false;
    bool m_nearestFilter = false;
    PixelFormat m_pixelFormat = PixelFormat::RGBA8888;
    unsigned m_contentVersion = 0;
    std::string m_sourceFile;
    mutable std::unique_ptr<TextureHandle> m_handle;
    mutable std::shared_ptr<const PixelSpans> m_preparedSpans;
    unsigned m_preparedVersion = 0;
};

} // namespace engine
