// A bitmap-font label's glyphs composed into one picture, so that the label draws as one quad.
#include "engine/scene/LabelBMFont.h"

#include <algorithm>
#include <cmath>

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
        for (int j = 0; j < g.height; ++j) {
            const int sy = g.y + j;
            const int dy = top + j;
            if (sy < 0 || sy >= source.getHeight() || dy < 0 || dy >= height) {
                continue;
            }
            for (int i = 0; i < g.width; ++i) {
                const int sx = g.x + i;
                const int dx = left + i;
                if (sx < 0 || sx >= source.getWidth() || dx < 0 || dx >= width) {
                    continue;
                }
                blendOver(out + (static_cast<std::size_t>(dy) * width + dx) * 4,
                          source.getData() + (static_cast<std::size_t>(sy) * source.getWidth() + sx) * 4, premultiplied);
            }
        }
    }
    m_baked = Texture2D::createWithImage(picture, premultiplied);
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
    // their shape and no dark fringe comes from transparent neighbours.
    Image picture(w, h);
    const float stepX = static_cast<float>(srcW) / static_cast<float>(w);
    const float stepY = static_cast<float>(srcH) / static_cast<float>(h);
    for (int y = 0; y < h; ++y) {
        const int y0 = static_cast<int>(static_cast<float>(y) * stepY);
        const int y1 = std::max(y0 + 1, std::min(srcH, static_cast<int>(static_cast<float>(y + 1) * stepY)));
        for (int x = 0; x < w; ++x) {
            const int x0 = static_cast<int>(static_cast<float>(x) * stepX);
            const int x1 = std::max(x0 + 1, std::min(srcW, static_cast<int>(static_cast<float>(x + 1) * stepX)));
            float sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const std::uint8_t* p = source.getData() + (static_cast<std::size_t>(sy) * srcW + x0) * 4;
                for (int sx = x0; sx < x1; ++sx, p += 4) {
                    if (p[3] == 0 && (!premultiplied || (p[0] | p[1] | p[2]) == 0)) {
                        continue; // adds nothing (most of a label is see-through)
                    }
                    const float a = premultiplied ? 1.0f : static_cast<float>(p[3]) / 255.0f;
                    sum[0] += p[0] * a;
                    sum[1] += p[1] * a;
                    sum[2] += p[2] * a;
                    sum[3] += p[3];
                }
            }
            const float n = static_cast<float>((x1 - x0) * (y1 - y0));
            std::uint8_t* out = picture.getData() + (static_cast<std::size_t>(y) * w + x) * 4;
            const float alpha = sum[3] / n;
            out[3] = static_cast<std::uint8_t>(std::lround(alpha));
            for (int c = 0; c < 3; ++c) {
                const float value = premultiplied ? sum[c] / n : (sum[3] > 0 ? sum[c] * 255.0f / sum[3] : 0.0f);
                out[c] = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
            }
        }
    }
    m_scaled = Texture2D::createWithImage(picture, premultiplied);
    m_scaledX = scaleX;
    m_scaledY = scaleY;
    return m_scaled.get();
}

} // namespace engine
