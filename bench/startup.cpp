// What a player feels of the game's speed: exec to the first menu frame (headless and in a window under
// Xvfb, each against the floor of an empty SDL program), the tap on a level button to the first frame of play,
// the end of a level to the first frame of its review or board, the worst frame of a level against its median,
// and the peak memory of a level in a window.
#include "app/AppEntry.h"
#include "data/Utility.h"
#include "play/AnswersDisplayer.h"
#include "play/Autopilot.h"
#include "play/GameOverScreen.h"
#include "play/GameScene.h"
#include "screens/LevelSelectionScreen.h"
#include "screens/ScrollLayer.h"
#include "screens/SubjectChoice.h"

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/Headless.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/sdl/SdlRenderer.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kLaunches = 20;

double percentile(std::vector<double> values, double p)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Run {
    /// Exec to the program's "first-frame" line, in ms; nothing when it printed none.
    std::optional<double> firstFrameMs;
    /// Peak resident memory of the child, in MB.
    double peakMb = 0;
};

/// Starts the program, reads its "first-frame <ns>" line, waits for its end.
Run spawnAndTime(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    int out[2];
    if (pipe(out) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The given variables replace the inherited ones of the same name.
    std::vector<std::string> envStrings = env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string key = entry.substr(0, entry.find('=') + 1);
        if (std::none_of(env.begin(), env.end(), [&](const std::string& v) { return v.rfind(key, 0) == 0; })) {
            envStrings.push_back(entry);
        }
    }
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const long long start = monotonicNs();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    Run run;
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    const std::size_t at = text.find("first-frame ");
    if (at != std::string::npos && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        run.firstFrameMs = static_cast<double>(std::atoll(text.c_str() + at + 12) - start) / 1e6;
    }
    return run;
}

/// The medians of kLaunches starts of the game and of the floor, alternating so both see the same machine.
std::pair<double, double> startUp(bool window, const std::vector<std::string>& env)
{
    std::vector<double> game;
    std::vector<double> floor;
    const std::string data = std::filesystem::temp_directory_path() / "slicequiz-bench-startup";
    for (int i = 0; i < kLaunches + 1; ++i) {
        std::vector<std::string> gameArgs = {SLICEQUIZ_PROGRAM, "--frames", "1", "--report-first-frame",
                                             "--data-dir", data, "--assets", SLICEQUIZ_ASSETS_DIR};
        std::vector<std::string> floorArgs = {SLICEQUIZ_FLOOR};
        if (!window) {
            gameArgs.emplace_back("--headless");
            floorArgs.emplace_back("--headless");
        }
        const Run g = spawnAndTime(gameArgs, env);
        const Run f = spawnAndTime(floorArgs, env);
        // The first launch makes the profile (a first run): the figures are of later launches.
        if (i > 0 && g.firstFrameMs && f.firstFrameMs) {
            game.push_back(*g.firstFrameMs);
            floor.push_back(*f.firstFrameMs);
        }
    }
    std::filesystem::remove_all(data);
    return {percentile(game, 0.5), percentile(floor, 0.5)};
}

/// An X server of our own when none is there; its display, or nothing when Xvfb is not installed.
struct OwnDisplay {
    pid_t pid = 0;
    std::string display;
    OwnDisplay()
    {
        if (const char* existing = std::getenv("DISPLAY"); existing && *existing) {
            display = existing;
            return;
        }
        if (!std::filesystem::exists("/usr/bin/Xvfb")) {
            return;
        }
        const std::string name = ":" + std::to_string(90 + getpid() % 50);
        std::vector<std::string> args = {"/usr/bin/Xvfb", name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            display = name;
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~OwnDisplay()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

void launch(bool draw)
{
    engine::FileUtils::getInstance()->setResourceRoot(SLICEQUIZ_ASSETS_DIR);
    engine::random::seed(5);
    AppEntry::nativeInit(1024, 768);
    if (draw) {
        engine::Director* director = engine::Director::getInstance();
        director->setRenderer(engine::SdlRenderer::createHeadless(engine::Size(1024, 768), director->getWinSize()));
    }
}

double timedFrame()
{
    const auto start = Clock::now();
    AppEntry::frame(kDt);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

engine::Vec2 centreOf(engine::Node* node)
{
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

/// The tap on level 2's button to the first frame of play, as a player chooses it on level selection.
std::vector<double> levelButtonToPlay()
{
    std::vector<double> ms;
    for (int run = 0; run < kLaunches; ++run) {
        engine::Headless headless;
        launch(true);
        selectSubject("bio");
        engine::Director* director = engine::Director::getInstance();
        director->replaceScene(LevelSelectionScreen::create(1));
        // A player looks at the page for a moment before choosing.
        for (int i = 0; i < 30; ++i) AppEntry::frame(kDt);
        auto* screen = dynamic_cast<LevelSelectionScreen*>(director->getRunningScene());
        engine::Node* button = screen ? screen->getScrollLayer()->getChildByTag(502) : nullptr;
        if (button == nullptr) {
            AppEntry::shutdown();
            return {};
        }
        const engine::Vec2 at = centreOf(button);
        director->touchBeganInDesign(1, at);
        AppEntry::frame(kDt);
        director->touchEndedInDesign(1, at);
        ms.push_back(timedFrame());
        if (dynamic_cast<GameScene*>(director->getRunningScene()) == nullptr) {
            ms.pop_back();
        }
        AppEntry::shutdown();
    }
    return ms;
}

/// A level of three questions (so that a run is short), played to its end: the frame in which the level ends
/// builds and draws the review (passed) or the board (failed).
std::vector<double> levelEndToNextScreen(Autopilot::Mode mode)
{
    std::vector<double> ms;
    for (int run = 0; run < kLaunches; ++run) {
        engine::Headless headless;
        launch(true);
        sqlite3* db = nullptr;
        sqlite3_open((headless.dataDirectory() + "/short.sqlite").c_str(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE levelinfo (a TEXT, b TEXT); INSERT INTO levelinfo VALUES ('2', '0');"
                     "CREATE TABLE level_1 (Questions TEXT); CREATE TABLE level_2 (Questions TEXT, Ans_1 TEXT, "
                     "Ans_2 TEXT, Ans_3 TEXT, Ans_4 TEXT, Correct_Ans_1 TEXT, Correct_Ans_2 TEXT);"
                     "INSERT INTO level_2 VALUES ('One?', 'a', 'b', 'c', 'd', 'b', NULL);"
                     "INSERT INTO level_2 VALUES ('Two?', 'e', 'f', 'g', 'h', 'g', NULL);"
                     "INSERT INTO level_2 VALUES ('Three?', 'i', 'j', 'k', 'l', 'i', NULL);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // The short level stands in for the packaged database of biology; its review file is level 2's own.
        const std::string dir = headless.dataDirectory() + "/package";
        std::filesystem::create_directories(dir);
        std::filesystem::rename(headless.dataDirectory() + "/short.sqlite", dir + "/db_bio.sqlite");
        engine::FileUtils* files = engine::FileUtils::getInstance();
        std::vector<std::string> order = files->getSearchResolutionsOrder();
        order.insert(order.begin(), dir);
        files->setSearchResolutionsOrder(order);
        AppEntry::startLevel("bio", 2);
        Autopilot pilot(mode);
        engine::Director* director = engine::Director::getInstance();
        for (int frame = 0; frame < 60 * 60 * 5; ++frame) {
            const double frameMs = timedFrame();
            pilot.afterFrame();
            if (pilot.levelEnded()) {
                engine::Node* scene = director->getRunningScene();
                if (dynamic_cast<AnswersDisplayer*>(scene) || dynamic_cast<GameOverScreen*>(scene)) {
                    ms.push_back(frameMs);
                }
                break;
            }
        }
        AppEntry::shutdown();
    }
    return ms;
}

/// Every frame of a whole level of biology played right, drawn: its median and its worst.
std::pair<double, double> levelFrames()
{
    engine::Headless headless;
    launch(true);
    AppEntry::startLevel("bio", 1);
    AppEntry::frame(kDt); // the frame that builds the level is the tap's, measured above
    Autopilot pilot(Autopilot::Mode::Right);
    std::vector<double> ms;
    for (int frame = 0; frame < 60 * 60 * 12 && !pilot.levelEnded(); ++frame) {
        const double frameMs = timedFrame();
        pilot.afterFrame();
        // The frame in which the level ends builds the next screen: measured above.
        if (!pilot.levelEnded()) {
            ms.push_back(frameMs);
        }
    }
    AppEntry::shutdown();
    return {percentile(ms, 0.5), percentile(ms, 1.0)};
}

} // namespace

int main()
{
    const auto [headlessGame, headlessFloor] = startUp(false, {"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=dummy"});
    std::printf("exec to the first menu frame, headless, median of %d\t%.1f\tms\n", kLaunches, headlessGame);
    std::printf("the same for an empty SDL program (the floor)\t%.1f\tms\n", headlessFloor);
    std::printf("headless start-up / floor (goal < 3)\t%.2f\tx\n", headlessGame / headlessFloor);

    OwnDisplay display;
    if (!display.display.empty()) {
        const std::vector<std::string> env = {"DISPLAY=" + display.display, "SDL_AUDIODRIVER=dummy",
                                              "SDL_VIDEODRIVER=x11"};
        const auto [windowGame, windowFloor] = startUp(true, env);
        std::printf("exec to the first menu frame, in a window, median of %d\t%.1f\tms\n", kLaunches, windowGame);
        std::printf("the same for an empty SDL program in a window\t%.1f\tms\n", windowFloor);
        std::printf("window start-up / floor (goal < 1.3)\t%.2f\tx\n", windowGame / windowFloor);
        // Fixed frames of 1/60 s, run as fast as the window lets them: the level ends well within 40000.
        const Run level = spawnAndTime({SLICEQUIZ_PROGRAM, "--window", "1024x768", "--subject", "bio", "--level", "1",
                                        "--autopilot", "right", "--frames", "40000", "--seed", "3", "--assets",
                                        SLICEQUIZ_ASSETS_DIR, "--data-dir",
                                        std::filesystem::temp_directory_path() / "slicequiz-bench-memory"},
                                       env);
        std::filesystem::remove_all(std::filesystem::temp_directory_path() / "slicequiz-bench-memory");
        std::printf("peak resident memory of a level in a window (goal < 120)\t%.1f\tMB\n", level.peakMb);
    } else {
        std::printf("in a window\t(no Xvfb)\t-\n");
    }

    const std::vector<double> toPlay = levelButtonToPlay();
    std::printf("tap on a level button to the first frame of play, median\t%.2f\tms\n", percentile(toPlay, 0.5));
    std::printf("the same, 95th percentile (goal < 16.7)\t%.2f\tms\n", percentile(toPlay, 0.95));
    std::vector<double> toEnd = levelEndToNextScreen(Autopilot::Mode::Right);
    const std::vector<double> toBoard = levelEndToNextScreen(Autopilot::Mode::None);
    std::printf("level end to the first frame of the review, 95th pct (goal < 16.7)\t%.2f\tms\n",
                percentile(toEnd, 0.95));
    std::printf("level end to the first frame of the failed board, 95th pct (goal < 16.7)\t%.2f\tms\n",
                percentile(toBoard, 0.95));
    const auto [median, worst] = levelFrames();
    std::printf("frame of a level, median\t%.2f\tms\n", median);
    std::printf("frame of a level, worst (goal < 8)\t%.2f\tms\n", worst);
    std::printf("worst / median frame (goal < 10)\t%.1f\tx\n", median > 0 ? worst / median : 0.0);
    return 0;
}
