// Image decoding and saving through SDL2_image; pixels are kept as RGBA bytes.

#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace engine {

// Members are initialised in declaration order, so the pixel count uses the sizes already clamped:
// (-5, 10) gives width 0 and no bytes.
Image::Image(int width, int height)
    : m_width(std::max(0, width)), m_height(std::max(0, height)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4, 0)
{
}

// Looks only at the opening and closing bytes; data that opens as neither PNG nor JPEG counts as
// whole.
bool Image::endsWhole(const std::vector<unsigned char>& bytes)
{
    const std::size_t n = bytes.size();
    if (n >= 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G') {
        // The IEND chunk: its name and CRC close every PNG.
        static const unsigned char iend[] = {'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
        return n >= 12 && std::memcmp(bytes.data() + n - 8, iend, 8) == 0;
    }
    if (n >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        // The end-of-image marker, before any padding some writers leave.
        std::size_t end = n;
        // For a tail of FF D9 00 00, end steps back over both zeros; stopping at 2 keeps the start
        // marker out of the search.
        while (end > 2 && bytes[end - 1] == 0) {
            --end;
        }
        return end >= 4 && bytes[end - 2] == 0xFF && bytes[end - 1] == 0xD9;
    }
    return true;
}

bool Image::initWithData(const std::vector<unsigned char>& bytes)
{
    // Clearing first means a failed decode leaves an empty image, not the previous picture.
    m_width = m_height = 0;
    m_pixels.clear();
    m_cutShort = false;
    if (bytes.empty()) {
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) {
        return false;
    }
    // The 1 hands rw over to SDL2_image, which closes it on failure too, so no path here frees it.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (loaded == nullptr) {
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        return false;
    }
    *this = Image(rgba->w, rgba->h);
    // Must come after the assignment above, which replaces the whole object and so resets this
    // flag.
    m_cutShort = !endsWhole(bytes);
    SDL_LockSurface(rgba);
    // Copied row by row because the surface's pitch may be larger than width * 4, while m_pixels
    // has no padding.
    for (int y = 0; y < m_height; ++y) {
        std::memcpy(m_pixels.data() + static_cast<std::size_t>(y) * m_width * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(m_width) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool Image::savePNG(const std::string& path) const
{
    if (isEmpty()) {
        return false;
    }
    // The surface borrows m_pixels instead of copying them, so it must not outlive this call;
    // freeing it leaves the pixels alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(m_pixels.data()), m_width,
                                                              m_height, 32, m_width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

Pixel Image::getPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return {};
    }
    const std::uint8_t* p = m_pixels.data() + (static_cast<std::size_t>(y) * m_width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Pixel pixel)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    std::uint8_t* p = m_pixels.data() + (static_cast<std::size_t>(y) * m_width + x) * 4;
    p[0] = pixel.r;
    p[1] = pixel.g;
    p[2] = pixel.b;
    p[3] = pixel.a;
}

void Image::flipVertically()
{
    const std::size_t row = static_cast<std::size_t>(m_width) * 4;
    // The indexes meet in the middle, so an odd middle row stays put: with three rows only 0 and 2
    // are swapped.
    for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(m_pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
                         m_pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         m_pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    }
}

void Image::unpremultiply()
{
    for (std::size_t i = 0; i + 3 < m_pixels.size(); i += 4) {
        const unsigned a = m_pixels[i + 3];
        // Alpha 0 would divide by zero below, and alpha 255 would change nothing.
        if (a == 0 || a == 255) {
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            // Adding a / 2 rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. The
            // cap catches colour above its alpha, such as 200 at alpha 100, which would give 510.
            m_pixels[i + c] = static_cast<std::uint8_t>(std::min(255u, (m_pixels[i + c] * 255u + a / 2) / a));
        }
    }
}

bool Image::isBlank() const
{
    return std::all_of(m_pixels.begin(), m_pixels.end(), [](std::uint8_t b) { return b == 0; });
}

void Image::premultiply()
{
    for (std::size_t i = 0; i + 3 < m_pixels.size(); i += 4) {
        const unsigned a = m_pixels[i + 3];
        if (a == 255) {
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 0
            // clears the colour, which unpremultiply cannot bring back.
            m_pixels[i + c] = static_cast<std::uint8_t>((m_pixels[i + c] * a + 127u) / 255u);
        }
    }
}

} // namespace engine
