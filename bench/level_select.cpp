// Level selection headless at 1024x768 with a 40-level group: the time from the tap on the group button to the
// first drawn frame of the level screen (50 runs), and the frame time while a page moves.
#include "app/AppEntry.h"
#include "data/Utility.h"
#include "screens/LevelSelectionScreen.h"
#include "screens/SubjectChoice.h"
#include "screens/SubjectSelectionScreen.h"

#include "engine/director/Director.h"
#include "engine/director/Headless.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/MenuItem.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;

// The position is cut down, not interpolated: with 50 runs, 0.95 gives 46.55 and so index 46, the
// 47th smallest time. An empty list gives 0.
double percentile(std::vector<double> ms, double p)
{
    if (ms.empty()) {
        return 0;
    }
    std::sort(ms.begin(), ms.end());
    return ms[static_cast<std::size_t>(p * static_cast<double>(ms.size() - 1))];
}

// Times one whole AppEntry::frame(), so logic and drawing are counted together.
double timedFrame()
{
    const auto start = Clock::now();
    AppEntry::frame(kDt);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// A psychology database of 40 normal levels, as the game's copy in the writable directory.
bool writeDatabase(const std::string& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        return false;
    }
    // The 40 in levelinfo and the end of the loop below state the same number of levels; change
    // them together. The level tables are created without rows.
    std::string sql = "CREATE TABLE levelinfo (a TEXT, b TEXT); INSERT INTO levelinfo VALUES ('40', '0');";
    for (int n = 1; n <= 40; ++n) {
        sql += "CREATE TABLE level_" + std::to_string(n) +
               " (Questions TEXT, Ans_1 TEXT, Ans_2 TEXT, Ans_3 TEXT, Ans_4 TEXT, Correct_Ans_1 TEXT, Correct_Ans_2 TEXT);";
    }
    // SQLite runs the statements in turn and stops at the first that fails, so a file that already
    // has one of these tables makes the function return false.
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Half the content size is the centre in the node's own coordinates, for example (100, 40) for a
// node of 200 by 80. The conversion takes in the place of its parents, and the result is used
// directly as a touch position.
engine::Vec2 centreOf(engine::Node* node)
{
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

// Searches depth first, a node before its children, and returns the first match or null. The type
// is checked as well as the tag, because a node that is no menu item may carry the same number.
engine::Node* find(engine::Node* node, int tag)
{
    if (node->getTag() == tag && dynamic_cast<engine::MenuItem*>(node) != nullptr) {
        return node;
    }
    for (engine::Node* child : node->getChildren()) {
        if (engine::Node* found = find(child, tag)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

int main()
{
    engine::Headless headless;
    engine::FileUtils::getInstance()->setResourceRoot(SLICEQUIZ_ASSETS_DIR);
    AppEntry::nativeInit(1024, 768);
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(engine::SdlRenderer::createHeadless(engine::Size(1024, 768), director->getWinSize()));
    // The order matters: the database must be written and closed before the subject is selected,
    // and a failed write skips the selection.
    if (!writeDatabase(headless.dataDirectory() + "/db_psych.sqlite") || !selectSubject("psych")) {
        std::fprintf(stderr, "level_select: no fixture database\n");
        return 1;
    }

    std::vector<double> toFirstFrame;
    for (int run = 0; run < 50; ++run) {
        // Every run starts from a new subject screen. Its first three frames are not timed, so
        // building that screen stays out of the result.
        director->replaceScene(SubjectSelectionScreen::create());
        for (int i = 0; i < 3; ++i) {
            AppEntry::frame(kDt);
        }
        engine::Node* group = find(director->getRunningScene(), SubjectSelectionScreen::kUpperGroup);
        if (group == nullptr) {
            return 1;
        }
        // Looked up again in each run, since the button belongs to the newly created screen.
        const engine::Vec2 at = centreOf(group);
        director->touchBeganInDesign(1, at);
        AppEntry::frame(kDt);
        // The lift of the finger: the button fires, the level screen is built, entered and drawn in this frame.
        director->touchEndedInDesign(1, at);
        toFirstFrame.push_back(timedFrame());
        // Checked in every run, because a tap that missed would leave a cheap frame among the
        // samples and make the median look better than it is.
        if (dynamic_cast<LevelSelectionScreen*>(director->getRunningScene()) == nullptr) {
            std::fprintf(stderr, "level_select: the tap did not open the level screen\n");
            return 1;
        }
    }

    // Swipes to page 2 and back; every frame of the move is timed.
    std::vector<double> moving;
    std::vector<double> still;
    for (int swipe = 0; swipe < 20; ++swipe) {
        // Even swipes end at x 200 and odd ones at x 1000, both within the 1024 width, so each
        // pair moves the page there and back.
        const float dx = swipe % 2 == 0 ? -400.0f : 400.0f;
        director->touchBeganInDesign(2, engine::Vec2(600, 200));
        AppEntry::frame(kDt);
        director->touchEndedInDesign(2, engine::Vec2(600 + dx, 200));
        // Frames are sorted by count, not by looking at the page: the first 14, about 0.23
        // simulated seconds, count as moving and the next 10 as still. A change to the length of
        // the page move has to be followed here.
        for (int i = 0; i < 14; ++i) {
            moving.push_back(timedFrame());
        }
        for (int i = 0; i < 10; ++i) {
            still.push_back(timedFrame());
        }
    }
    AppEntry::shutdown();

    std::printf("tap on a group to the first frame of 40 levels, median\t%.2f\tms\n", percentile(toFirstFrame, 0.5));
    std::printf("tap on a group to the first frame, 95th pct (goal < 16.7)\t%.2f\tms\n", percentile(toFirstFrame, 0.95));
    std::printf("frame while a page moves, median\t%.2f\tms\n", percentile(moving, 0.5));
    std::printf("frame while a page moves, worst\t%.2f\tms\n", percentile(moving, 1.0));
    std::printf("frame of a still page, median\t%.2f\tms\n", percentile(still, 0.5));
    return 0;
}
