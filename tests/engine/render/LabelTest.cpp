// Both label kinds wrap a long text at their width and centre every line; bad fonts log once and show nothing.

#include "RenderTestSupport.h"

#include "engine/base/Log.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

using engine::Pixel;

// Renders labels through the shared headless fixture and checks them by the pixels that come back.
// A frame goes from renderFrame into textLines, which scans it with a colour predicate and returns
// one entry per text line, top line first, with inclusive pixel bounds. The layout tests compare
// those bounds with positions worked out from the label's centre at (100, 100). Bitmap font tests
// first write their own .fnt and .png into the scratch directory, so glyph sizes are known
// exactly. Font failures are counted through a log capture that must be alive while the labels are
// created.
struct Line {
    int top;
    int bottom;
    int left;
    int right;
};

// Rows of bright pixels grouped into text lines (y up), each with its horizontal extent.
std::vector<Line> textLines(const engine::Image& frame, bool (*isText)(const Pixel&))
{
    // Design y falls from the top of the frame, while image rows count down from the top, hence
    // the flipped row index. In a 200 pixel frame y = 199 reads row 0. A row with no matching
    // pixel ends the current line, so a lone glyph with a gap in it, such as a dotted i, would
    // count as two lines.
    std::vector<Line> lines;
    bool inLine = false;
    for (int y = frame.getHeight() - 1; y >= 0; --y) {
        // -1 marks a row without text; the first match fixes left and every later match moves
        // right.
        int left = -1;
        int right = -1;
        for (int x = 0; x < frame.getWidth(); ++x) {
            if (isText(frame.getPixel(x, frame.getHeight() - 1 - y))) {
                left = left < 0 ? x : left;
                right = x;
            }
        }
        if (left >= 0) {
            if (!inLine) {
                lines.push_back({y, y, left, right});
                inLine = true;
            }
            // On the row that opens a line these updates change nothing; on later rows they widen
            // the extent to the widest glyph row seen.
            Line& l = lines.back();
            l.bottom = y;
            l.left = std::min(l.left, left);
            l.right = std::max(l.right, right);
        } else {
            inLine = false;
        }
    }
    return lines;
}

// Text is white on black here, so the halfway threshold drops the faint antialiased edge pixels.
// Measured extents can therefore be slightly narrower than the glyphs.
bool bright(const Pixel& p)
{
    return p.r > 128 && p.g > 128 && p.b > 128;
}

// The low blue limit is what tells tinted text from white: an untinted white pixel has blue 255
// and fails.
bool yellow(const Pixel& p)
{
    return p.r > 200 && p.g > 200 && p.b < 60;
}

class LabelTest : public render_test::RenderTest {
protected:
    // Reads in binary so that the bytes match what writeText stored; a file that cannot be opened
    // gives an empty string.
    std::string readText(const std::string& name) const
    {
        std::ifstream in(m_dir / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Capital letters as solid 8 x 12 blocks advancing 10; space advances 10; line height 16.
    void writeBlockFont(const std::string& name)
    {
        // Blocks sit 9 pixels apart in the page, leaving one empty column between neighbours; the
        // last one covers columns 225 to 232 of 256. With yoffset 2 and height 12 in a line of 16,
        // two wrapped lines have 4 empty rows between them, which textLines needs to separate
        // them.
        std::string fnt = "info face=\"Blocks\" size=16\ncommon lineHeight=16 base=13 scaleW=256 scaleH=16 pages=1\n"
                          "page id=0 file=\"" + name + ".png\"\nchars count=27\n";
        engine::Image page(256, 16);
        for (int i = 0; i < 26; ++i) {
            fnt += "char id=" + std::to_string('A' + i) + " x=" + std::to_string(i * 9) +
                   " y=0 width=8 height=12 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15\n";
            for (int y = 0; y < 12; ++y) {
                for (int x = 0; x < 8; ++x) {
                    page.setPixel(i * 9 + x, y, {255, 255, 255, 255});
                }
            }
        }
        fnt += "char id=32 x=250 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n";
        writeText(name + ".fnt", fnt);
        writePicture(name + ".png", page);
    }
};

TEST_F(LabelTest, TtfLabelWrapsALongTextIntoCentredLines)
{
    engine::LabelTTF* label = engine::LabelTTF::create("the quick brown fox jumps over the lazy dog", "Arial", 16,
                                                       engine::Size(120, 0), engine::TextAlignment::Center);
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 120);
    EXPECT_GT(label->getContentSize().height, 3 * 16); // the height grows with the lines
    label->setPosition(100, 100);
    const std::vector<Line> lines = textLines(renderFrame(label), bright);
    // Fatal, because front() and back() below need at least one line.
    ASSERT_GE(lines.size(), 3u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_GE(lines[i].left, 40) << "line " << i << " passes the wrap width";
        EXPECT_LE(lines[i].right, 160) << "line " << i << " passes the wrap width";
        // Left margin minus right margin inside the 40..160 box, which is 120 wide around x = 100.
        // A line from 60 to 139 gives 20 - 21 = -1; the tolerance of 3 allows for rounding and
        // soft glyph edges.
        const int margins = (lines[i].left - 40) - (160 - lines[i].right);
        EXPECT_LE(std::abs(margins), 3) << "line " << i << " is not centred: " << lines[i].left << ".." << lines[i].right;
    }
    // The last line ("lazy dog" or shorter) is clearly narrower than the first, so centring moved it.
    EXPECT_GT(lines.back().left, lines.front().left);
}

TEST_F(LabelTest, TtfLabelTakesTheNodeColourAndRewritesItsText)
{
    engine::LabelTTF* label = engine::LabelTTF::create("I", "Arial", 40);
    label->setColor(engine::Color3B(255, 255, 0));
    label->setPosition(100, 100);
    // Taken before setString, since the label's content size changes with its text.
    const float narrow = label->getContentSize().width;
    std::vector<Line> lines = textLines(renderFrame(label), yellow);
    ASSERT_EQ(lines.size(), 1u);
    label->setString("IIII");
    EXPECT_GT(label->getContentSize().width, narrow * 2);
    lines = textLines(renderFrame(label), yellow);
    ASSERT_EQ(lines.size(), 1u);
    // Text more than twice as wide, centred on 100, must start more than one old width to the
    // left. If narrow were 11, four letters would span about 44 and start near 78, left of 89.
    EXPECT_LT(lines[0].left, 100 - static_cast<int>(narrow));
}

TEST_F(LabelTest, BitmapFontLabelWrapsAtItsUnscaledWidthAndCentresLines)
{
    writeBlockFont("blocks");
    // "ABCDE FGHIJ KL" at width 115: "ABCDE FGHIJ" is 110 wide, "KL" 20 wide on the second line.
    engine::LabelBMFont* label = engine::LabelBMFont::create("ABCDE FGHIJ KL", "blocks.fnt", 115,
                                                             engine::TextAlignment::Center);
    ASSERT_NE(label, nullptr);
    // Adding " KL" to the first line would need 140, more than 115, so the break falls at the
    // second space. The content width is then the widest line, 110, not the wrap width.
    EXPECT_EQ(label->getLineCount(), 2);
    EXPECT_EQ(label->getContentSize(), engine::Size(110, 32));
    label->setPosition(100, 100);
    std::vector<Line> lines = textLines(renderFrame(label), bright);
    ASSERT_EQ(lines.size(), 2u);
    // First line: glyph boxes from 45 + 1 to 45 + 100 + 9; second line centred: (110 - 20) / 2 = 45 in.
    EXPECT_EQ(lines[0].left, 46);
    EXPECT_EQ(lines[0].right, 153);
    // The content starts at 45, so K is at 45 + 45 + 1 = 91; L starts 10 further, at 101, and its
    // last column is 108.
    EXPECT_EQ(lines[1].left, 91);
    EXPECT_EQ(lines[1].right, 108);

    // Scaling the label scales the drawing, not the wrap width.
    label->setScale(0.5f);
    EXPECT_EQ(label->getLineCount(), 2);
    lines = textLines(renderFrame(label), bright);
    ASSERT_EQ(lines.size(), 2u);
    // The first line covers 108 columns unscaled, 46 to 153, so half scale gives about 54.
    EXPECT_NEAR(lines[0].right - lines[0].left, 54, 1);

    label->setScale(1);
    label->setString("AB");
    label->setColor(engine::Color3B(255, 255, 0));
    EXPECT_EQ(label->getContentSize(), engine::Size(20, 16));
    lines = textLines(renderFrame(label), yellow);
    ASSERT_EQ(lines.size(), 1u);
    // Two advances make 20, so the text starts at 90 and the xoffset of 1 puts A at 91.
    EXPECT_EQ(lines[0].left, 91);
}

TEST_F(LabelTest, BitmapFontLabelDrawsInOneCall)
{
    writeBlockFont("blocks");
    // The first word alone is 100 wide against a limit of 60. All 16 letters come from the same
    // page picture, which lets them share one draw.
    engine::LabelBMFont* label = engine::LabelBMFont::create("ABCDEFGHIJ KLMNOP", "blocks.fnt", 60,
                                                             engine::TextAlignment::Left);
    label->setPosition(100, 100);
    renderFrame(label);
    EXPECT_EQ(m_renderer->getDrawCallCount(), 1);
}

TEST_F(LabelTest, MissingOrBrokenFontsLogOnceAndShowNothing)
{
    writeText("broken.fnt", "nothing useful here\n");
    writeText("broken-ttf.ttf", "not a font");
    engine::LogCapture capture;
    // Repeating the creation shows that a failure is remembered: a second warning in a later round
    // would break the counts below.
    for (int i = 0; i < 3; ++i) {
        engine::LabelBMFont* missing = engine::LabelBMFont::create("ABC", "absent.fnt");
        engine::LabelBMFont* broken = engine::LabelBMFont::create("ABC", "broken.fnt");
        engine::LabelTTF* ttf = engine::LabelTTF::create("ABC", "broken-ttf.ttf", 20);
        engine::LabelTTF* unknown = engine::LabelTTF::create("ABC", "NoSuchFace", 20);
        for (engine::Node* label : std::initializer_list<engine::Node*>{missing, broken, ttf, unknown}) {
            ASSERT_NE(label, nullptr);
            label->setPosition(100, 100);
            EXPECT_TRUE(textLines(renderFrame(label), bright).empty());
        }
        EXPECT_EQ(missing->getContentSize(), engine::Size());
    }
    for (const char* name : {"absent.fnt", "broken.fnt", "broken-ttf.ttf", "NoSuchFace"}) {
        EXPECT_EQ(capture.countWarningsContaining(name), 1u) << name;
    }
}

TEST_F(LabelTest, AFontDescriptionCutShortStillDrawsAndIsNamedOnce)
{
    writeBlockFont("blocks");
    // The same font with kerning pairs, cut after the first of its three pairs.
    std::string fnt = readText("blocks.fnt");
    fnt += "kernings count=3\nkerning first=65 second=86 amount=-2\nkerning first=86 second=65 amount=-2\n"
           "kerning first=84 second=79 amount=-1\n";
    writeText("whole.fnt", fnt);
    // The search text matches only the second pair, because the first one has 86 as its second
    // value. The cut file thus ends right after the first complete pair, while its header still
    // announces 3.
    writeText("cut.fnt", fnt.substr(0, fnt.find("kerning first=86")));
    const auto whole = engine::BMFontConfiguration::parse(fnt);
    const auto cut = engine::BMFontConfiguration::parse(readText("cut.fnt"));
    ASSERT_TRUE(whole && cut);
    EXPECT_TRUE(whole->isComplete());
    EXPECT_FALSE(cut->isComplete());
    EXPECT_EQ(cut->getKerningLines(), 1);
    // Starts after the direct parses above, so the counts cover the labels created in the loop.
    engine::LogCapture capture;
    for (int i = 0; i < 2; ++i) {
        engine::LabelBMFont* label = engine::LabelBMFont::create("AVA", "cut.fnt");
        ASSERT_NE(label, nullptr);
        EXPECT_GT(label->getContentSize().width, 0.0f) << "its glyphs still draw";
        engine::LabelBMFont::create("AVA", "whole.fnt");
    }
    EXPECT_EQ(capture.countWarningsContaining("\"cut.fnt\" is cut short (27 of 27 glyphs, 1 of 3 kerning pairs)"), 1u);
    EXPECT_EQ(capture.countWarningsContaining("whole.fnt"), 0u);
}

} // namespace
