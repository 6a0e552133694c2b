// Texture pixels in memory; the renderer uploads them lazily and again after they change.

#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Keeps a texture's pixels together with a version number that rises on each setImage, which is
// how stale copies and stale pixel runs are recognised. Creation, reload and read-back all pass
// the pixels through applyFormat, while a direct setImage stores them as given. Once uploaded, the
// pixels of a file-backed texture may be let go; they are read back on demand without raising the
// version. The default format below is shared by the whole process and affects only textures
// initialised after it changes.
PixelFormat g_defaultFormat = PixelFormat::RGBA8888;

// Rounds to the nearest of 2^bits levels, then spreads the levels over 0..255 again, so 0 and 255
// survive unchanged. With 5 bits, 100 becomes level 12 of 31, which comes back as 99.
std::uint8_t quantise(std::uint8_t value, int bits)
{
    const unsigned levels = (1u << bits) - 1u;
    const unsigned q = (value * levels + 127u) / 255u;
    return static_cast<std::uint8_t>((q * 255u + levels / 2) / levels);
}

void applyFormat(Image& image, PixelFormat format)
{
    if (format == PixelFormat::RGBA8888) {
        return;
    }
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            Pixel p = image.getPixel(x, y);
            switch (format) {
            case PixelFormat::RGB888:
                p.a = 255;
                break;
            case PixelFormat::RGB565:
                p = {quantise(p.r, 5), quantise(p.g, 6), quantise(p.b, 5), 255};
                break;
            case PixelFormat::RGBA4444:
                p = {quantise(p.r, 4), quantise(p.g, 4), quantise(p.b, 4), quantise(p.a, 4)};
                break;
            case PixelFormat::RGB5A1:
                // One bit of alpha is a plain cut: 127 becomes 0 and 128 becomes 255.
                p = {quantise(p.r, 5), quantise(p.g, 5), quantise(p.b, 5), static_cast<std::uint8_t>(p.a >= 128 ? 255 : 0)};
                break;
            case PixelFormat::A8:
                // With white pixels the vertex colour that modulates the texture alone decides the
                // drawn colour.
                p = {255, 255, 255, p.a};
                break;
            case PixelFormat::RGBA8888:
                break;
            }
            image.setPixel(x, y, p);
        }
    }
}

} // namespace

Texture2D* Texture2D::createWithImage(const Image& image, bool premultipliedAlpha)
{
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image, premultipliedAlpha)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithImage(Image&& image, bool premultipliedAlpha)
{
    auto* texture = new Texture2D();
    if (!texture->initWithImage(std::move(image), premultipliedAlpha)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() = default;

bool Texture2D::initWithImage(Image image, bool premultipliedAlpha)
{
    if (image.isEmpty()) {
        return false;
    }
    // Remembered per texture, so a later reload or read-back reduces the pixels the same way even
    // if the default has changed since.
    m_pixelFormat = g_defaultFormat;
    applyFormat(image, m_pixelFormat);
    setImage(std::move(image), premultipliedAlpha);
    return true;
}

void Texture2D::setPreparedSpans(std::shared_ptr<const PixelSpans> spans)
{
    m_preparedSpans = std::move(spans);
    // Ties the runs to the present pixels: the next setImage raises the version and
    // getPreparedSpans then returns null. Set them after the pixels, not before.
    m_preparedVersion = m_contentVersion;
}

std::shared_ptr<const PixelSpans> Texture2D::getPreparedSpans() const
{
    return m_preparedVersion == m_contentVersion ? m_preparedSpans : nullptr;
}

void Texture2D::setImage(Image image, bool premultipliedAlpha)
{
    m_image = std::move(image);
    m_width = m_image.getWidth();
    m_height = m_image.getHeight();
    // The new pixels are in memory, so the next access must not read the file over them.
    m_pixelsLetGo = false;
    m_premultipliedAlpha = premultipliedAlpha;
    ++m_contentVersion;
}

void Texture2D::reloadImage(Image image)
{
    applyFormat(image, m_pixelFormat);
    setImage(std::move(image), m_premultipliedAlpha);
}

Size Texture2D::getContentSize() const
{
    return {static_cast<float>(m_width), static_cast<float>(m_height)};
}

void Texture2D::letPixelsGo() const
{
    // Pixels stay once getImage has handed out a reference, since its holder would see the image
    // emptied, and also when there is no file to read them back from.
    if (m_pixelsLetGo || m_pixelsRead || m_sourceFile.empty()) {
        return;
    }
    // m_width and m_height are kept, so size queries still work and a read-back can be checked
    // against them.
    m_image = Image();
    m_preparedSpans.reset();
    m_pixelsLetGo = true;
}

void Texture2D::readPixelsBack() const
{
    // Cleared before the attempt, so a failed read is not repeated on each access.
    m_pixelsLetGo = false;
    Image image;
    // A file whose picture now has another size is refused, because the stored size is not updated
    // here.
    if (image.initWithData(FileUtils::getInstance()->getFileData(m_sourceFile)) && image.getWidth() == m_width &&
        image.getHeight() == m_height) {
        applyFormat(image, m_pixelFormat);
        m_image = std::move(image);
        return;
    }
    logWarning("Texture2D: picture \"%s\" cannot be read again; it reads as transparent", m_sourceFile.c_str());
    m_image = Image(m_width, m_height);
}

void Texture2D::setHandle(std::unique_ptr<TextureHandle> handle) const
{
    m_handle = std::move(handle);
}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format)
{
    g_defaultFormat = format;
}

PixelFormat Texture2D::getDefaultAlphaPixelFormat()
{
    return g_defaultFormat;
}

} // namespace engine
