// Whole levels played headless through the real touch dispatch: scoring, lives, judging, slivers,
// column snapping, throws and the back key.
#include "GameHarness.h"

#include "Fixtures.h"

#include "data/TableData.h"
#include "data/Utility.h"
#include "play/Answer.h"
#include "play/AnswersDisplayer.h"
#include "play/GameLayer.h"
#include "play/GameOverScreen.h"
#include "play/HUDLayer.h"
#include "screens/SubjectSelectionScreen.h"

#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/director/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kFrameBudget = 60 * 60 * 12; // twelve minutes of game time

engine::Node* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

// The plates come in the dictionary's own order, so a caller that needs a certain one has to go by
// its option or column. The pointers are borrowed from the layer and must not outlive its plates.
std::vector<Answer*> platesWithBodies(GameLayer* layer)
{
    std::vector<Answer*> plates;
    for (const auto& entry : *layer->getPlates()) {
        auto* plate = static_cast<Answer*>(entry.second);
        if (plate->getBody()) {
            plates.push_back(plate);
        }
    }
    return plates;
}

// A missing layer counts as not placed, so this can be polled from the first frame after a level
// starts.
bool platesPlaced(GameLayer* layer) { return layer && layer->isSlicingEnabled(); }

/// Writes a small subject database (the game makes its copy from it when it is found as the package).
void writeDatabase(const std::string& path, const std::vector<std::vector<const char*>>& rows)
{
    sqlite3* db = nullptr;
    // The ASSERT macros leave a function with a bare return, which is why this helper returns void
    // and reports through gtest alone.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const char* schema = "CREATE TABLE levelinfo (normalLevels TEXT, bonusLevels TEXT);"
                         "INSERT INTO levelinfo VALUES ('1', '0');"
                         "CREATE TABLE level_1 (Questions TEXT, Ans_1 TEXT, Ans_2 TEXT, Ans_3 TEXT, Ans_4 TEXT,"
                         " Correct_Ans_1 TEXT, Correct_Ans_2 TEXT);";
    // CREATE TABLE fails when the table exists, so the path must not already hold such a database.
    ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO level_1 VALUES (?, ?, ?, ?, ?, ?, ?)", -1, &insert, nullptr),
              SQLITE_OK);
    for (const auto& row : rows) {
        for (int i = 0; i < 7; ++i) {
            // A row has seven cells in the order of the columns: the question, four answers and
            // two right answers. A null pointer is stored as SQL NULL, not as an empty text.
            if (row[static_cast<std::size_t>(i)]) {
                // SQLite numbers its parameters from 1, hence i + 1. SQLITE_TRANSIENT makes it
                // copy the text, so the row need not outlive the call.
                sqlite3_bind_text(insert, i + 1, row[static_cast<std::size_t>(i)], -1, SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_null(insert, i + 1);
            }
        }
        // The reset after each step makes the statement ready to run again. Bindings survive a
        // reset, but all seven are set anew for each row, so nothing carries over.
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
    }
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // an open statement.
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

} // namespace

TEST(PlayThrough, RightAutopilotPassesAWholeLevelAndEachDoubleAnswerScoresTwice)
{
    GameHarness game;
    // The earnings are measured as a difference, so the check holds whatever balance the test
    // starts with.
    const int coinsBefore = Utility::getCoinCount();
    game.setAutopilot(Autopilot::Mode::Right);
    ASSERT_TRUE(game.startLevel("bio", 1));
    ASSERT_TRUE(game.runUntil([&] { return game.autopilot()->levelEnded(); }, kFrameBudget));

    const GameLayer::LevelEnd& end = GameLayer::lastLevelEnd;
    EXPECT_EQ(end.questionsShown, 50);
    // Of the 50 questions 45 have one right answer and 5 have two, which makes 45 + 10 = 55
    // points; at 20 coins a point that is the 1100 in the report below.
    EXPECT_EQ(end.score, 45 + 2 * 5);
    EXPECT_EQ(Utility::getCoinCount() - coinsBefore, 55 * 20);
    EXPECT_TRUE(end.passed);
    EXPECT_NE(dynamic_cast<AnswersDisplayer*>(runningScene()), nullptr);
    EXPECT_EQ(game.autopilot()->report(), "level-end score=55 lives=3 coins=1100 questions=50 next=review");
}

TEST(PlayThrough, EveryMissCostsALifeAndTheMissAfterTheLastEndsTheLevel)
{
    GameHarness game;
    game.setAutopilot(Autopilot::Mode::None);
    ASSERT_TRUE(game.startLevel("psych", 1));
    std::vector<std::string> livesShown;
    ASSERT_TRUE(game.runUntil(
        [&] {
            if (HUDLayer* hud = game.display()) {
                const std::string lives = hud->getLivesLabel()->getString();
                // The label is read after every frame but stored only when its text changes, so
                // the vector becomes the sequence a player sees. The display can be absent in some
                // frames, hence the check around this.
                if (livesShown.empty() || livesShown.back() != lives) {
                    livesShown.push_back(lives);
                }
            }
            return game.autopilot()->levelEnded();
        },
        kFrameBudget));
    EXPECT_EQ(livesShown, (std::vector<std::string>{"3", "2", "1", "0"}));
    // Three misses bring the label from 3 to 0, and the fourth miss finds no life left and ends
    // the level, so four questions are shown.
    EXPECT_EQ(GameLayer::lastLevelEnd.questionsShown, 4);
    EXPECT_FALSE(GameLayer::lastLevelEnd.passed);
    EXPECT_NE(dynamic_cast<GameOverScreen*>(runningScene()), nullptr);
    EXPECT_EQ(game.autopilot()->report(), "level-end score=0 lives=0 coins=0 questions=4 next=gameover");
}

/// Mean red minus mean green over the opaque texels: above 0 for the crimson wrong plate, below for the jade
/// right plate.
int redOverGreen(const engine::Texture2D* texture)
{
    const engine::Image& image = texture->getImage();
    long red = 0;
    long green = 0;
    long count = 0;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            const engine::Pixel p = image.getPixel(x, y);
            // Texels that are clear or half clear are left out, so the surroundings of the plate
            // do not blur its mean colour.
            if (p.a > 200) {
                red += p.r;
                green += p.g;
                ++count;
            }
        }
    }
    // With no opaque texel the result is 0, which avoids a division by zero and also fails both
    // colour checks of the test below. Otherwise 100 texels with a red sum of 15000 and a green
    // sum of 9000 give 60.
    return count == 0 ? 0 : static_cast<int>((red - green) / count);
}

TEST(PlayThrough, AWrongCutCostsNoLifeShowsTheWrongPictureAndRevealsTheRightPlate)
{
    GameHarness::Options drawn;
    drawn.draw = true; // the plate pictures are rendered off-screen
    GameHarness game(drawn);
    game.setAutopilot(Autopilot::Mode::Wrong);
    ASSERT_TRUE(game.startLevel("physical", 1));
    ASSERT_TRUE(game.runUntil([&] { return game.autopilot()->taps() > 0; }, kFrameBudget));
    // The tap lands in one frame and the cut follows in the next, so the pieces are there only
    // after these frames.
    game.frames(2);

    GameLayer* layer = game.layer();
    ASSERT_NE(layer, nullptr);
    TableData* record = layer->currentRecord();
    ASSERT_NE(record, nullptr);
    int blinking = 0;
    for (Answer* plate : platesWithBodies(layer)) {
        // The right plate is found by its text, as the order of the plates says nothing about it.
        // The count of one below also proves that the loop met it at all.
        const bool right = plate->getOption() == record->correctAnswer(1)->getString();
        if (right) {
            EXPECT_NE(plate->getActionByTag(Tags::kBlinkAction), nullptr) << plate->getOption();
            EXPECT_LT(redOverGreen(plate->getTexture()), -20) << "the right plate shows the right picture";
            ++blinking;
        }
    }
    EXPECT_EQ(blinking, 1);
    int pieces = 0;
    for (engine::Node* child : layer->getChildren()) {
        auto* piece = dynamic_cast<PolygonSprite*>(child);
        // Whole polygon sprites are still marked as original; the ones without the mark are the
        // pieces, and one cut makes two of them.
        if (piece && !piece->getOriginal()) {
            EXPECT_GT(redOverGreen(piece->getTexture()), 20) << "the pieces show the wrong plate";
            ++pieces;
        }
    }
    EXPECT_EQ(pieces, 2);
    EXPECT_EQ(Utility::scoreCount, 0);
    EXPECT_LE(Utility::getTotalRightAns(), 0) << "the question is decided";

    // The next question starts with every life left.
    const int question = Utility::getTotalQuesLeft();
    // The counter moves when the next question is taken, so any change from the stored value marks
    // that step.
    ASSERT_TRUE(game.runUntil([&] { return Utility::getTotalQuesLeft() != question; }, kFrameBudget));
    game.frames(4);
    EXPECT_EQ(Utility::livesCount, 3);
    EXPECT_EQ(game.display()->getLivesLabel()->getString(), "3");
}

TEST(PlayThrough, ASliverAtThePlateEdgeIsNotCutAndTheNextTapCuts)
{
    GameHarness game;
    ASSERT_TRUE(game.startLevel("bio", 2));
    ASSERT_TRUE(game.runUntil([&] { return platesPlaced(game.layer()); }, kFrameBudget));
    GameLayer* layer = game.layer();
    Answer* plate = platesWithBodies(layer).front();
    b2Body* body = plate->getBody();
    const auto* shape = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
    float minX = 1e9f;
    float minY = 1e9f;
    // The vertices are in the body's own space, so these minimums are the left and bottom edges
    // relative to the body's position.
    for (int i = 0; i < shape->m_count; ++i) {
        minX = std::min(minX, shape->m_vertices[i].x);
        minY = std::min(minY, shape->m_vertices[i].y);
    }
    // Just inside the leftmost edge: the left piece would have almost no area.
    const b2Vec2 edge = body->GetWorldPoint(b2Vec2(minX + 1e-6f, minY + 0.4f));
    // Touches arrive in design points, so physics units are multiplied by 32: an edge at 2.5 units
    // is touched at 80.
    game.headless().touchBegan(1, engine::Vec2(edge.x * 32.0f, edge.y * 32.0f));
    game.frame();
    game.headless().touchEnded(1, engine::Vec2());
    game.frame();
    EXPECT_FALSE(plate->isCut());
    // Not being cut is not enough: a leftover entry mark would make the next touch look like the
    // end of a cut already begun.
    EXPECT_FALSE(plate->getSliceEntered());

    const b2Vec2 middle = body->GetWorldCenter();
    // The second touch is halfway across and 12 points above the bottom edge, so both pieces get a
    // real area. Adding minY to the body's position takes the plate as not rotated.
    game.headless().touchBegan(2, engine::Vec2(middle.x * 32.0f, (body->GetPosition().y + minY) * 32.0f + 12.0f));
    game.frame();
    game.headless().touchEnded(2, engine::Vec2());
    game.frame();
    EXPECT_TRUE(plate->isCut());
}

TEST(PlayThrough, PlatesSnapToTheirColumnsOnEveryProfile)
{
    struct Case {
        int width, height;
    };
    // The entries are shares of the screen width, indexed by column number minus one. They are not
    // in ascending order: from left to right the columns are 1, 3, 4, 2.
    const float columns[] = {0.01f, 0.755f, 0.26f, 0.51f};
    for (const Case& c : {Case{1024, 768}, Case{1136, 640}, Case{960, 640}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        GameHarness::Options options;
        options.frameWidth = c.width;
        options.frameHeight = c.height;
        // A new harness is built in each pass, since the frame size is given at construction; the
        // previous one is destroyed at the end of its pass.
        GameHarness game(options);
        ASSERT_TRUE(game.startLevel("psych", 2));
        ASSERT_TRUE(game.runUntil([&] { return platesPlaced(game.layer()); }, kFrameBudget));
        const float W = static_cast<float>(c.width);
        const float H = static_cast<float>(c.height);
        std::vector<Answer*> plates = platesWithBodies(game.layer());
        ASSERT_EQ(plates.size(), 4u);
        for (Answer* plate : plates) {
            const b2Vec2 position = plate->getBody()->GetPosition();
            // On a width of 1136, for example, column 3 belongs at 0.26 * 1136 = 295.36.
            EXPECT_NEAR(position.x * 32.0f, columns[plate->getColumn() - 1] * W, 0.01f) << plate->getColumn();
            EXPECT_NEAR(position.y * 32.0f, 0.68f * H, 0.01f) << plate->getColumn();
        }
    }
}

TEST(PlayThrough, AThrowAtATwoAnswerQuestionLaunchesTwoWeaponsASecondApart)
{
    GameHarness game;
    // The database has to be in place before the level starts. Its single question has four
    // plates, of which 2 and 3 are right.
    e2e::putFirstInSearchWith(game, "db_bio.sqlite", [](const std::string& path) {
        writeDatabase(path, {{"Which two are primes?", "2", "4", "3", "9", "2", "3"}});
    });
    // The count comes first and the kind second: five weapons of kind 1, so the two launches show
    // as 4 and then 3.
    Utility::setThrowWeaponCount(5, 1);
    ASSERT_TRUE(game.startLevel("bio", 1));
    ASSERT_TRUE(game.runUntil([&] { return platesPlaced(game.layer()); }, kFrameBudget));
    GameLayer* layer = game.layer();
    ASSERT_EQ(layer->getRightAnswersNeeded(), 2);

    // Press the throw button of kind 1 with a real touch.
    engine::Node* column = layer->getChildByTag(Tags::kThrowColumn);
    ASSERT_NE(column, nullptr);
    engine::Node* button = column->getChildByTag(1);
    ASSERT_NE(button, nullptr);
    // The button's position is relative to its column and has to be converted before it can be
    // touched.
    const engine::Vec2 at = column->convertToWorldSpace(button->getPosition());
    game.headless().touchBegan(9, at);
    game.frame();
    game.headless().touchEnded(9, at);
    int frame = 0;
    int firstLaunch = -1;
    int secondLaunch = -1;
    // Frames are counted from the release. The loop ends at the second launch or after 300 frames,
    // and a launch that never happens keeps its -1, which fails the checks below.
    for (; frame < 300 && secondLaunch < 0; ++frame) {
        game.frame();
        const int count = Utility::getThrowWeaponCount(1);
        // The count stays at 4 for about a second, so only the first frame that shows it is kept.
        if (count == 4 && firstLaunch < 0) {
            firstLaunch = frame;
        }
        if (count == 3) {
            secondLaunch = frame;
        }
    }
    EXPECT_EQ(firstLaunch, 0) << "the first weapon leaves at once";
    EXPECT_NEAR(secondLaunch - firstLaunch, 60, 1) << "the second one a second later";
    // Ten more frames show that no third weapon follows the second.
    game.frames(10);
    EXPECT_EQ(Utility::getThrowWeaponCount(1), 3);
}

TEST(PlayThrough, TheBackKeyLeavesPlayForTheSubjectScreen)
{
    GameHarness game;
    ASSERT_TRUE(game.startLevel("bio", 1));
    game.frames(10);
    game.headless().backKey();
    // The change of screen gets 45 frames, 0.75 s, to finish before the running scene is read.
    game.frames(45);
    EXPECT_NE(dynamic_cast<SubjectSelectionScreen*>(runningScene()), nullptr);
}
