// The .fnt reader and the line layout: wrapping at the width in label units, alignment, kerning, content size.

#include "engine/render/BMFontConfiguration.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every glyph 10 wide with advance 10, line height 20; "A" "V" kern by -2.
std::string monoFont()
{
    std::string fnt = "info face=\"Mono Test\" size=16 bold=0\n"
                      "common lineHeight=20 base=16 scaleW=128 scaleH=128 pages=1\n"
                      "page id=0 file=\"mono test.png\"\n"
                      "chars count=5\n";
    // A glyph's place in this string sets its x: A at 0, V at 10, B at 20 and C at 30.
    const char* chars = "AVBC";
    for (int i = 0; chars[i] != 0; ++i) {
        fnt += "char id=" + std::to_string(static_cast<int>(chars[i])) + " x=" + std::to_string(i * 10) +
               " y=0 width=10 height=16 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=15\n";
    }
    // The space has no picture but still advances by 10, so it takes up room within a line. It is
    // the fifth glyph of the declared count.
    fnt += "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n";
    // 65 is 'A' and 86 is 'V', in that order.
    fnt += "kernings count=1\nkerning first=65 second=86 amount=-2\n";
    return fnt;
}

TEST(BMFontConfigurationTest, ReadsHeaderPagesAndGlyphs)
{
    const auto config = engine::BMFontConfiguration::parse(monoFont());
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->getLineHeight(), 20);
    EXPECT_EQ(config->getFontSize(), 16);
    ASSERT_EQ(config->getPages().count(0), 1u);
    EXPECT_EQ(config->getPages().at(0), "mono test.png");
    const engine::BMFontGlyph* b = config->findGlyph('B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 20);
    EXPECT_EQ(b->yOffset, 2);
    EXPECT_EQ(config->kerning('A', 'V'), -2);
    // Kerning depends on the order of the pair, and a pair that is not listed gives 0.
    EXPECT_EQ(config->kerning('V', 'A'), 0);
}

TEST(BMFontConfigurationTest, RejectsFilesWithoutCommonOrGlyphs)
{
    // In turn: empty text, unreadable lines, a glyph without a common line, and a common line
    // without glyphs.
    const std::string inputs[] = {"", "garbage\n\x01\x02", "info size=3\nchar id=65 width=3 xadvance=3\n",
                                  "common lineHeight=20\n"};
    for (const std::string& text : inputs) {
        EXPECT_FALSE(engine::BMFontConfiguration::parse(text).has_value()) << text;
    }
}

struct LayoutCase {
    std::string name;
    std::string text;
    // Zero turns wrapping off.
    float wrap;
    engine::TextAlignment alignment;
    float width;
    int lines;
    float firstGlyphLeftOnLastLine;
};

TEST(BMFontConfigurationTest, LayoutWrapsAndAligns)
{
    using engine::TextAlignment;
    const auto config = engine::BMFontConfiguration::parse(monoFont());
    ASSERT_TRUE(config.has_value());
    // "AV" is 10 + 10 - 2 = 18 wide. "AB CC" takes 50 of 55, and " BBB" would make it 90, so that
    // word moves down. "ABCB C" breaks into lines of 40 and 10. Alignment works within the widest
    // line and not the wrap width, so the last line starts at (40 - 10) / 2 = 15 when centred and
    // at 30 when right aligned.
    const LayoutCase cases[] = {
        {"single line", "ABC", 0, TextAlignment::Left, 30, 1, 0},
        {"kerning shortens the line", "AV", 0, TextAlignment::Left, 18, 1, 0},
        {"wraps before the word that passes the width", "AB CC BBB", 55, TextAlignment::Left, 50, 2, 0},
        {"centred short last line", "ABCB C", 45, TextAlignment::Center, 40, 2, 15},
        {"right aligned", "ABCB C", 45, TextAlignment::Right, 40, 2, 30},
        {"explicit newline", "A\nBCB", 0, TextAlignment::Left, 30, 2, 0},
        {"word wider than the width stays whole", "BBBBBB", 20, TextAlignment::Left, 60, 1, 0},
    };
    for (const LayoutCase& c : cases) {
        const engine::BMFontLayout layout = config->layout(c.text, c.wrap, c.alignment);
        EXPECT_FLOAT_EQ(layout.width, c.width) << c.name;
        EXPECT_EQ(layout.lineCount, c.lines) << c.name;
        EXPECT_FLOAT_EQ(layout.height, 20.0f * static_cast<float>(c.lines)) << c.name;
        // Must be fatal, because front() is read next.
        ASSERT_FALSE(layout.glyphs.empty()) << c.name;
        // The last line's glyphs sit lowest: bottom = line top (20) - yoffset (2) - height (16).
        float lowest = layout.glyphs.front().bottom;
        for (const auto& g : layout.glyphs) {
            lowest = std::min(lowest, g.bottom);
        }
        float leftmostOnLast = 1e9f;
        for (const auto& g : layout.glyphs) {
            // Exact comparison works here: lowest was copied from one of these values, and the
            // font's visible glyphs share one offset and height, so those on a line share a
            // bottom.
            if (g.bottom == lowest) {
                leftmostOnLast = std::min(leftmostOnLast, g.left);
            }
        }
        // Positions are measured up from the bottom of the text, so the last line gives 2 however
        // many lines there are; the line above it would give 22.
        EXPECT_FLOAT_EQ(lowest, 2.0f) << c.name;
        EXPECT_FLOAT_EQ(leftmostOnLast, c.firstGlyphLeftOnLastLine) << c.name;
    }
}

} // namespace
