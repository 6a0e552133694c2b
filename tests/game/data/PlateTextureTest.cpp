// The plate texture: the real plate picture with its answer printed on it, rendered off-screen, read back.
#include "GameTest.h"

#include "engine/render/Texture2D.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

/// One line of text found in the texture: its rows and the horizontal extent of its glyph pixels.
struct TextBand {
    int firstRow = 0;
    int lastRow = 0;
    int left = 0;
    int right = 0;
};

/// Glyph pixels: the label is white, the wood is a brown far below white in its blue channel.
bool isText(const engine::Pixel& p) { return p.a > 200 && p.b > 180 && p.r > 180; }

/// Bands of rows (texture row order) that hold glyph pixels, split where a row has none.
std::vector<TextBand> textBands(const engine::Image& image)
{
    std::vector<TextBand> bands;
    bool inBand = false;
    for (int row = 0; row < image.getHeight(); ++row) {
        int left = image.getWidth(), right = -1;
        for (int x = 0; x < image.getWidth(); ++x) {
            if (isText(image.getPixel(x, row))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (right < 0) {
            inBand = false;
            continue;
        }
        if (!inBand) {
            bands.push_back(TextBand{row, row, left, right});
            inBand = true;
        }
        TextBand& band = bands.back();
        band.lastRow = row;
        band.left = std::min(band.left, left);
        band.right = std::max(band.right, right);
    }
    // Accents and descenders may leave thin slivers; a line is at least a few rows tall.
    std::erase_if(bands, [](const TextBand& b) { return b.lastRow - b.firstRow < 4; });
    return bands;
}

class PlateTextureTest : public game_test::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        useLaunchDirectories();
        attachHeadlessRenderer();
    }
};

TEST_F(PlateTextureTest, LongAnswerWrapsIntoSeveralCentredLines)
{
    struct Case {
        const char* text;
        std::size_t minLines;
        std::size_t maxLines;
    };
    const std::vector<Case> cases = {
        {"Anaphase", 1, 1},
        {"Oxidative phosphorylation in the inner mitochondrial membrane", 3, 6},
    };
    for (const Case& c : cases) {
        engine::Texture2D* texture = Utility::getSpriteRenderTex("iconWoodenPlate.png", c.text);
        ASSERT_NE(texture, nullptr) << c.text;
        const engine::Image& image = texture->getImage();
        const int width = image.getWidth();
        ASSERT_EQ(width, 224) << "the iPad plate picture";
        ASSERT_EQ(image.getHeight(), 224);

        const std::vector<TextBand> bands = textBands(image);
        EXPECT_GE(bands.size(), c.minLines) << c.text;
        EXPECT_LE(bands.size(), c.maxLines) << c.text;
        for (const TextBand& band : bands) {
            const float centre = (band.left + band.right + 1) / 2.0f;
            EXPECT_NEAR(centre, width / 2.0f, 6.0f)
                << c.text << ": line at rows " << band.firstRow << "-" << band.lastRow << " is centred";
        }
        if (bands.size() > 1) {
            EXPECT_GT(bands.back().firstRow, bands.front().lastRow) << c.text << ": lines at different heights";
        }
        // The plate is flipped into the texture's bottom-up rows: the picture's transparent top half lands
        // in the low rows and its wood (the lower half of the picture) in the high ones, under the text.
        EXPECT_EQ(image.getPixel(width / 2, 10).a, 0) << c.text;
        const engine::Pixel wood = image.getPixel(6 + width / 8, 150);
        EXPECT_GT(wood.a, 240) << c.text;
        EXPECT_LT(wood.b, 100) << c.text << ": brown wood";
        for (const TextBand& band : bands) {
            EXPECT_GT(band.firstRow, 100) << c.text << ": the text sits on the wood";
        }
    }
}

TEST_F(PlateTextureTest, MissingPictureIsLoggedNotFatal)
{
    engine::Texture2D* texture = Utility::getSpriteRenderTex("noSuchPlate.png", "Anaphase");
    EXPECT_GE(log().countContaining("noSuchPlate.png"), 1u);
    if (texture) {
        EXPECT_TRUE(textBands(texture->getImage()).empty());
    }
}

} // namespace
