// A bitmap-font label's glyphs composed into one picture, so that the label draws as one quad: at the font's
// own size, or (for a label only scaled and moved) straight at the drawn size from glyphs resampled once per
// font page and scale, so that a new label costs a copy of small glyph pictures and no resampling of its own.
#include "engine/scene/LabelBMFont.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {

namespace {

/// Larger texts draw glyph by glyph rather than holding a picture this big.
constexpr int kMaxBakedSide = 4096;
/// Glyphs at drawn sizes kept at most (a few fonts at a few scales each).
constexpr std::size_t kMaxScaledGlyphs = 8192;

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

/// Blends the source rectangle (stride in pixels) over the picture at (left, top), clipped to the picture.
void blendRect(Image& picture, const std::uint8_t* source, int stride, int srcX, int srcY, int w, int h, int left,
               int top, bool premultiplied)
{
    const int width = picture.getWidth();
    const int height = picture.getHeight();
    const int i0 = std::max(0, -left);
    const int i1 = std::min(w, width - left);
    const int j0 = std::max(0, -top);
    const int j1 = std::min(h, height - top);
    for (int j = j0; j < j1; ++j) {
        const std::uint8_t* s = source + (static_cast<std::size_t>(srcY + j) * stride + srcX + i0) * 4;
        std::uint8_t* d = picture.getData() + (static_cast<std::size_t>(top + j) * width + left + i0) * 4;
        for (int i = i0; i < i1; ++i, s += 4, d += 4) {
            blendOver(d, s, premultiplied);
        }
    }
}

/// Each target pixel averages the source pixels it covers, weighted by alpha, so the letters keep their shape and
/// no dark fringe comes from transparent neighbours. Integer sums, rounded to nearest.
Image boxResample(const std::uint8_t* source, int stride, int srcX, int srcY, int srcW, int srcH, int w, int h,
                  bool premultiplied)
{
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
                const std::uint8_t* p = source + (static_cast<std::size_t>(srcY + sy) * stride + srcX + x0) * 4;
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
                continue; // the picture starts transparent black
            }
            const auto n = static_cast<std::uint64_t>((x1 - x0) * (y1 - y0));
            out[3] = divideRounded(sum[3], n);
            for (int c = 0; c < 3; ++c) {
                out[c] = premultiplied ? divideRounded(sum[c], n) : (sum[3] > 0 ? divideRounded(sum[c], sum[3]) : 0);
            }
        }
    }
    return picture;
}

/// Glyphs resampled to a drawn scale, shared by every label of the page: (page, its content version, glyph, x
/// and y scale) to the glyph's picture at that scale.
using GlyphKey = std::tuple<const Texture2D*, unsigned, int, float, float>;
std::map<GlyphKey, Image>& scaledGlyphs()
{
    static std::map<GlyphKey, Image> glyphs;
    return glyphs;
}

int scaledSide(int side, float scale)
{
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(side) * scale)));
}

const Image& scaledGlyph(const Texture2D& page, const BMFontGlyph& g, float scaleX, float scaleY)
{
    const GlyphKey key{&page, page.getContentVersion(), g.id, scaleX, scaleY};
    auto it = scaledGlyphs().find(key);
    if (it == scaledGlyphs().end()) {
        // A label whose scale runs through an animation would keep adding sizes: start afresh past a bound.
        if (scaledGlyphs().size() >= kMaxScaledGlyphs) {
            scaledGlyphs().clear();
        }
        const Image& source = page.getImage();
        // The glyph's rectangle within the page (clipped, should a description point past its edge).
        const int x = std::clamp(g.x, 0, source.getWidth());
        const int y = std::clamp(g.y, 0, source.getHeight());
        const int w = std::min(g.width, source.getWidth() - x);
        const int h = std::min(g.height, source.getHeight() - y);
        Image glyph = w > 0 && h > 0 ? boxResample(source.getData(), source.getWidth(), x, y, w, h,
                                                   scaledSide(g.width, scaleX), scaledSide(g.height, scaleY),
                                                   page.hasPremultipliedAlpha())
                                     : Image();
        it = scaledGlyphs().emplace(key, std::move(glyph)).first;
    }
    return it->second;
}

} // namespace

bool LabelBMFont::measureBake()
{
    if (m_pages.empty() || m_layout.glyphs.empty()) {
        return false;
    }
    const bool premultiplied = m_pages.front()->hasPremultipliedAlpha();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const BMFontPlacedGlyph& placed : m_layout.glyphs) {
        const auto page = std::find(m_pageIds.begin(), m_pageIds.end(), placed.glyph->page);
        if (page != m_pageIds.end() &&
            m_pages[static_cast<std::size_t>(page - m_pageIds.begin())]->hasPremultipliedAlpha() != premultiplied) {
            return false;
        }
        const float left = std::round(placed.left);
        const float bottom = std::round(placed.bottom);
        minX = std::min(minX, left);
        minY = std::min(minY, bottom);
        maxX = std::max(maxX, left + static_cast<float>(placed.glyph->width));
        maxY = std::max(maxY, bottom + static_cast<float>(placed.glyph->height));
    }
    const float width = maxX - minX;
    const float height = maxY - minY;
    if (width <= 0 || height <= 0 || width > kMaxBakedSide || height > kMaxBakedSide) {
        return false;
    }
    m_bakedBounds = Rect(minX, minY, width, height);
    return true;
}

template <typename Place>
void LabelBMFont::composeGlyphs(Place place)
{
    for (const BMFontPlacedGlyph& placed : m_layout.glyphs) {
        const auto page = std::find(m_pageIds.begin(), m_pageIds.end(), placed.glyph->page);
        if (page != m_pageIds.end()) {
            place(*m_pages[static_cast<std::size_t>(page - m_pageIds.begin())], placed);
        }
    }
}

bool LabelBMFont::bake()
{
    const bool premultiplied = m_pages.front()->hasPremultipliedAlpha();
    const int width = static_cast<int>(m_bakedBounds.size.width);
    const int height = static_cast<int>(m_bakedBounds.size.height);
    const float minX = m_bakedBounds.getMinX();
    const float maxY = m_bakedBounds.getMaxY();
    Image picture(width, height); // row 0 is the top
    composeGlyphs([&](const Texture2D& texture, const BMFontPlacedGlyph& placed) {
        const BMFontGlyph& g = *placed.glyph;
        const Image& source = texture.getImage();
        const int left = static_cast<int>(std::round(placed.left) - minX);
        const int top = static_cast<int>(maxY - (std::round(placed.bottom) + static_cast<float>(g.height)));
        // The glyph's rectangle clipped to its page, then blended into the picture row by row.
        const int x = std::clamp(g.x, 0, source.getWidth());
        const int y = std::clamp(g.y, 0, source.getHeight());
        const int w = std::min(g.width - (x - g.x), source.getWidth() - x);
        const int h = std::min(g.height - (y - g.y), source.getHeight() - y);
        if (w > 0 && h > 0) {
            blendRect(picture, source.getData(), source.getWidth(), x, y, w, h, left + (x - g.x), top + (y - g.y),
                      premultiplied);
        }
    });
    m_baked = Texture2D::createWithImage(std::move(picture), premultiplied);
    if (!m_baked) {
        return false;
    }
    if (m_pages.front()->isNearestFilter()) {
        m_baked->setAliasTexParameters();
    }
    return true;
}

Texture2D* LabelBMFont::scaledPicture(float scaleX, float scaleY)
{
    if (m_scaled && m_scaledX == scaleX && m_scaledY == scaleY) {
        return m_scaled.get();
    }
    const int w = scaledSide(static_cast<int>(m_bakedBounds.size.width), scaleX);
    const int h = scaledSide(static_cast<int>(m_bakedBounds.size.height), scaleY);
    if (w > kMaxBakedSide || h > kMaxBakedSide) {
        return nullptr;
    }
    const bool premultiplied = m_pages.front()->hasPremultipliedAlpha();
    const float minX = m_bakedBounds.getMinX();
    const float maxY = m_bakedBounds.getMaxY();
    Image picture(w, h);
    composeGlyphs([&](const Texture2D& texture, const BMFontPlacedGlyph& placed) {
        const BMFontGlyph& g = *placed.glyph;
        const Image& glyph = scaledGlyph(texture, g, scaleX, scaleY);
        if (glyph.isEmpty()) {
            return;
        }
        const int left = static_cast<int>(std::lround((std::round(placed.left) - minX) * scaleX));
        const int top = static_cast<int>(
            std::lround((maxY - (std::round(placed.bottom) + static_cast<float>(g.height))) * scaleY));
        blendRect(picture, glyph.getData(), glyph.getWidth(), 0, 0, glyph.getWidth(), glyph.getHeight(), left, top,
                  premultiplied);
    });
    m_scaled = Texture2D::createWithImage(std::move(picture), premultiplied);
    m_scaledX = scaleX;
    m_scaledY = scaleY;
    return m_scaled.get();
}

void LabelBMFont::purgeScaledGlyphs()
{
    scaledGlyphs().clear();
}

} // namespace engine
