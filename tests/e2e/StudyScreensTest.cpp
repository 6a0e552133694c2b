// The practice board, the progress screen and level selection's study buttons, checked by pixels on the three
// resource profiles: the tally in gold and the next due day on their strips, the buttons clear of each other; the
// bars as tall as their shares, the cleared level marked, the numbers due written out; the practice button with
// its number due, clear of the level buttons and the back button.
#include "GameHarness.h"
#include "ScreenPixels.h"

#include "app/AppEntry.h"
#include "app/ScreenDirectory.h"
#include "data/TableData.h"
#include "data/Utility.h"
#include "screens/LevelSelectionScreen.h"
#include "screens/SubjectChoice.h"
#include "study/PracticeBoard.h"
#include "study/ProgressScreen.h"
#include "study/StudyClock.h"
#include "study/StudyContent.h"
#include "study/StudyRecord.h"
#include "study/StudyRound.h"

#include "engine/render/Image.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using e2e::Profile;
using e2e::kProfiles;
using e2e::drawn;
using e2e::Box;
using e2e::boxOf;
using e2e::count;

// Stages a learner's history on a fixed day, opens one study screen per test and checks it twice:
// by the values its nodes report and by the pixels of a screenshot. For each profile the harness
// comes first, then the clock and the subject, then the records, and only then the screen, which
// has to find them in place. Days are plain day numbers, so kToday - 3 is three days earlier, and
// the due dates and counts expected below are worked out from kToday. Node boxes give the areas in
// which pixels are counted.
const int kToday = *StudyClock::parseDate("2024-04-10");

/// How many rows (window points) of the column at x pass the test in one run up from y0.
template <typename Test>
int columnHeight(const engine::Image& image, float x, float y0, float y1, Test test)
{
    int n = 0;
    // y and n advance together, and the first failing row ends the run: if rows 100 to 102 pass
    // and 103 fails, the result is 3. A failure at y0 gives 0, and the result can't exceed the
    // distance to y1, so callers leave room above the height they expect.
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y, ++n) {
        if (!test(image.getPixel(static_cast<int>(x), image.getHeight() - 1 - y))) {
            break;
        }
    }
    return n;
}

// Compares each channel on its own, limits included: with the default tolerance a channel of 100
// accepts 88 to 112.
bool near(const engine::Pixel& p, const engine::Color3B& c, int tolerance = 12)
{
    return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
}
// Accepts red 131 to 209, green 67 to 145 and blue below 50, wide enough for the shades within the
// lettering.
bool isGold(const engine::Pixel& p) { return std::abs(p.r - 170) < 40 && std::abs(p.g - 106) < 40 && p.b < 50; }
// Sets upper limits only, so darker shades down to black count too.
bool isDarkBrown(const engine::Pixel& p) { return p.r < 110 && p.g < 70 && p.b < 40; }

// An ASSERT here returns from this helper alone and the calling test runs on, so each caller then
// asserts that its screen is the running one.
void start(GameHarness& game, const char* name, const std::string& subject)
{
    ScreenRequest request;
    request.name = name;
    request.subject = subject;
    std::string error;
    ASSERT_TRUE(AppEntry::startScreen(request, error)) << error;
    game.frames(3);
}

// Builds an answer for bio only. The time is the day number times 86400 seconds, the start of that
// day, so time and day agree.
StudyRecord::Answer row(const StudyContent::Question& q, StudyRecord::Outcome outcome, int day, bool practice)
{
    return StudyRecord::Answer{"bio", q.level, q.id, static_cast<std::int64_t>(day) * 86400, day, outcome, "", practice};
}

} // namespace

TEST(StudyScreens, ThePracticeBoardShowsTheTallyAndTheNextDueDay)
{
    for (const Profile& profile : kProfiles) {
        const std::string where = std::to_string(profile.width) + "x" + std::to_string(profile.height);
        GameHarness game(drawn(profile));
        StudyClock::setToday(kToday);
        ASSERT_TRUE(selectSubject("bio"));
        // A round of three of level 2's questions, answered today: two right, one missed.
        const StudyContent& content = StudyContent::forSubject("bio");
        auto round = std::make_unique<StudyRound>("bio", 0, true);
        std::vector<const StudyContent::Question*> asked;
        for (const StudyContent::Question& q : content.questions()) {
            // Exactly one right answer means a single cut settles the question, and right[0] below
            // is sure to exist.
            if (q.level == 2 && q.right.size() == 1 && asked.size() < 3) {
                asked.push_back(&q);
            }
        }
        for (std::size_t i = 0; i < asked.size(); ++i) {
            // Each question gets a wrong answer from three days ago before the round answers it
            // today. With i < 2 the first two are cut right and the third is not, which gives the
            // 2 / 3 on the board.
            StudyRecord::getInstance()->add(row(*asked[i], StudyRecord::Outcome::Wrong, kToday - 3, false));
            round->questionShown(StudyContent::recordOf(*asked[i]));
            round->cut(asked[i]->right[0], i < 2, i < 2);
            round->questionOver();
        }
        // The request carries only a screen name and a subject, so the round reaches the board by
        // being published, and that must happen before the start. The local pointer is empty
        // afterwards.
        StudyRound::publish(std::move(round));
        start(game, "PracticeBoard", "bio");
        auto* board = GameHarness::running<PracticeBoard>();
        ASSERT_NE(board, nullptr) << where;
        EXPECT_EQ(board->getScoreLabel()->getString(), "RIGHT: 2 / 3") << where;
        EXPECT_EQ(board->getNextDueLabel()->getString(), "Next questions due: 2024-04-11") << where;

        const engine::Image image = game.screenshot();
        // The string checks above would pass even if nothing were drawn; counting coloured pixels
        // in the label's box shows that the text is visible.
        EXPECT_GT(count(image, boxOf(board->getScoreLabel()), isGold), 150) << where << ": the tally in gold";
        EXPECT_GT(count(image, boxOf(board->getNextDueLabel()), isDarkBrown), 150) << where << ": the next due day";
        const Box boardBox = boxOf(board->getBoard());
        const Box label = boxOf(board->getNextDueLabel());
        EXPECT_GE(label.x0, boardBox.x0) << where;
        EXPECT_LE(label.x1, boardBox.x1) << where;
        // The earliest due day is tomorrow, so the button for another round is not there.
        EXPECT_EQ(GameHarness::findByTag(PracticeBoard::kAgain), nullptr) << where << ": nothing more is due today";
        std::vector<Box> buttons;
        for (int tag : {PracticeBoard::kClose, PracticeBoard::kLevels, PracticeBoard::kMistakes}) {
            engine::Node* button = GameHarness::findByTag(tag);
            ASSERT_NE(button, nullptr) << where << " tag " << tag;
            const Box box = boxOf(button);
            EXPECT_GE(box.x0, 0) << where;
            EXPECT_GE(box.y0, 0) << where;
            EXPECT_LE(box.x1, static_cast<float>(profile.width)) << where;
            EXPECT_LE(box.y1, static_cast<float>(profile.height)) << where;
            // Each button is compared with those stored before it, so the three buttons make three
            // pairs, each checked once.
            for (const Box& other : buttons) {
                EXPECT_FALSE(box.overlaps(other)) << where << " tag " << tag;
            }
            EXPECT_FALSE(box.overlaps(label)) << where << " tag " << tag;
            buttons.push_back(box);
        }
        // The window size in the name keeps the profiles from overwriting each other's picture.
        image.savePNG("StudyScreens-practice-board-" + where + ".png");
    }
}

TEST(StudyScreens, TheProgressScreenDrawsABarALevelAsTallAsItsShare)
{
    for (const Profile& profile : kProfiles) {
        const std::string where = std::to_string(profile.width) + "x" + std::to_string(profile.height);
        GameHarness game(drawn(profile));
        StudyClock::setToday(kToday);
        ASSERT_TRUE(selectSubject("bio"));
        const StudyContent& content = StudyContent::forSubject("bio");
        // Level 2: best 44 of 55 (0.8), cleared. Level 3: one right answer in four (0.25). Level 4: nothing.
        Utility::setLevelBestScore(2, 44);
        // The state comes first and the level second, the reverse of setLevelBestScore above.
        Utility::setLevelClearState(true, 2);
        std::vector<const StudyContent::Question*> level3;
        for (const StudyContent::Question& q : content.questions()) {
            // The first four of the level are enough, but all four must exist, since level3[3] is
            // used below.
            if (q.level == 3 && level3.size() < 4) {
                level3.push_back(&q);
            }
        }
        // Three missed four days ago (due three days ago), the fourth right; one of the three answered right
        // again two days ago (due again in two days).
        for (std::size_t i = 0; i < 4; ++i) {
            StudyRecord::getInstance()->add(
                row(*level3[i], i < 3 ? StudyRecord::Outcome::Missed : StudyRecord::Outcome::Right, kToday - 4, false));
        }
        // This later answer moves question 0 out of the questions due now and into those of the
        // coming week.
        StudyRecord::getInstance()->add(row(*level3[0], StudyRecord::Outcome::Right, kToday - 2, true));
        start(game, "ProgressScreen", "bio");
        auto* progress = GameHarness::running<ProgressScreen>();
        ASSERT_NE(progress, nullptr) << where;
        // An ASSERT, because the entries up to index 3 are read below.
        ASSERT_EQ(progress->levels().size(), static_cast<std::size_t>(content.levelCount())) << where;
        // Questions 1 and 2 are still overdue. Question 0 is the one due within the week, and the
        // fourth, right at the first try, is in neither count. What is due now is not counted
        // again in the week's number.
        EXPECT_EQ(progress->dueNow(), 2) << where;
        EXPECT_EQ(progress->dueThisWeek(), 1) << where;
        EXPECT_EQ(progress->getDueLabel()->getString(), "Due now: 2     Due in the next 7 days: 1") << where;

        const engine::Image image = game.screenshot();
        const engine::Rect chart = progress->getChartArea();
        // The list starts at level 1, so level n is at index n - 1.
        const ProgressScreen::Level& two = progress->levels()[1];
        const ProgressScreen::Level& three = progress->levels()[2];
        const ProgressScreen::Level& four = progress->levels()[3];
        ASSERT_NE(two.clearedMark, nullptr) << where;
        EXPECT_EQ(three.clearedMark, nullptr) << where;
        EXPECT_NEAR(two.best, 0.8, 1e-9) << where;
        // The repeat counts as an answer of its own: one right of the first four plus one right
        // later makes 2 of 5, or 0.4.
        EXPECT_NEAR(three.accuracy, 2.0 / 5.0, 1e-9) << where << ": two right of five answers";
        // A negative share stands for no answers at all, which is not the same as 0 for all wrong;
        // such a level gets no bar.
        EXPECT_LT(four.accuracy, 0) << where;
        ASSERT_NE(three.accuracyBar, nullptr) << where;
        EXPECT_EQ(four.accuracyBar, nullptr) << where;

        const Box best = boxOf(two.bestBar);
        const Box accuracy = boxOf(three.accuracyBar);
        // Reaches 20 points above the chart, so a bar drawn too tall is measured as too tall and
        // not cut off at the chart's edge.
        const float top = chart.origin.y + chart.size.height + 20;
        // Measures up the middle of the bar, away from its edges, and starts above the base line,
        // whose colour would end the run at once.
        const int green = columnHeight(image, 0.5f * (best.x0 + best.x1), chart.origin.y + 2, top,
                                       [](const engine::Pixel& p) { return near(p, ProgressScreen::kClearedColour); });
        const int blue = columnHeight(image, 0.5f * (accuracy.x0 + accuracy.x1), chart.origin.y + 2, top,
                                      [](const engine::Pixel& p) { return near(p, ProgressScreen::kAccuracyColour); });
        // From just above the base line (2 points, drawn over the bars' feet) to the top of the bar.
        EXPECT_NEAR(green + 2, 0.8 * chart.size.height, 3) << where << ": the cleared level's best bar, in green";
        // In a chart 300 points high the bar should reach 120; the run starts at 2 and counts 118,
        // and adding the 2 gives 120. The tolerance of 3 takes up rounding to whole pixels.
        EXPECT_NEAR(blue + 2, 0.4 * chart.size.height, 3) << where << ": the accuracy bar, in blue";
        const Box mark = boxOf(two.clearedMark);
        EXPECT_GT(mark.y0, best.y1 - 2) << where << ": the mark stands on the bar";
        // Looks for green that clearly outweighs red, so that light or grey pixels behind the mark
        // don't count.
        EXPECT_GT(count(image, mark, [](const engine::Pixel& p) { return p.g > p.r + 40; }), 20) << where;
        EXPECT_GT(count(image, boxOf(progress->getDueLabel()), isDarkBrown), 150) << where;
        const Box numbers{chart.origin.x, chart.origin.y - 0.06f * profile.height, chart.origin.x + chart.size.width,
                          chart.origin.y - 2};
        // The strip hangs below the base line and scales with the window: 0.06 of 640 points is
        // about 38, of 768 about 46.
        EXPECT_GT(count(image, numbers, isDarkBrown), 200) << where << ": the level numbers under the bars";
        image.savePNG("StudyScreens-progress-" + where + ".png");
    }
}

TEST(StudyScreens, TheLevelSelectionsStudyButtonsStandClearOfItsOtherButtons)
{
    for (const Profile& profile : kProfiles) {
        const std::string where = std::to_string(profile.width) + "x" + std::to_string(profile.height);
        GameHarness game(drawn(profile));
        StudyClock::setToday(kToday);
        ASSERT_TRUE(selectSubject("psych"));
        const StudyContent::Question& q = StudyContent::forSubject("psych").questions().front();
        // Written out because row() is fixed to bio. A miss falls due the next day, as in the
        // progress test, so one from yesterday is due today and gives the badge a number.
        StudyRecord::getInstance()->add(
            StudyRecord::Answer{"psych", q.level, q.id, 0, kToday - 1, StudyRecord::Outcome::Missed, "", false});
        // Filled in here because start() sets no group.
        ScreenRequest request;
        request.name = "LevelSelectionScreen";
        request.subject = "psych";
        request.group = 1;
        std::string error;
        ASSERT_TRUE(AppEntry::startScreen(request, error)) << error;
        game.frames(3);
        engine::Node* practice = GameHarness::findByTag(LevelSelectionScreen::kPracticeTag);
        engine::Node* progress = GameHarness::findByTag(LevelSelectionScreen::kProgressTag);
        ASSERT_NE(practice, nullptr) << where;
        ASSERT_NE(progress, nullptr) << where;
        const engine::Image image = game.screenshot();
        const std::vector<Box> ours = {boxOf(practice), boxOf(progress)};
        EXPECT_FALSE(ours[0].overlaps(ours[1])) << where;
        std::vector<int> others = {LevelSelectionScreen::kBackTag};
        // The tags cover up to 18 level buttons; those without a node are skipped in the check
        // below.
        for (int level = 1; level <= 18; ++level) {
            others.push_back(LevelSelectionScreen::kButtonTagBase + level);
        }
        for (const Box& box : ours) {
            EXPECT_GE(box.x0, 0) << where;
            EXPECT_GE(box.y0, 0) << where;
            EXPECT_LE(box.x1, static_cast<float>(profile.width)) << where;
            const int area = static_cast<int>((box.x1 - box.x0) * (box.y1 - box.y0));
            auto isCream = [](const engine::Pixel& p) { return p.r > 230 && p.g > 215 && p.b > 170; };
            // The limit grows with the button, so it suits each profile: a box of 120 by 45 points
            // has an area of 5400 and needs more than 180 cream pixels.
            EXPECT_GT(count(image, box, isCream), area / 30) << where << ": the word is drawn";
            for (int tag : others) {
                engine::Node* other = GameHarness::findByTag(tag);
                // Buttons that reach past the right edge of the window are left out, as only those
                // on screen can get in the way.
                if (other != nullptr && boxOf(other).x1 <= static_cast<float>(profile.width)) {
                    EXPECT_FALSE(box.overlaps(boxOf(other))) << where << ": clear of tag " << tag;
                }
            }
        }
        // The number due, white on its crimson badge at the button's corner.
        const Box badge{ours[0].x1 - 0.3f * (ours[0].y1 - ours[0].y0), ours[0].y0 + 0.5f * (ours[0].y1 - ours[0].y0),
                        std::min(ours[0].x1 + 20, static_cast<float>(profile.width)), ours[0].y1 + 20};
        // The badge area straddles the button's upper right corner. For a button 40 high with its
        // right edge at 200 and its foot at 100, it spans x 188 to 220 and y 120 to 160, cut off
        // at the window's edge.
        EXPECT_GT(count(image, badge, [](const engine::Pixel& p) { return p.r > 150 && p.g < 80 && p.b < 70; }), 100)
            << where << ": the badge";
        EXPECT_GT(count(image, badge, [](const engine::Pixel& p) { return p.r > 235 && p.g > 235 && p.b > 235; }), 20)
            << where << ": its number";
        image.savePNG("StudyScreens-levels-" + where + ".png");
    }
}
