// SDL2_ttf behind the TTF label: fonts are opened once per file and size and kept for the process.

#include "engine/render/TtfRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace engine {

namespace {

// Turns text into a white image whose alpha holds the glyph shapes. A render call takes its font
// from a process-wide cache keyed by path and whole-number size, breaks the text into lines by
// measuring them with that font, sizes the image, and then draws line after line at its aligned
// position. The cache starts SDL_ttf when a font is first needed and shuts it down when the fonts
// are closed, so a font pointer must not be kept across closeAll.
class FontCache {
public:
    ~FontCache() { closeAll(); }

    TTF_Font* open(const std::string& path, int size)
    {
        const auto key = std::make_pair(path, size);
        const auto it = m_fonts.find(key);
        if (it != m_fonts.end()) {
            return it->second;
        }
        if (!TTF_WasInit() && TTF_Init() != 0) {
            return nullptr;
        }
        TTF_Font* font = TTF_OpenFont(path.c_str(), size);
        // A failed open is not stored, so the next request for the same file and size tries again.
        if (font != nullptr) {
            m_fonts[key] = font;
        }
        return font;
    }

    void closeAll()
    {
        // Fonts go before TTF_Quit, since they must be closed while the library is still running.
        for (auto& [key, font] : m_fonts) {
            TTF_CloseFont(font);
        }
        m_fonts.clear();
        if (TTF_WasInit()) {
            TTF_Quit();
        }
    }

private:
    std::map<std::pair<std::string, int>, TTF_Font*> m_fonts;
};

FontCache& fontCache()
{
    static FontCache cache;
    return cache;
}

int textWidth(TTF_Font* font, const std::string& text)
{
    int w = 0;
    int h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) {
        return 0;
    }
    return w;
}

// Splits at newlines, then fills each line greedily up to wrapWidth. An empty text gives one empty
// line, and a text ending in a newline gives an empty last line, because start may equal the
// text's size once.
std::vector<std::string> breakLines(TTF_Font* font, const std::string& text, float wrapWidth)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string paragraph = text.substr(start, end - start);
        if (wrapWidth <= 0) {
            lines.push_back(paragraph);
        } else {
            std::string line;
            std::size_t i = 0;
            while (i < paragraph.size()) {
                std::size_t spaceEnd = i;
                while (spaceEnd < paragraph.size() && paragraph[spaceEnd] == ' ') {
                    ++spaceEnd;
                }
                std::size_t wordEnd = paragraph.find(' ', spaceEnd);
                if (wordEnd == std::string::npos) {
                    wordEnd = paragraph.size();
                }
                const std::string candidate = line + paragraph.substr(i, wordEnd - i);
                // A word wider than wrapWidth stays whole on its own line, because an empty line
                // accepts whatever comes. At a break the new line starts at spaceEnd, which drops
                // the spaces there; spaces inside a line are kept.
                if (!line.empty() && static_cast<float>(textWidth(font, candidate)) > wrapWidth) {
                    lines.push_back(line);
                    line = paragraph.substr(spaceEnd, wordEnd - spaceEnd);
                } else {
                    line = candidate;
                }
                i = wordEnd;
            }
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

} // namespace

bool TtfRasterizer::render(const std::string& text, const std::string& fontPath, float fontSize, float wrapWidth,
                           float fixedHeight, TextAlignment alignment, VerticalTextAlignment vertical, Image& out)
{
    out = Image();
    TTF_Font* font = fontCache().open(fontPath, std::max(1, static_cast<int>(std::lround(fontSize))));
    if (font == nullptr) {
        return false;
    }
    const std::vector<std::string> lines = breakLines(font, text, wrapWidth);
    const int lineSkip = TTF_FontLineSkip(font);
    int widest = 0;
    for (const std::string& line : lines) {
        widest = std::max(widest, textWidth(font, line));
    }
    const int width = wrapWidth > 0 ? static_cast<int>(std::ceil(wrapWidth)) : widest;
    const int height = fixedHeight > 0 ? static_cast<int>(std::ceil(fixedHeight))
                                       : lineSkip * static_cast<int>(lines.size());
    out = Image(width, height);
    if (text.empty()) {
        return true;
    }
    // With a fixed height of 100 and two lines of 30, spare is 40, so centred text starts at 20
    // and bottom text at 40. Without a fixed height spare is 0 and all three agree.
    const int spare = height - lineSkip * static_cast<int>(lines.size());
    const int firstTop = vertical == VerticalTextAlignment::Top      ? 0
                         : vertical == VerticalTextAlignment::Center ? spare / 2
                                                                     : spare;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // Nothing to draw, but the line keeps its slot, since top is computed from l.
        if (lines[l].empty()) {
            continue;
        }
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, lines[l].c_str(), SDL_Color{255, 255, 255, 255});
        if (rendered == nullptr) {
            continue;
        }
        // RGBA32 fixes the byte order in memory on every platform, which is why alpha can be read
        // at offset 3 below.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (rgba == nullptr) {
            continue;
        }
        int left = 0;
        if (alignment == TextAlignment::Center) {
            left = (width - rgba->w) / 2;
        } else if (alignment == TextAlignment::Right) {
            left = width - rgba->w;
        }
        const int top = firstTop + static_cast<int>(l) * lineSkip;
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            // Rows are stepped by pitch because a surface may pad them beyond w * 4 bytes.
            const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) {
                const std::uint8_t a = row[x * 4 + 3];
                if (a != 0) {
                    out.setPixel(left + x, top + y, Pixel{255, 255, 255, a});
                }
            }
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
    return true;
}

void TtfRasterizer::closeFonts()
{
    fontCache().closeAll();
}

} // namespace engine
