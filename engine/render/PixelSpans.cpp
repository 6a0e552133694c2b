// Runs of see-through, solid and blended pixels, and the row code that draws with them.
#include "engine/render/PixelSpans.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// Defined only for x86-64 with GCC or Clang, whose target attribute and __builtin_cpu_supports the
// AVX2 code below relies on. That code is then built even when the rest of the program is not
// compiled for AVX2.
#define SLICEQUIZ_AVX2_BLEND 1
#endif

namespace engine {

namespace {

// In premultiplied data a pixel with alpha 0 can still hold colour, which blending adds to the
// destination, so it may be skipped only when its colour is zero as well.
PixelSpans::Kind kindOf(const std::uint8_t* p, bool premultiplied)
{
    if (p[3] == 255) {
        return PixelSpans::Kind::Copy;
    }
    if (p[3] == 0 && (!premultiplied || (p[0] | p[1] | p[2]) == 0)) {
        return PixelSpans::Kind::Skip;
    }
    return PixelSpans::Kind::Blend;
}

/// Appends a run, joining it to the last one when they are of one kind.
void append(std::vector<PixelSpans::Run>& runs, std::size_t rowFirst, PixelSpans::Run run)
{
    // The rowFirst test keeps a row's first run from joining the last run of the row above. Within
    // a row the runs arrive side by side, so adding the lengths is enough.
    if (runs.size() > rowFirst && runs.back().kind == run.kind) {
        runs.back().length += run.length;
        return;
    }
    runs.push_back(run);
}

#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes.
/// Two pixels: t = s * fs + d * (255 - a) + 128, then t / 255 rounded as (t + t / 256) / 256.
template <bool Premultiplied>
inline __m128i blendTwo(__m128i s, __m128i d)
{
    const __m128i k255 = _mm_set1_epi16(255);
    // The shuffles copy lane 3 of each pixel, its alpha, into all four of that pixel's lanes.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    __m128i t;
    if constexpr (Premultiplied) {
        // s * 256 - s is s * 255 without a multiplication.
        t = _mm_sub_epi16(_mm_slli_epi16(s, 8), s);
    } else {
        // Colour takes a, alpha keeps its own value: a * 255 + d * (255 - a).
        const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
        // _mm_set_epi16 takes the highest lane first, so the leading entry of each four belongs to
        // alpha.
        const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
        t = _mm_mullo_epi16(s, _mm_or_si128(_mm_and_si128(a, colourLanes), alphaLanes));
    }
    // With straight input the sum is at most 255 * 255 + 128 = 65153, which fits an unsigned
    // 16-bit lane. Premultiplied input keeps to that limit when no colour is above its alpha.
    t = _mm_add_epi16(t, _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(k255, a)), _mm_set1_epi16(128)));
    // The shifts must be logical, since sums above 32767 would count as negative in an arithmetic
    // shift. The largest sum gives (65153 + 254) >> 8 = 255.
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

template <bool Premultiplied>
inline void blendFour(std::uint8_t* dst, const std::uint8_t* src)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    // Interleaving with zero widens each byte to 16 bits, two pixels in each half; packing low and
    // high together restores the order.
    const __m128i low = blendTwo<Premultiplied>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i high = blendTwo<Premultiplied>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(low, high));
}
#endif

#if defined(SLICEQUIZ_AVX2_BLEND)
// Eight pixels at a time where the processor has AVX2 (chosen when the program runs). The 256-bit unpack and
// pack work within 128-bit halves, so pixels come back in their own order.
template <bool Premultiplied>
__attribute__((target("avx2"))) inline __m256i blendFourAvx2(__m256i s, __m256i d)
{
    // The same arithmetic as blendTwo, on four pixels. The two must stay in step, because blendRun
    // can use both within one run and a difference would show as a seam.
    const __m256i k255 = _mm256_set1_epi16(255);
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff);
    __m256i t;
    if constexpr (Premultiplied) {
        t = _mm256_sub_epi16(_mm256_slli_epi16(s, 8), s);
    } else {
        const __m256i colourLanes = _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
        const __m256i alphaLanes = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
        t = _mm256_mullo_epi16(s, _mm256_or_si256(_mm256_and_si256(a, colourLanes), alphaLanes));
    }
    t = _mm256_add_epi16(t, _mm256_add_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(k255, a)), _mm256_set1_epi16(128)));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Returns how many pixels it blended, the largest multiple of eight within n, and leaves the rest
// to the caller: n = 13 returns 8.
template <bool Premultiplied>
__attribute__((target("avx2"))) int blendEights(std::uint8_t* dst, const std::uint8_t* src, int n)
{
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 4));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i * 4));
        const __m256i low = blendFourAvx2<Premultiplied>(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
        const __m256i high = blendFourAvx2<Premultiplied>(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i * 4), _mm256_packus_epi16(low, high));
    }
    return i;
}

// Found once during static initialisation, so blendRun only tests a flag for each run.
const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

// The scalar form of the same formula, reached only in builds without SSE2. Straight colour 200 at
// alpha 128 over 100 gives t = 25600 + 12700 + 128 = 38428, then (38428 + 150) >> 8 = 150.
inline void blendOne(std::uint8_t* dst, const std::uint8_t* src, bool premultiplied)
{
    const unsigned a = src[3];
    const unsigned keep = 255 - a;
    for (int c = 0; c < 4; ++c) {
        const unsigned fs = premultiplied || c == 3 ? 255 : a;
        const unsigned t = src[c] * fs + dst[c] * keep + 128;
        dst[c] = static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
    }
}

} // namespace

// The runs of row y are m_runs from m_rowStart[y] up to m_rowStart[y + 1], and together they cover
// all its columns, skipped ones included. The picture is not kept, so the drawing functions must
// be given the same one again.
PixelSpans::PixelSpans(const Image& image, bool premultiplied)
    : m_width(image.getWidth()), m_height(image.getHeight()), m_premultiplied(premultiplied)
{
    m_rowStart.reserve(static_cast<std::size_t>(m_height) + 1);
    std::vector<Run> segments;
    for (int y = 0; y < m_height; ++y) {
        const std::size_t first = m_runs.size();
        m_rowStart.push_back(static_cast<std::uint32_t>(first));
        const std::uint8_t* row = image.getData() + static_cast<std::size_t>(y) * m_width * 4;
        // Stretches of one kind, then the short skip and copy stretches folded into blending.
        segments.clear();
        for (int x = 0; x < m_width;) {
            const Kind kind = kindOf(row + x * 4, premultiplied);
            int end = x + 1;
            while (end < m_width && kindOf(row + end * 4, premultiplied) == kind) {
                ++end;
            }
            segments.push_back(Run{x, end - x, kind});
            x = end;
        }
        for (Run run : segments) {
            // Folding does not change the drawn result: blending at alpha 0 leaves the destination
            // as it is, and at alpha 255 it gives the source. It only avoids switching kinds for a
            // few pixels.
            if (run.kind != Kind::Blend && run.length < kShortestRun) {
                run.kind = Kind::Blend;
            }
            append(m_runs, first, run);
        }
        // Premultiplied pictures can be blended from their own pixels, so they need no second
        // copy.
        if (premultiplied) {
            continue;
        }
        for (std::size_t i = first; i < m_runs.size(); ++i) {
            Run& run = m_runs[i];
            if (run.kind != Kind::Blend) {
                continue;
            }
            // Counted in pixels, not bytes, and taken before the run's pixels are appended, so it
            // points at the first of them.
            run.premultipliedAt = static_cast<std::int32_t>(m_blendPixels.size() / 4);
            for (int x = run.x; x < run.x + run.length; ++x) {
                const std::uint8_t* p = row + x * 4;
                const unsigned a = p[3];
                for (int c = 0; c < 3; ++c) {
                    // Rounded division by 255, as in the blend: 200 at alpha 128 gives t = 25728,
                    // then (25728 + 100) >> 8 = 100.
                    const unsigned t = p[c] * a + 128;
                    m_blendPixels.push_back(static_cast<std::uint8_t>((t + (t >> 8)) >> 8));
                }
                m_blendPixels.push_back(p[3]);
            }
        }
    }
    // The closing entry lets row() find the length of the last row by the same subtraction as the
    // others.
    m_rowStart.push_back(static_cast<std::uint32_t>(m_runs.size()));
}

// x is a picture column inside the run. With run.x 10 and premultipliedAt 40, column 12 is stored
// pixel 42, at byte 168; a run without stored pixels reads the picture itself.
const std::uint8_t* PixelSpans::pixelsAt(const Image& picture, int y, const Run& run, int x) const
{
    if (run.premultipliedAt >= 0) {
        return m_blendPixels.data() + (static_cast<std::size_t>(run.premultipliedAt) + (x - run.x)) * 4;
    }
    return picture.getData() + (static_cast<std::size_t>(y) * picture.getWidth() + x) * 4;
}

// Rectangles that only touch have no intersection: x 0 with width 4 and x 4 with width 4 give x0 =
// x1 = 4, so the result is the default PixelRect.
PixelRect PixelRect::intersection(const PixelRect& other) const
{
    const int x0 = std::max(x, other.x);
    const int y0 = std::max(y, other.y);
    const int x1 = std::min(x + width, other.x + other.width);
    const int y1 = std::min(y + height, other.y + other.height);
    return x0 < x1 && y0 < y1 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
}

// The first call does the search and writes the cached result without a lock, so it has to finish
// before the spans are shared between threads; the image loader's worker makes it before
// publishing them.
const PixelRect& PixelSpans::solidCore() const
{
    if (m_coreFound) {
        return m_core;
    }
    m_coreFound = true;
    // Row by row, the height of solid pixels ending at each column; the largest rectangle under each row's
    // profile is found with a stack of rising heights.
    std::vector<int> heights(static_cast<std::size_t>(m_width) + 1, 0);
    std::vector<int> stack;
    long best = 0;
    for (int y = 0; y < m_height; ++y) {
        for (const Run& run : row(y)) {
            for (int i = run.x; i < run.x + run.length; ++i) {
                int& h = heights[static_cast<std::size_t>(i)];
                // Opaque stretches that were folded into blending count as not solid, so the core
                // can be smaller than the truly opaque area but holds no see-through pixel.
                h = run.kind == Kind::Copy ? h + 1 : 0;
            }
        }
        stack.clear();
        for (int i = 0; i <= m_width; ++i) {
            // The extra column of height 0 past the right edge empties the stack, so rectangles
            // reaching that edge are measured too.
            const int h = i < m_width ? heights[static_cast<std::size_t>(i)] : 0;
            // A column is measured once a lower or equal one ends it. For heights 2, 3, 1 at y =
            // 2, column 2 ends the 3 (area 3), then the 2, which spans columns 0 and 1 (area 4);
            // the core becomes x 0, y 1, 2 by 2.
            while (!stack.empty() && heights[static_cast<std::size_t>(stack.back())] >= h) {
                const int top = heights[static_cast<std::size_t>(stack.back())];
                stack.pop_back();
                // The column now on top of the stack is the nearest lower one to the left, so the
                // rectangle starts just after it.
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = static_cast<long>(top) * (i - left);
                if (area > best) {
                    best = area;
                    m_core = PixelRect{left, y - top + 1, i - left, top};
                }
            }
            if (i < m_width) {
                stack.push_back(i);
            }
        }
    }
    return m_core;
}

std::span<const PixelSpans::Run> PixelSpans::row(int y) const
{
    if (y < 0 || y >= m_height) {
        return {};
    }
    return std::span<const Run>(m_runs.data() + m_rowStart[static_cast<std::size_t>(y)],
                                m_rowStart[static_cast<std::size_t>(y) + 1] - m_rowStart[static_cast<std::size_t>(y)]);
}

// Works from the widest step down: with AVX2 and SSE2, 15 pixels go as eight, four and a final
// three.
template <bool Premultiplied>
void blendRun(std::uint8_t* dst, const std::uint8_t* src, int n)
{
    int i = 0;
#if defined(SLICEQUIZ_AVX2_BLEND)
    if (kHasAvx2 && n >= 8) {
        i = blendEights<Premultiplied>(dst, src, n);
    }
#endif
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
        blendFour<Premultiplied>(dst + i * 4, src + i * 4);
    }
    if (i < n) {
        // The last one to three pixels: four at once through a scratch copy (the unused lanes blend zeros).
        alignas(16) std::uint8_t s[16] = {};
        // Working on the run itself would touch up to 12 bytes past its end, which may belong to
        // other pixels or lie outside the buffer.
        alignas(16) std::uint8_t d[16] = {};
        const std::size_t bytes = static_cast<std::size_t>(n - i) * 4;
        std::memcpy(s, src + i * 4, bytes);
        std::memcpy(d, dst + i * 4, bytes);
        blendFour<Premultiplied>(d, s);
        std::memcpy(dst + i * 4, d, bytes);
        return;
    }
#endif
    for (; i < n; ++i) {
        blendOne(dst + i * 4, src + i * 4, Premultiplied);
    }
}

// Turns the flag into a template argument once per call, which keeps the test out of the vector
// loops.
void blendPixels(std::uint8_t* dst, const std::uint8_t* src, int n, bool premultiplied)
{
    if (premultiplied) {
        blendRun<true>(dst, src, n);
    } else {
        blendRun<false>(dst, src, n);
    }
}

namespace {

/// The visible part of a copy: destination rectangle and the source columns that land in it.
struct Visible {
    // x1, y1 and sx1 are exclusive: the last visible column is x1 - 1.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int sx0 = 0, sx1 = 0;
    int mirror = 0; ///< mirrored copies put source column sx at mirror - sx
};

bool visiblePart(const PixelTarget& target, const Image& picture, const PixelSpans& spans, const PixelCopy& copy,
                 Visible& v)
{
    // Spans of another size would index outside the picture. A source rectangle that is empty or
    // reaches past the picture is refused whole, not trimmed; only the destination side is
    // clipped.
    if (picture.getWidth() != spans.getWidth() || picture.getHeight() != spans.getHeight() || copy.width <= 0 ||
        copy.height <= 0 || copy.srcX < 0 || copy.srcY < 0 || copy.srcX + copy.width > picture.getWidth() ||
        copy.srcY + copy.height > picture.getHeight()) {
        return false;
    }
    v.x0 = std::max({copy.dstX, target.clipX, 0});
    v.y0 = std::max({copy.dstY, target.clipY, 0});
    v.x1 = std::min({copy.dstX + copy.width, target.clipX + target.clipWidth, target.width});
    v.y1 = std::min({copy.dstY + copy.height, target.clipY + target.clipHeight, target.height});
    if (v.x0 >= v.x1 || v.y0 >= v.y1) {
        return false;
    }
    // With dstX 100, srcX 10 and width 4 this is 113, so source column 10 lands at 103, the right
    // end, and column 13 at 100.
    v.mirror = copy.dstX + copy.srcX + copy.width - 1;
    // The same mapping read backwards: if only destination columns 100 and 101 are visible, sx0 =
    // 113 - 101 = 12 and sx1 = 113 - 100 + 1 = 14, so columns 12 and 13 are used.
    v.sx0 = copy.flipX ? v.mirror - (v.x1 - 1) : copy.srcX + (v.x0 - copy.dstX);
    v.sx1 = copy.flipX ? v.mirror - v.x0 + 1 : copy.srcX + (v.x1 - copy.dstX);
    return true;
}

/// Calls f(dstRow, dstLeft, length, kind, sourcePixels) for every visible stretch of a run, top to bottom and in
/// source order along a row; a mirrored stretch covers dstLeft .. dstLeft + length - 1 right to left.
template <typename F>
void forEachStretch(const Visible& v, const Image& picture, const PixelSpans& spans, const PixelCopy& copy, F&& f)
{
    for (int dy = v.y0; dy < v.y1; ++dy) {
        const int sy = copy.flipY ? copy.srcY + (copy.dstY + copy.height - 1 - dy) : copy.srcY + (dy - copy.dstY);
        // A frame of a sheet uses a few of the row's runs: start at the one holding its first column.
        const std::span<const PixelSpans::Run> runs = spans.row(sy);
        // Needs the runs sorted by x, as the constructor leaves them. For runs starting at 0, 5
        // and 9 and sx0 = 6 it finds the one at 9, and the step back gives the one at 5.
        auto run = std::upper_bound(runs.begin(), runs.end(), v.sx0,
                                    [](int x, const PixelSpans::Run& r) { return x < r.x; });
        if (run != runs.begin()) {
            --run;
        }
        for (; run != runs.end() && run->x < v.sx1; ++run) {
            const int from = std::max(run->x, v.sx0);
            const int to = std::min(run->x + run->length, v.sx1);
            if (from >= to || run->kind == PixelSpans::Kind::Skip) {
                continue;
            }
            // When mirrored, the last source column lands leftmost, so left comes from to - 1,
            // while the pixel pointer still starts at from.
            const int left = copy.flipX ? v.mirror - (to - 1) : copy.dstX + from - copy.srcX;
            f(dy, left, to - from, run->kind, spans.pixelsAt(picture, sy, *run, from));
        }
    }
}

/// Blended stretches come premultiplied (see PixelSpans::pixelsAt).
void drawStretch(const PixelTarget& target, int dy, int left, int n, PixelSpans::Kind kind, const std::uint8_t* s,
                 bool mirrored)
{
    std::uint8_t* d = target.pixels + static_cast<std::size_t>(dy) * target.pitch + left * 4;
    if (!mirrored) {
        if (kind == PixelSpans::Kind::Copy) {
            std::memcpy(d, s, static_cast<std::size_t>(n) * 4);
        } else {
            blendPixels(d, s, n, true);
        }
        return;
    }
    // Mirrored: the stretch lands right to left, in pieces through a small reversed copy.
    std::uint8_t reversed[4 * 64];
    // Pieces are taken from the start of the source and placed from the right end: for n = 100 the
    // first 64 pixels go to d + 36 pixels, the last 36 to d.
    for (int done = 0; done < n; done += 64) {
        const int m = std::min(64, n - done);
        for (int i = 0; i < m; ++i) {
            std::memcpy(reversed + (m - 1 - i) * 4, s + (done + i) * 4, 4);
        }
        std::uint8_t* piece = d + (n - done - m) * 4;
        if (kind == PixelSpans::Kind::Copy) {
            std::memcpy(piece, reversed, static_cast<std::size_t>(m) * 4);
        } else {
            blendPixels(piece, reversed, m, true);
        }
    }
}

} // namespace

void copyPixels(const PixelTarget& target, const Image& picture, const PixelSpans& spans, const PixelCopy& copy)
{
    Visible v;
    if (!visiblePart(target, picture, spans, copy, v)) {
        return;
    }
    forEachStretch(v, picture, spans, copy,
                   [&](int dy, int left, int n, PixelSpans::Kind kind, const std::uint8_t* s) {
                       drawStretch(target, dy, left, n, kind, s, copy.flipX);
                   });
}

namespace {

// Limits the clip to the target's own bounds, so rectangles worked out from it never name pixels
// outside the buffer.
PixelRect clipOf(const PixelTarget& target)
{
    return PixelRect{target.clipX, target.clipY, target.clipWidth, target.clipHeight}.intersection(
        PixelRect{0, 0, target.width, target.height});
}

} // namespace

// The hole is in target coordinates. Pixels inside it are left untouched, and the others come out
// as copyPixels would draw them.
void copyPixelsAround(const PixelTarget& target, const Image& picture, const PixelSpans& spans, const PixelCopy& copy,
                      const PixelRect& hole)
{
    const PixelRect clip = clipOf(target);
    const PixelRect inside = hole.intersection(clip);
    if (inside.isEmpty()) {
        copyPixels(target, picture, spans, copy);
        return;
    }
    // Above and below the hole across the clip, then left and right of it along its rows.
    const PixelRect pieces[4] = {
        {clip.x, clip.y, clip.width, inside.y - clip.y},
        {clip.x, inside.y + inside.height, clip.width, clip.y + clip.height - (inside.y + inside.height)},
        {clip.x, inside.y, inside.x - clip.x, inside.height},
        {inside.x + inside.width, inside.y, clip.x + clip.width - (inside.x + inside.width), inside.height},
    };
    // The pieces do not overlap, so no pixel is blended twice. A 10 by 10 clip with a 4 by 5 hole
    // at (2, 3) gives areas 30, 20, 10 and 20, which with the hole's 20 make 100.
    for (const PixelRect& piece : pieces) {
        // A hole that touches an edge of the clip leaves a piece with no width or height there.
        if (piece.isEmpty()) {
            continue;
        }
        // Only the clip is narrowed; the copy keeps its position, so each piece shows its own part
        // of the picture.
        PixelTarget part = target;
        part.clipX = piece.x;
        part.clipY = piece.y;
        part.clipWidth = piece.width;
        part.clipHeight = piece.height;
        copyPixels(part, picture, spans, copy);
    }
}

PixelRect solidArea(const PixelTarget& target, const PixelSpans& spans, const PixelCopy& copy)
{
    // Both rectangles are in picture coordinates here, so a frame of a sheet gets only the part of
    // the sheet's core that lies within it, which may be nothing.
    const PixelRect core =
        spans.solidCore().intersection(PixelRect{copy.srcX, copy.srcY, copy.width, copy.height});
    if (core.isEmpty()) {
        return {};
    }
    PixelRect area;
    area.width = core.width;
    area.height = core.height;
    // A flip turns the core's right edge into its left one: with dstX 100, srcX 10, width 20 and a
    // core at x 12 of width 5, the area starts at 130 - 17 = 113.
    area.x = copy.flipX ? copy.dstX + copy.srcX + copy.width - (core.x + core.width) : copy.dstX + core.x - copy.srcX;
    area.y = copy.flipY ? copy.dstY + copy.srcY + copy.height - (core.y + core.height) : copy.dstY + core.y - copy.srcY;
    return area.intersection(clipOf(target));
}

} // namespace engine
