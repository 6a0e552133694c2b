// A bitmap-font label's glyphs composed into one picture, so that the label draws as one quad.
#include "engine/scene/LabelBMFont.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

namespace {

/// Larger texts draw glyph by glyph rather than holding a picture this big.
constexpr int kMaxBakedSide = 4096;

/// Source over destination, both straight alpha (or both premultiplied when `premultiplied`).
void blendOver(std::uint8_t* d, const std::uint8_t* s, bool premultiplied)
{
    const int sa = s[3];
    if (sa == 0) {
        return;
    }
    const int da = d[3];
    // Glyphs rarely overlap: over nothing, or opaque, the source pixel is the result.
    if (da == 0 || sa == 255) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        d[3] = s[3];
        return;
    }
    if (premultiplied) {
        for (int c = 0; c < 4; ++c) {
            d[c] = static_cast<std::uint8_t>(s[c] + (d[c] * (255 - sa) + 127) / 255);
        }
        return;
    }
    const int outA = sa * 255 + da * (255 - sa); // alpha times 255
    for (int c = 0; c < 3; ++c) {
        d[c] = static_cast<std::uint8_t>((s[c] * sa * 255 + d[c] * da * (255 - sa) + outA / 2) / outA);
    }
    d[3] = static_cast<std::uint8_t>((outA + 127) / 255);
}

} // namespace

bool LabelBMFont::bake()
{
    if (m_pages.empty() || m_layout.glyphs.empty()) {
        return false;
    }
    const bool premultiplied = m_pages.front()->hasPremultipliedAlpha();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const BMFontPlacedGlyph& placed : m_layout.glyphs) {
        const float left = std::round(placed.left);
        const float bottom = std::round(placed.bottom);
        minX = std::min(minX, left);
        minY = std::min(minY, bottom);
        maxX = std::max(maxX, left + static_cast<float>(placed.glyph->width));
        maxY = std::max(maxY, bottom + static_cast<float>(placed.glyph->height));
    }
    const int width = static_cast<int>(maxX - minX);
    const int height = static_cast<int>(maxY - minY);
    if (width <= 0 || height <= 0 || width > kMaxBakedSide || height > kMaxBakedSide) {
        return false;
    }
    Image picture(width, height); // row 0 is the top
    std::uint8_t* out = picture.getData();
    for (const BMFontPlacedGlyph& placed : m_layout.glyphs) {
        const BMFontGlyph& g = *placed.glyph;
        const auto page = std::find(m_pageIds.begin(), m_pageIds.end(), g.page);
        if (page == m_pageIds.end()) {
            continue;
        }
        const Texture2D& texture = *m_pages[static_cast<std::size_t>(page - m_pageIds.begin())];
        if (texture.hasPremultipliedAlpha() != premultiplied) {
            return false;
        }
        const Image& source = texture.getImage();
        const int left = static_cast<int>(std::round(placed.left) - minX);
        const int top = static_cast<int>(maxY - (std::round(placed.bottom) + static_cast<float>(g.height)));
        // The glyph's rectangle clipped once to both pictures, then copied row by row.
        const int i0 = std::max({0, -g.x, -left});
        const int i1 = std::min({g.width, source.getWidth() - g.x, width - left});
        const int j0 = std::max({0, -g.y, -top});
        const int j1 = std::min({g.height, source.getHeight() - g.y, height - top});
        for (int j = j0; j < j1; ++j) {
            const std::uint8_t* s = source.getData() + (static_cast<std::size_t>(g.y + j) * source.getWidth() + g.x + i0) * 4;
            std::uint8_t* d = out + (static_cast<std::size_t>(top + j) * width + left + i0) * 4;
            for (int i = i0; i < i1; ++i, s += 4, d += 4) {
                blendOver(d, s, premultiplied);
            }
        }
    }
    m_baked = Texture2D::createWithImage(std::move(picture), premultiplied);
    if (!m_baked) {
        return false;
    }
    if (m_pages.front()->isNearestFilter()) {
        m_baked->setAliasTexParameters();
    }
    m_bakedBounds = Rect(minX, minY, static_cast<float>(width), static_cast<float>(height));
    return true;
}

Texture2D* LabelBMFont::scaledPicture(float scaleX, float scaleY)
{
    if (m_scaled && m_scaledX == scaleX && m_scaledY == scaleY) {
        return m_scaled.get();
    }
    const Image& source = m_baked->getImage();
    const int srcW = source.getWidth();
    const int srcH = source.getHeight();
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(srcW) * scaleX)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(srcH) * scaleY)));
    if (w > kMaxBakedSide || h > kMaxBakedSide) {
        return nullptr;
    }
    const bool premultiplied = m_baked->hasPremultipliedAlpha();
    // Each target pixel averages the source pixels it covers, weighted by alpha, so the letters keep
    // their shape and no dark fringe comes from transparent neighbours. Integer sums, rounded to nearest.
    Image picture(w, h);
    const float stepX = static_cast<float>(srcW) / static_cast<float>(w);
    const float stepY = static_cast<float>(srcH) / static_cast<float>(h);
    std::vector<int> columns(static_cast<std::size_t>(w) * 2);
    for (int x = 0; x < w; ++x) {
        const int x0 = static_cast<int>(static_cast<float>(x) * stepX);
        columns[2 * x] = x0;
        columns[2 * x + 1] = std::max(x0 + 1, std::min(srcW, static_cast<int>(static_cast<float>(x + 1) * stepX)));
    }
    auto divideRounded = [](std::uint64_t num, std::uint64_t den) {
        return static_cast<std::uint8_t>(std::min<std::uint64_t>(255, (2 * num + den) / (2 * den)));
    };
    for (int y = 0; y < h; ++y) {
        const int y0 = static_cast<int>(static_cast<float>(y) * stepY);
        const int y1 = std::max(y0 + 1, std::min(srcH, static_cast<int>(static_cast<float>(y + 1) * stepY)));
        std::uint8_t* out = picture.getData() + static_cast<std::size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x, out += 4) {
            const int x0 = columns[2 * x];
            const int x1 = columns[2 * x + 1];
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const std::uint8_t* p = source.getData() + (static_cast<std::size_t>(sy) * srcW + x0) * 4;
                for (int sx = x0; sx < x1; ++sx, p += 4) {
                    const std::uint32_t a = p[3];
                    // Straight colours count by their alpha; premultiplied ones already carry it.
                    const std::uint32_t weight = premultiplied ? 1 : a;
                    sum[0] += p[0] * weight;
                    sum[1] += p[1] * weight;
                    sum[2] += p[2] * weight;
                    sum[3] += a;
                }
            }
            if (sum[3] == 0 && (!premultiplied || (sum[0] | sum[1] | sum[2]) == 0)) {
                continue; // the picture starts transparent black; most of a label is see-through
            }
            const auto n = static_cast<std::uint64_t>((x1 - x0) * (y1 - y0));
            out[3] = divideRounded(sum[3], n);
            for (int c = 0; c < 3; ++c) {
                out[c] = premultiplied ? divideRounded(sum[c], n) : (sum[3] > 0 ? divideRounded(sum[c], sum[3]) : 0);
            }
        }
    }
    m_scaled = Texture2D::createWithImage(std::move(picture), premultiplied);
    m_scaledX = scaleX;
    m_scaledY = scaleY;
    return m_scaled.get();
}

} // namespace engine
