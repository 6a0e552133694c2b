#pragma once
// Copying unscaled pictures into 32-bit RGBA rows on the CPU. A picture is read once into runs per row:
// see-through pixels are skipped, solid ones copied whole, the ones in between kept premultiplied and blended
// eight or four at a time. Most of a game picture is solid or empty, so a frame costs little more than the
// copies of its solid parts.

#include "engine/render/Image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// A rectangle of whole pixels: left column, top row, size.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
    PixelRect intersection(const PixelRect& other) const;
};

/// The runs of one picture, row by row.
class PixelSpans {
public:
    enum class Kind : std::uint8_t {
        Skip,  ///< alpha 0 (and no colour, for premultiplied pixels): nothing to draw
        Copy,  ///< alpha 255: the pixel replaces what is there
        Blend, ///< anything else, and short stretches of the other two
    };
    struct Run {
        std::int32_t x = 0;
        std::int32_t length = 0;
        Kind kind = Kind::Blend;
        /// Blended runs of a straight picture: the index of their first pixel among the premultiplied copies.
        std::int32_t premultipliedAt = -1;
    };

    /// Skip and copy stretches shorter than this join the blended runs around them.
    static constexpr int kShortestRun = 16;

    PixelSpans(const Image& image, bool premultiplied);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    bool isPremultiplied() const { return m_premultiplied; }
    /// Left to right, covering the row exactly.
    std::span<const Run> row(int y) const;
    /// The largest rectangle of copied (solid) runs, found when first asked; empty when there is none.
    const PixelRect& solidCore() const;
    /// The source pixels of a run's columns from x on, premultiplied for a blended run, else the picture's own.
    const std::uint8_t* pixelsAt(const Image& picture, int y, const Run& run, int x) const;

private:
    mutable bool m_coreFound = false;
    mutable PixelRect m_core;
    int m_width = 0;
    int m_height = 0;
    bool m_premultiplied = false;
    std::vector<Run> m_runs;
    std::vector<std::uint32_t> m_rowStart; ///< height + 1 entries into m_runs
    /// The pixels of a straight picture's blended runs, premultiplied once: blending them then takes one
    /// multiply per channel instead of two.
    std::vector<std::uint8_t> m_blendPixels;
};

/// A picture rectangle placed at whole pixels, at its own size, optionally mirrored.
struct PixelCopy {
    int dstX = 0; ///< left column of the destination
    int dstY = 0; ///< top row of the destination
    int width = 0;
    int height = 0;
    int srcX = 0; ///< left column of the source rectangle
    int srcY = 0; ///< top row of the source rectangle
    bool flipX = false;
    bool flipY = false;
};

/// Destination rows of RGBA pixels (R first in memory) and the rectangle drawing may touch.
struct PixelTarget {
    std::uint8_t* pixels = nullptr;
    int pitch = 0; ///< bytes from one row to the next
    int width = 0;
    int height = 0;
    int clipX = 0;
    int clipY = 0;
    int clipWidth = 0;
    int clipHeight = 0;
};

/// Draws the source rectangle of the picture over the target (source-over), within the target's clip. Pixels
/// outside the picture are left alone.
void copyPixels(const PixelTarget& target, const Image& picture, const PixelSpans& spans, const PixelCopy& copy);

/// Copies the picture everywhere but within the hole (destination pixels).
void copyPixelsAround(const PixelTarget& target, const Image& picture, const PixelSpans& spans, const PixelCopy& copy,
                      const PixelRect& hole);

/// Where the copy's solid core lands on the target, within its clip: pixels the copy replaces whatever is there.
PixelRect solidArea(const PixelTarget& target, const PixelSpans& spans, const PixelCopy& copy);

/// Source-over for n pixels: each channel becomes (s * a + d * (255 - a)) / 255 rounded, alpha a + d * (255 - a)
/// / 255; premultiplied sources add s itself instead of s * a / 255.
void blendPixels(std::uint8_t* dst, const std::uint8_t* src, int n, bool premultiplied);

} // namespace engine
