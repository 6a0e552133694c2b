#pragma once
// A block of 8-bit RGBA pixels in memory, row 0 first, with PNG/JPEG decoding and PNG saving.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// One pixel as stored: red, green, blue, alpha.
struct Pixel {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    bool operator==(const Pixel&) const = default;
};

/// Owns its pixels by value; copying copies them.
class Image {
public:
    Image() = default;
    /// A transparent black image of the given size.
    Image(int width, int height);

    /// Decodes PNG or JPEG bytes; false (and the image left empty) on corrupt or unknown data.
    bool initWithData(const std::vector<unsigned char>& bytes);
    /// True when the bytes last decoded lack the end of their format (a JPEG without its end marker, a PNG
    /// without its end chunk): a file cut short, whose decoded rows past the cut are filler.
    bool wasCutShort() const { return m_cutShort; }
    /// Whether PNG or JPEG bytes end as their format ends.
    static bool endsWhole(const std::vector<unsigned char>& bytes);
    /// Writes the image as PNG; false when the file cannot be written.
    bool savePNG(const std::string& path) const;

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    bool isEmpty() const { return m_width == 0 || m_height == 0; }

    const std::uint8_t* getData() const { return m_pixels.data(); }
    std::uint8_t* getData() { return m_pixels.data(); }

    /// Out-of-range coordinates read as transparent black.
    Pixel getPixel(int x, int y) const;
    /// Out-of-range coordinates are ignored.
    void setPixel(int x, int y, Pixel pixel);

    void flipVertically();
    /// Divides colour by alpha in place (premultiplied data back to straight alpha).
    void unpremultiply();
    /// Multiplies colour by alpha in place.
    void premultiply();
    /// True when every byte is zero (transparent black throughout, or empty).
    bool isBlank() const;

private:
    bool m_cutShort = false;
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};

} // namespace engine
