// The study record and the mistakes list, through real touches on the real content: a level played wrong leaves
// a row for each question and a list of them with their explanations, a level played right leaves the one line,
// the boards' button opens and closes the list, a flag outlives a restart and reaches the export, a kill loses no
// row written before it, and a bad record file is set aside while the game plays on.
#include "GameHarness.h"

#include "app/AppEntry.h"
#include "app/ScreenDirectory.h"
#include "play/AnswersDisplayer.h"
#include "play/GameLayer.h"
#include "play/GameOverScreen.h"
#include "study/FlagExport.h"
#include "study/MistakesLayer.h"
#include "study/StudyContent.h"
#include "study/StudyRecord.h"
#include "study/StudyRound.h"
#include "data/TableData.h"

#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/director/Director.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
// A ceiling of 54,000 frames for one level, so that a level that hangs fails its test instead of
// running on.
constexpr int kFrameBudget = 60 * 60 * 15;

/// A directory of the test's own, removed at the end.
struct ScratchDirectory {
    std::string path;
    ScratchDirectory()
    {
        // mkdtemp overwrites the six X's in place, so it needs a writable string and not a
        // literal.
        std::string pattern = (fs::temp_directory_path() / "slicequiz-study-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    // The error code overload keeps a failed removal from throwing out of a destructor. Tests
    // declare this object before the harness, so the harness is destroyed first and the directory
    // goes after it.
    ~ScratchDirectory()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Plays a level to its end and gives the next screen two frames to appear. A failed ASSERT leaves
// just this helper, not the test that called it, so callers go on to assert the screen or list
// they need.
void playLevel(GameHarness& game, Autopilot::Mode mode, const std::string& subject, int level)
{
    game.setAutopilot(mode);
    ASSERT_TRUE(game.startLevel(subject, level));
    ASSERT_TRUE(game.runUntil([&] { return game.autopilot()->levelEnded(); }, kFrameBudget));
    game.frames(2);
}

// Opens the list by its button on the board. It returns null if the tap finds no button, no scene
// runs or the child with the list's tag is of another type; a function with a result cannot use
// ASSERT, so the callers check.
MistakesLayer* openList(GameHarness& game)
{
    if (!game.tapTag(GameOverScreen::kMistakes)) {
        return nullptr;
    }
    game.frames(2);
    engine::Node* scene = GameHarness::runningScene();
    return scene ? dynamic_cast<MistakesLayer*>(scene->getChildByTag(MistakesLayer::kTag)) : nullptr;
}

/// Every text of the list's labels.
std::multiset<std::string> listTexts(MistakesLayer* list)
{
    // A multiset keeps repeats, which lets a test tell a stem shown once from one shown twice.
    std::multiset<std::string> texts;
    // The lambda is held in a std::function, captured by reference, so that it can call itself for
    // the children.
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        if (auto* label = dynamic_cast<engine::LabelBMFont*>(node)) {
            texts.insert(label->getString());
        }
        for (engine::Node* child : node->getChildren()) {
            walk(child);
        }
    };
    // Starting at the scroll view's container leaves out labels that stand outside it.
    walk(list->getScrollView()->getContainer());
    return texts;
}

} // namespace

// The rows of the record serve as the yardstick: they are first checked against the subject's
// content, then the list's texts are checked against them.
TEST(Mistakes, AWrongLevelLeavesFiftyRowsAndAListOfFiftyMistakesWithTheirExplanations)
{
    GameHarness game;
    playLevel(game, Autopilot::Mode::Wrong, "bio", 1);
    ASSERT_NE(GameHarness::running<GameOverScreen>(), nullptr);

    const std::vector<StudyRecord::Answer> rows = StudyRecord::getInstance()->answers("bio");
    ASSERT_EQ(rows.size(), 50u);
    const StudyContent& content = StudyContent::forSubject("bio");
    std::set<std::string> ids;
    for (const StudyRecord::Answer& row : rows) {
        EXPECT_EQ(row.level, 1);
        EXPECT_EQ(row.outcome, StudyRecord::Outcome::Wrong);
        EXPECT_FALSE(row.answerCut.empty());
        const StudyContent::Question* question = content.find(row.question);
        // An ASSERT, since the pointer is used right below.
        ASSERT_NE(question, nullptr) << row.question;
        EXPECT_EQ(question->level, 1);
        for (const std::string& right : question->right) {
            EXPECT_NE(row.answerCut, right) << "the answer cut is a wrong one";
        }
        ids.insert(row.question);
    }
    // With 50 rows, 50 different ids mean that no question was recorded twice.
    EXPECT_EQ(ids.size(), 50u) << "one row a question";

    MistakesLayer* list = openList(game);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rows().size(), 50u);
    EXPECT_EQ(list->getMessage(), nullptr);
    EXPECT_EQ(GameHarness::findByTag(GameOverScreen::kRetry), nullptr) << "the board is hidden under the list";
    const std::multiset<std::string> texts = listTexts(list);
    for (const StudyRecord::Answer& row : rows) {
        const StudyContent::Question* question = content.find(row.question);
        EXPECT_EQ(texts.count(question->stem), 1u) << question->stem;
        EXPECT_EQ(texts.count(question->explanation), 1u) << question->explanation;
        // At least once, not exactly once: the same answer text may stand in several rows, cut in
        // one and right in another.
        EXPECT_GE(texts.count(row.answerCut), 1u) << row.answerCut;
        for (const std::string& right : question->right) {
            EXPECT_GE(texts.count(right), 1u) << right;
        }
    }

    ASSERT_TRUE(game.tapTag(MistakesLayer::kBackTag));
    game.frames(2);
    EXPECT_EQ(GameHarness::runningScene()->getChildByTag(MistakesLayer::kTag), nullptr);
    ASSERT_NE(GameHarness::running<GameOverScreen>(), nullptr);
    EXPECT_NE(GameHarness::findByTag(GameOverScreen::kRetry), nullptr) << "Back returns to the board";
    // The list opens again, and the back key closes it too.
    ASSERT_NE(openList(game), nullptr);
    // The back key goes through the headless platform instead of a tap, the second way out of the
    // list.
    game.headless().backKey();
    game.frames(2);
    EXPECT_EQ(GameHarness::runningScene()->getChildByTag(MistakesLayer::kTag), nullptr);
    ASSERT_TRUE(game.tapTag(GameOverScreen::kRetry));
    game.frames(2);
    EXPECT_NE(game.layer(), nullptr) << "the board's buttons work after the list";
}

TEST(Mistakes, ARightLevelShowsTheOneLineFromTheCongratulationsBoard)
{
    GameHarness game;
    playLevel(game, Autopilot::Mode::Right, "psych", 3);
    // After a level played right the board is not up yet; this tap leads from the answers to it.
    ASSERT_TRUE(game.tapTag(AnswersDisplayer::kMoveNextTag));
    game.frames(2);
    ASSERT_NE(GameHarness::running<GameOverScreen>(), nullptr);
    ASSERT_TRUE(GameHarness::running<GameOverScreen>()->isWon());

    MistakesLayer* list = openList(game);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->rows().empty());
    ASSERT_NE(list->getMessage(), nullptr);
    EXPECT_EQ(list->getMessage()->getString(), MistakesLayer::kNoMistakes);
    EXPECT_EQ(listTexts(list).size(), 1u) << "one line and nothing else";
    const std::vector<StudyRecord::Answer> rows = StudyRecord::getInstance()->answers("psych");
    EXPECT_EQ(rows.size(), 50u);
    // Right answers are recorded too. The list is empty because it leaves them out, not because
    // the record is.
    for (const StudyRecord::Answer& row : rows) {
        EXPECT_EQ(row.outcome, StudyRecord::Outcome::Right);
    }
    ASSERT_TRUE(game.tapTag(MistakesLayer::kBackTag));
    game.frames(2);
    EXPECT_NE(GameHarness::findByTag(GameOverScreen::kNext), nullptr);
}

// The board is started by request, so it has no answers behind it. The list must then not claim a
// level without mistakes: its line differs from the one for a level played right.
TEST(Mistakes, ABoardOfALevelNotPlayedInThisSessionSaysSo)
{
    GameHarness game;
    ScreenRequest request;
    request.name = "GameOverScreen";
    request.subject = "bio";
    request.level = 4;
    std::string error;
    ASSERT_TRUE(AppEntry::startScreen(request, error)) << error;
    game.frames(2);
    MistakesLayer* list = openList(game);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->getMessage(), nullptr);
    EXPECT_EQ(list->getMessage()->getString(), MistakesLayer::kNothingRecorded);
}

TEST(Mistakes, TheListScrollsByFingerAndByMouseWheel)
{
    GameHarness game;
    // With no answers given the level ends after four missed questions, which still make a list
    // taller than its view.
    playLevel(game, Autopilot::Mode::None, "physical", 2);
    MistakesLayer* list = openList(game);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rows().size(), 4u);
    engine::ScrollView* view = list->getScrollView();
    const engine::Vec2 top = view->getContentOffset();
    EXPECT_FLOAT_EQ(top.y, view->minContainerOffset().y) << "the list starts at its top";
    const engine::Rect rect = view->getViewRect();
    const engine::Vec2 middle(rect.getMidX(), rect.getMidY());

    // The finger travels 200 units upward through the middle of the view, from 100 below it to 100
    // above. The 60 frames let the movement settle, and the check asks for 50 units to leave it
    // slack.
    game.headless().swipe(middle - engine::Vec2(0, 100), middle + engine::Vec2(0, 100), 10, 3);
    game.frames(60);
    const float dragged = view->getContentOffset().y;
    EXPECT_GT(dragged, top.y + 50) << "a finger pushing up shows what lies below";

    // Back to the top, so that the wheel is measured from a known offset and not from where the
    // drag ended. Two notches of -2 in all add two steps: with a step of 40 the offset grows by
    // 80.
    view->setContentOffset(top);
    engine::Director::getInstance()->mouseWheelInDesign(middle, -2);
    game.frames(2);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, top.y + 2 * engine::ScrollView::kWheelStep);
    EXPECT_TRUE(list->rows()[0].flag != nullptr);
    EXPECT_FALSE(list->rows()[0].flagged) << "a drag is no tap on a flag";
}

TEST(Mistakes, AFlagSetOnOneRowOutlivesARestartAndReachesTheExport)
{
    ScratchDirectory data;
    GameHarness::Options options;
    options.dataDirectory = data.path;
    std::string flaggedId;
    {
        // The inner scope is the restart: this harness is destroyed at its end, and the next one
        // opens the same data directory.
        GameHarness game(options);
        playLevel(game, Autopilot::Mode::Wrong, "psych", 2);
        MistakesLayer* list = openList(game);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->rows().size(), 50u);
        // The second row's flag, tapped where it is drawn.
        engine::Sprite* flag = list->rows()[1].flag;
        game.tap(GameHarness::centreOf(flag));
        EXPECT_TRUE(list->rows()[1].flagged);
        EXPECT_FALSE(list->rows()[0].flagged);
        flaggedId = list->rows()[1].question;
        // Set and cleared again: the first row is not flagged in the end.
        game.tap(GameHarness::centreOf(list->rows()[0].flag));
        game.tap(GameHarness::centreOf(list->rows()[0].flag));
        EXPECT_FALSE(list->rows()[0].flagged);
    }
    GameHarness game(options);
    const std::vector<StudyRecord::Flag> flags = StudyRecord::getInstance()->flags();
    // One flag and not two: the first row's flag, set and cleared, must be gone from the stored
    // record as well as from the screen.
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_EQ(flags[0].question, flaggedId);
    EXPECT_EQ(flags[0].subject, "psych");
    EXPECT_EQ(flags[0].level, 2);
    EXPECT_FALSE(flags[0].answerCut.empty());

    const std::string csv = data.path + "/flags.csv";
    // The result is the number of flags written, here the single one.
    ASSERT_EQ(FlagExport::write(csv), 1);
    std::ifstream in(csv);
    std::string header;
    std::string line;
    std::getline(in, header);
    std::getline(in, line);
    const StudyContent::Question* question = StudyContent::forSubject("psych").find(flaggedId);
    ASSERT_NE(question, nullptr);
    // getline cuts at the line feed and leaves the carriage return, so the expected header carries
    // it.
    EXPECT_EQ(header, std::string(FlagExport::kHeader) + "\r");
    // Searching backwards from position 0 can match just at the start, so this asks whether the
    // line begins with the subject, level and quoted stem.
    EXPECT_EQ(line.rfind("psych,2," + FlagExport::csvField(question->stem) + ",", 0), 0u) << line;
    EXPECT_NE(line.find(FlagExport::csvField(flags[0].answerCut)), std::string::npos) << line;
}

// The level runs in a process of its own, which reports its rows through a pipe, because SIGKILL
// gives no chance to flush or close. The file it leaves is first read with plain SQLite and then
// opened by a game.
TEST(Mistakes, AKillDuringALevelLosesNoRowWrittenBeforeIt)
{
    ScratchDirectory data;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The player's standard output becomes the pipe. The two original descriptors are then
        // closed, as the copy is enough.
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(SLICEQUIZ_LEVEL_PLAYER, "e2e_level_player", data.path.c_str(), "bio", "3", static_cast<char*>(nullptr));
        // Reached just when execl fails. _exit skips the exit handlers and buffers that the child
        // has copied from the test process.
        _exit(127);
    }
    // The parent must give up its writing end, or the loop below would never see the end of the
    // pipe after the child dies.
    close(fds[1]);
    FILE* reports = fdopen(fds[0], "r");
    ASSERT_NE(reports, nullptr);
    long reported = 0;
    char line[64];
    bool killed = false;
    while (std::fgets(line, sizeof line, reports)) {
        // Reading goes on after the kill, so lines already in the pipe still count: the last may
        // say 21 although the kill came at 20.
        reported = std::strtol(line, nullptr, 10);
        if (!killed && reported == 20) {
            kill(child, SIGKILL); // mid-level: the next question is in play, its row perhaps on its way
            killed = true;
        }
    }
    std::fclose(reports);
    int status = 0;
    // Collects the dead child and tells how it ended; the check below wants the signal, not an
    // ordinary exit.
    waitpid(child, &status, 0);
    ASSERT_TRUE(killed) << "the level ended before 20 rows";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // What the next run finds, read without the game: the file is sound and holds every reported row.
    const std::string path = data.path + "/StudyRecord.sqlite";
    sqlite3* db = nullptr;
    // Without the create flag a missing file is an error instead of a new empty database. Write
    // access lets SQLite recover a transaction that the kill cut short.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_stmt* rows = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT subject, level, outcome, question FROM answers ORDER BY id", -1, &rows,
                                 nullptr),
              SQLITE_OK);
    std::vector<std::string> ids;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)), "bio");
        EXPECT_EQ(sqlite3_column_int(rows, 1), 3);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(rows, 2)), "wrong");
        // The text is copied at once, since SQLite's pointer does not outlive the next step.
        ids.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(rows, 3)));
    }
    // Statements are finalized before the close, which SQLite refuses while one is open.
    sqlite3_finalize(rows);
    sqlite3_close(db);
    // A row may be stored before its report gets out, so more rows than reports are fine: with 20
    // reported, 21 pass and 19 fail.
    EXPECT_GE(static_cast<long>(ids.size()), reported);
    EXPECT_LT(ids.size(), 50u) << "killed during the level";
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());

    // The next run opens the record without a word and adds to it.
    engine::LogCapture log;
    GameHarness::Options options;
    options.dataDirectory = data.path;
    GameHarness game(options);
    playLevel(game, Autopilot::Mode::None, "bio", 3);
    // The unanswered level adds its four missed rows to those that survived, so 21 become 25.
    EXPECT_EQ(StudyRecord::getInstance()->answers("bio").size(), ids.size() + 4);
    // The capture began before the harness, so it also covers the opening of the record.
    EXPECT_EQ(log.countContaining("StudyRecord"), 0u);
}

TEST(Mistakes, ACorruptRecordIsSetAsideWithOneLineAndTheGamePlaysOn)
{
    ScratchDirectory data;
    // A file of one repeated byte lacks the header of an SQLite database. The temporary stream is
    // closed at the end of this statement, before the game opens the file.
    std::ofstream(data.path + "/StudyRecord.sqlite", std::ios::binary) << std::string(4096, '\x33');
    engine::LogCapture log;
    GameHarness::Options options;
    options.dataDirectory = data.path;
    GameHarness game(options);
    playLevel(game, Autopilot::Mode::None, "psych", 1);
    EXPECT_EQ(GameLayer::lastLevelEnd.questionsShown, 4);
    // One line for the opening and the whole level together: recording the four rows afterwards
    // must add no complaint.
    EXPECT_EQ(log.countContaining("StudyRecord:"), 1u);
    EXPECT_TRUE(fs::exists(data.path + "/StudyRecord.sqlite.corrupt-1"));
    const std::vector<StudyRecord::Answer> rows = StudyRecord::getInstance()->answers("psych");
    ASSERT_EQ(rows.size(), 4u);
    for (const StudyRecord::Answer& row : rows) {
        // A missed question has no answer cut, so that field stays empty, yet it counts as a
        // mistake and gets its row in the list below.
        EXPECT_EQ(row.outcome, StudyRecord::Outcome::Missed);
        EXPECT_TRUE(row.answerCut.empty());
    }
    MistakesLayer* list = openList(game);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rows().size(), 4u);
}
