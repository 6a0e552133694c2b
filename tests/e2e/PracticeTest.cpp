// Practice of what is due and the level selection's study buttons, through real touches with a set clock: a
// level played wrong, then two days later the practice button offers its 50 questions and plays 20 of them with
// the real game layer, ending on the practice board; a round stores no best score, submits nothing and clears no
// level; an empty queue hides the button; a question that left the content is skipped.
#include "GameHarness.h"

#include "Fixtures.h"

#include "app/AppEntry.h"
#include "app/MessageBridge.h"
#include "app/ScreenDirectory.h"
#include "data/Utility.h"
#include "play/GameLayer.h"
#include "screens/LevelSelectionScreen.h"
#include "study/PracticeBoard.h"
#include "study/ProgressScreen.h"
#include "study/StudyButtons.h"
#include "study/StudyClock.h"
#include "study/StudyContent.h"
#include "study/StudyRecord.h"
#include "study/StudyRound.h"

#include "engine/scene/LabelBMFont.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
// Fifteen minutes of game time at 60 frames a second, the limit for playing one whole level or
// round.
constexpr int kFrameBudget = 60 * 60 * 15;
// Days are plain integers, so day arithmetic is addition: kDayZero + 2 is 2024-03-03.
const int kDayZero = *StudyClock::parseDate("2024-03-01");

// Keeps every message the game sends over the bridge, so an empty list shows that nothing was
// sent.
class CountingPeer : public BridgePeer {
public:
    void receiveFromGame(const std::string& json) override { messages.push_back(json); }
    std::vector<std::string> messages;
};

// Opens the screen anew through a start request. The tests call it again after moving the clock,
// so that the buttons are built for the new day.
void openLevelSelection(GameHarness& game, const std::string& subject)
{
    ScreenRequest request;
    request.name = "LevelSelectionScreen";
    request.subject = subject;
    request.group = 1;
    std::string error;
    ASSERT_TRUE(AppEntry::startScreen(request, error)) << error;
    game.frames(3);
}

// A level or round must already be running. The two frames after its end let the next screen take
// over, so the caller can look for that screen at once.
void playUntilTheEnd(GameHarness& game, Autopilot::Mode mode)
{
    game.setAutopilot(mode);
    ASSERT_TRUE(game.runUntil([&] { return game.autopilot()->levelEnded(); }, kFrameBudget));
    game.frames(2);
}

// The text is empty when the practice button or its badge is missing, so comparing it with a
// number also checks that both are there.
std::string dueBadge()
{
    engine::Node* practice = GameHarness::findByTag(LevelSelectionScreen::kPracticeTag);
    if (practice == nullptr) {
        return "";
    }
    std::string text;
    // The walk calls itself through std::function, because a lambda cannot name its own auto
    // variable in its body. It finds the badge at any depth below the button.
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        if (node->getTag() == StudyButtons::kDueCountTag) {
            text = static_cast<engine::LabelBMFont*>(node)->getString();
        }
        for (engine::Node* child : node->getChildren()) {
            walk(child);
        }
    };
    walk(practice);
    return text;
}

struct ScratchDirectory {
    std::string path;
    ScratchDirectory()
    {
        // mkdtemp creates the directory and writes its final name over the six X characters, so it
        // needs a writable buffer and not a literal.
        std::string pattern = (fs::temp_directory_path() / "slicequiz-practice-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~ScratchDirectory()
    {
        // The overload with an error code reports a failed removal there instead of throwing,
        // which matters in a destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

} // namespace

TEST(Practice, TwoDaysAfterAWrongLevelThePracticeButtonPlaysTwentyOfItsQuestions)
{
    GameHarness game;
    // The day is set before any answer is given, because each answer is recorded with its day and
    // the due dates follow from it.
    StudyClock::setToday(kDayZero);
    game.setAutopilot(Autopilot::Mode::Wrong);
    ASSERT_TRUE(game.startLevel("bio", 1));
    ASSERT_TRUE(game.runUntil([&] { return game.autopilot()->levelEnded(); }, kFrameBudget));
    // A marker value: if the practice round stored a best score, the 7 checked after it would be
    // gone.
    Utility::setLevelBestScore(1, 7);
    // The ids are collected now, before practice adds further rows for the same questions.
    std::vector<std::string> queued;
    for (const StudyRecord::Answer& row : StudyRecord::getInstance()->answers("bio")) {
        queued.push_back(row.question);
    }
    ASSERT_EQ(queued.size(), 50u);

    // Day 0: nothing is due yet, so level selection shows progress only.
    openLevelSelection(game, "bio");
    EXPECT_EQ(GameHarness::findByTag(LevelSelectionScreen::kPracticeTag), nullptr);
    EXPECT_NE(GameHarness::findByTag(LevelSelectionScreen::kProgressTag), nullptr);

    StudyClock::setToday(kDayZero + 2);
    openLevelSelection(game, "bio");
    ASSERT_NE(GameHarness::findByTag(LevelSelectionScreen::kPracticeTag), nullptr);
    EXPECT_EQ(dueBadge(), "50");

    CountingPeer peer;
    // The peer is attached only once the ordinary level is over, so whatever it receives comes
    // from the practice round.
    MessageBridge::setPeer(&peer);
    ASSERT_TRUE(game.tapTag(LevelSelectionScreen::kPracticeTag));
    game.frames(2);
    ASSERT_NE(game.layer(), nullptr);
    EXPECT_TRUE(game.layer()->isPractice());
    playUntilTheEnd(game, Autopilot::Mode::Wrong);
    // The bridge was given the address of a local object, so it is detached before that object
    // goes out of scope.
    MessageBridge::setPeer(nullptr);

    auto* board = GameHarness::running<PracticeBoard>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(GameLayer::lastLevelEnd.questionsShown, 20);
    EXPECT_EQ(board->getScoreLabel()->getString(), "RIGHT: 0 / 20");
    // Of the 50 due, 20 have been answered. They were missed again, yet they are not due a second
    // time on the same day, so 30 remain.
    EXPECT_EQ(board->getNextDueLabel()->getString(), "30 more questions are due now.");
    EXPECT_TRUE(peer.messages.empty()) << "a practice round submits nothing";
    EXPECT_EQ(Utility::getLevelBestScore(1), 7) << "nor stores a best score";
    for (int level = 1; level <= 15; ++level) {
        EXPECT_FALSE(Utility::getLevelClearState(level)) << "nor clears level " << level;
    }

    // The round was the 20 most overdue: all came due on day 1, so ties go by the id.
    std::vector<std::string> practised;
    for (const StudyRecord::Answer& row : StudyRecord::getInstance()->answers("bio")) {
        // The record keeps level answers and practice answers together, and this flag tells them
        // apart.
        if (row.practice) {
            practised.push_back(row.question);
            EXPECT_EQ(row.day, kDayZero + 2);
            EXPECT_EQ(row.outcome, StudyRecord::Outcome::Wrong);
            // A practice answer is filed under the level the question comes from.
            EXPECT_EQ(row.level, 1);
        }
    }
    // With both lists sorted by id, the first 20 of the queue are exactly the ones the tie rule
    // picks.
    std::sort(queued.begin(), queued.end());
    std::sort(practised.begin(), practised.end());
    EXPECT_EQ(practised, std::vector<std::string>(queued.begin(), queued.begin() + 20));

    // Again, right this time; then the last ten; then nothing is due and level selection hides the button.
    ASSERT_TRUE(game.tapTag(PracticeBoard::kAgain));
    game.frames(2);
    playUntilTheEnd(game, Autopilot::Mode::Right);
    // Each round ends on a new board, so the pointer is fetched again; the earlier board went away
    // with its scene.
    board = GameHarness::running<PracticeBoard>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getScoreLabel()->getString(), "RIGHT: 20 / 20");
    // The 30 left over less the 20 just answered make 10, which is why the next round is shorter
    // than 20.
    EXPECT_EQ(board->getNextDueLabel()->getString(), "10 more questions are due now.");
    ASSERT_TRUE(game.tapTag(PracticeBoard::kAgain));
    game.frames(2);
    playUntilTheEnd(game, Autopilot::Mode::Right);
    board = GameHarness::running<PracticeBoard>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getScoreLabel()->getString(), "RIGHT: 10 / 10");
    // Today is 2024-03-03. The board names the earliest date to come, which belongs to the 20
    // missed today; the 30 answered right are due later.
    EXPECT_EQ(board->getNextDueLabel()->getString(), "Next questions due: 2024-03-04")
        << "the twenty missed again today come back tomorrow";
    EXPECT_EQ(GameHarness::findByTag(PracticeBoard::kAgain), nullptr) << "nothing left to practise today";
    ASSERT_TRUE(game.tapTag(PracticeBoard::kLevels));
    game.frames(2);
    ASSERT_NE(GameHarness::running<LevelSelectionScreen>(), nullptr);
    EXPECT_EQ(GameHarness::findByTag(LevelSelectionScreen::kPracticeTag), nullptr);

    // The clock goes back a day: nothing answered today becomes due again, and nothing breaks.
    StudyClock::setToday(kDayZero + 1);
    openLevelSelection(game, "bio");
    EXPECT_EQ(GameHarness::findByTag(LevelSelectionScreen::kPracticeTag), nullptr);
    StudyClock::setToday(kDayZero + 3);
    openLevelSelection(game, "bio");
    // On day 3 the 20 questions missed on day 2 are due again, while the 30 answered right that
    // day are not.
    EXPECT_EQ(dueBadge(), "20");
}

TEST(Practice, TheProgressButtonOpensTheSubjectsProgressAndBackReturns)
{
    GameHarness game;
    StudyClock::setToday(kDayZero);
    openLevelSelection(game, "psych");
    ASSERT_TRUE(game.tapTag(LevelSelectionScreen::kProgressTag));
    game.frames(2);
    auto* progress = GameHarness::running<ProgressScreen>();
    ASSERT_NE(progress, nullptr);
    // The screen has an entry for each level of the content, played or not, so the expected size
    // is taken from the content itself.
    EXPECT_EQ(progress->levels().size(), static_cast<std::size_t>(StudyContent::forSubject("psych").levelCount()));
    EXPECT_EQ(progress->dueNow(), 0);
    ASSERT_TRUE(game.tapTag(ProgressScreen::kBackTag));
    game.frames(2);
    EXPECT_NE(GameHarness::running<LevelSelectionScreen>(), nullptr);
}

TEST(Practice, ADueQuestionThatLeftTheContentIsSkipped)
{
    // Declared before both games, so it is destroyed after them and the directory is not removed
    // while a game still uses it.
    ScratchDirectory data;
    auto writeDatabase = [](const std::string& path, const char* firstStem) {
        // A file left at the path would make CREATE TABLE fail; removing a file that does not
        // exist is no error.
        fs::remove(path);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        std::string sql = "CREATE TABLE levelinfo (normalLevels TEXT, bonusLevels TEXT); INSERT INTO levelinfo VALUES"
                          " ('1', '0'); CREATE TABLE level_1 (Questions TEXT, Ans_1 TEXT, Ans_2 TEXT, Ans_3 TEXT,"
                          " Ans_4 TEXT, Correct_Ans_1 TEXT, Correct_Ans_2 TEXT, Explanation TEXT);";
        const std::vector<std::string> stems = {firstStem, "Second question?", "Third question?"};
        for (const std::string& stem : stems) {
            // The stem is pasted between single quotes, so it must not contain one itself. Each
            // question has one right answer, b, and NULL for the second.
            sql += "INSERT INTO level_1 VALUES ('" + stem + "', 'a', 'b', 'c', 'd', 'b', NULL, 'Because b.');";
        }
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    GameHarness::Options options;
    // Both games get the same data directory, so the second one finds the answers the first one
    // recorded.
    options.dataDirectory = data.path;
    {
        // The inner scope ends the first game before the second is built, as if the app had been
        // closed and opened again.
        GameHarness game(options);
        e2e::putFirstInSearchWith(game, "db_bio.sqlite", [&](const std::string& p) { writeDatabase(p, "First?"); });
        StudyClock::setToday(kDayZero);
        game.setAutopilot(Autopilot::Mode::Wrong);
        ASSERT_TRUE(game.startLevel("bio", 1));
        ASSERT_TRUE(game.runUntil([&] { return game.autopilot()->levelEnded(); }, kFrameBudget));
        EXPECT_EQ(StudyRecord::getInstance()->answers("bio").size(), 3u);
    }
    GameHarness game(options);
    // The first question is reworded in the content: to the record it is another question.
    e2e::putFirstInSearchWith(game, "db_bio.sqlite",
                              [&](const std::string& p) { writeDatabase(p, "First question, reworded?"); });
    StudyClock::setToday(kDayZero + 2);
    openLevelSelection(game, "bio");
    // Three questions were missed, but the old wording of the first is no longer in the content,
    // so the badge counts two.
    EXPECT_EQ(dueBadge(), "2");
    ASSERT_TRUE(game.tapTag(LevelSelectionScreen::kPracticeTag));
    game.frames(2);
    playUntilTheEnd(game, Autopilot::Mode::Right);
    ASSERT_NE(GameHarness::running<PracticeBoard>(), nullptr);
    // The round has two questions and not three: the missing one takes no place in it and does not
    // count as wrong.
    EXPECT_EQ(GameLayer::lastLevelEnd.questionsShown, 2);
    EXPECT_EQ(GameHarness::running<PracticeBoard>()->getScoreLabel()->getString(), "RIGHT: 2 / 2");
    // The round is played on 2024-03-03, and the 3.5 days count as three whole ones, which gives
    // 2024-03-06.
    EXPECT_EQ(GameHarness::running<PracticeBoard>()->getNextDueLabel()->getString(), "Next questions due: 2024-03-06")
        << "right two days after the miss: S = 3.5 days, due three days on";
}
