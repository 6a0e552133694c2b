#pragma once
// The contents of a BMFont text ".fnt" file and the line layout of a string set in that font.

#include "engine/render/TextAlignment.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// One glyph's place in the page picture and its metrics, in font pixels.
struct BMFontGlyph {
    int id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
    int page = 0;
};

/// A glyph placed by the layout: its rectangle in label units, y up, origin at the label's bottom left.
struct BMFontPlacedGlyph {
    const BMFontGlyph* glyph = nullptr;
    float left = 0;
    float bottom = 0;
};

/// The laid-out text; glyph pointers refer into the configuration that made it.
struct BMFontLayout {
    std::vector<BMFontPlacedGlyph> glyphs;
    float width = 0;
    float height = 0;
    int lineCount = 0;
};

/// Parsed once per file and shared by the labels that use it.
class BMFontConfiguration {
public:
    /// Parses the text format; nothing when the text has no "common" line or no glyphs.
    static std::optional<BMFontConfiguration> parse(const std::string& text);

    /// Lines wrap at wrapWidth (label units) when it is above zero; explicit '\n' always breaks.
    BMFontLayout layout(const std::string& text, float wrapWidth, TextAlignment alignment) const;

    const BMFontGlyph* findGlyph(int id) const;
    int kerning(int first, int second) const;
    int getLineHeight() const { return m_lineHeight; }
    int getBase() const { return m_base; }
    int getFontSize() const { return m_fontSize; }
    /// Page picture file names by page id, as written in the file.
    const std::map<int, std::string>& getPages() const { return m_pages; }
    /// False when the file holds fewer "char" or "kerning" lines than its "chars count" and "kernings count"
    /// say: a file cut short, whose last glyphs or kerning pairs are missing.
    bool isComplete() const { return m_charLines >= m_charsDeclared && m_kerningLines >= m_kerningsDeclared; }
    int getCharsDeclared() const { return m_charsDeclared; }
    int getCharLines() const { return m_charLines; }
    int getKerningsDeclared() const { return m_kerningsDeclared; }
    int getKerningLines() const { return m_kerningLines; }

private:
    int m_charsDeclared = 0;
    int m_charLines = 0;
    int m_kerningsDeclared = 0;
    int m_kerningLines = 0;
    int m_lineHeight = 0;
    int m_base = 0;
    int m_fontSize = 0;
    std::map<int, std::string> m_pages;
    std::map<int, BMFontGlyph> m_glyphs;
    std::map<std::pair<int, int>, int> m_kernings;
};

} // namespace engine
