// The tester's scripts: every line checked before anything runs, and the steps played through the host's
// own input path with design points turned into frame pixels.
#include "HostCallbacks.h"
#include "Script.h"

#include "engine/director/Headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The file name given to parse() is used only as a label in these messages; the script itself
// comes from the text.
TEST(Script, MalformedLinesAreRefusedWithFileLineAndReason)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"tap 10", "s.txt:1: expected \"tap X Y\""},
        {"tap 10 20 30", "s.txt:1: expected \"tap X Y\""},
        {"tap ten 20", "s.txt:1: \"ten\" is not a number"},
        {"tap 10 nan", "s.txt:1: \"nan\" is not a number"},
        {"# fine\n\nswipe 1 2 3 4", "s.txt:3: expected \"swipe X1 Y1 X2 Y2 SECONDS\""},
        {"swipe 1 2 3 4 0", "s.txt:1: \"0\" is not a positive number of seconds"},
        {"wait -1", "s.txt:1: \"-1\" is not a number of seconds"},
        {"wait", "s.txt:1: expected \"wait SECONDS\""},
        {"back now", "s.txt:1: expected \"back\""},
        {"shot menu.jpg", "s.txt:1: a shot is written as a .png file, not \"menu.jpg\""},
        {"scene", "s.txt:1: expected \"scene NAME\""},
        {"wait 1\npinch 1 2", "s.txt:2: unknown step \"pinch\" (tap, swipe, back, wait, shot, scene)"},
    };
    for (const Case& c : cases) {
        Script script;
        std::string error;
        EXPECT_FALSE(Script::parse("s.txt", c.text, script, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Checks what the parser keeps of a good script: the kind, the numbers or text, and the source
// line of each step.
TEST(Script, GoodLinesBecomeStepsWithTheirLines)
{
    Script script;
    std::string error;
    // A comment is only a whole line: words after a step are an error, not a comment.
    EXPECT_FALSE(Script::parse("s.txt", "wait 1\nscene GameScene  # no comment here\n", script, error));
    EXPECT_EQ(error, "s.txt:2: expected \"scene NAME\"");
    ASSERT_TRUE(Script::parse("s.txt", "# start\n  tap 1.5 2\nswipe 0 0 100 50 0.5\nback\nwait 0\nshot a.png\nscene X\n",
                              script, error))
        << error;
    ASSERT_EQ(script.steps.size(), 6u);
    EXPECT_EQ(script.steps[0].kind, ScriptStep::Kind::Tap);
    EXPECT_EQ(script.steps[0].line, 2);
    EXPECT_FLOAT_EQ(script.steps[0].x1, 1.5f);
    EXPECT_EQ(script.steps[1].kind, ScriptStep::Kind::Swipe);
    EXPECT_FLOAT_EQ(script.steps[1].seconds, 0.5f);
    EXPECT_EQ(script.steps[5].text, "X");
    EXPECT_EQ(script.steps[5].line, 7);
}

// Plays a script with one beforeFrame() call per frame and checks both the converted points and
// the frame in which each event arrives.
TEST(Script, StepsArriveAsFramePixelsOneFrameAtATime)
{
    // A 2048 x 1536 frame over the 1024 x 768 design: design (100, 700) is frame (200, 136), y down.
    engine::Headless::Options options;
    options.frameSize = engine::Size(2048, 1536);
    engine::Headless headless(options);

    struct Event {
        std::string kind;
        float x, y;
    };
    std::vector<Event> events;
    HostCallbacks app;
    app.touchBegan = [&](int, float x, float y) { events.push_back({"began", x, y}); };
    app.touchMoved = [&](int, float x, float y) { events.push_back({"moved", x, y}); };
    app.touchEnded = [&](int, float x, float y) { events.push_back({"ended", x, y}); };
    app.backKey = [&]() { events.push_back({"back", 0, 0}); };

    Script script;
    std::string error;
    ASSERT_TRUE(Script::parse("s.txt", "tap 100 700\nwait 0.05\nswipe 0 0 60 0 0.05\nback\n", script, error));
    ScriptRunner runner(script);
    int frames = 0;
    std::vector<std::size_t> eventsPerFrame;
    // The event count is noted after each call, so entry n tells how many events had been sent by
    // the end of frame n.
    while (runner.beforeFrame(app)) {
        eventsPerFrame.push_back(events.size());
        ++frames;
    }
    // The launch frame; tap: 2 frames; wait 0.05 s: 3 frames; swipe of 3 frames: down, 3 moves, up; back: 1.
    EXPECT_EQ(frames, 1 + 2 + 3 + 5 + 1);
    EXPECT_EQ(runner.status(), 0);
    ASSERT_EQ(events.size(), 2u + 5u + 1u);
    EXPECT_EQ(events[0].kind, "began");
    EXPECT_FLOAT_EQ(events[0].x, 200.0f);
    EXPECT_FLOAT_EQ(events[0].y, 136.0f);
    EXPECT_EQ(events[1].kind, "ended");
    EXPECT_EQ(events[2].kind, "began");
    // Design y 0 is the bottom edge, which in frame pixels is the full height of 1536.
    EXPECT_FLOAT_EQ(events[2].y, 1536.0f);
    EXPECT_EQ(events[3].kind, "moved");
    // The swipe covers 60 design points in 3 moves, so 20 points or 40 frame pixels each: x is 40,
    // 80 and then 120.
    EXPECT_FLOAT_EQ(events[3].x, 40.0f);
    EXPECT_EQ(events[5].kind, "moved");
    EXPECT_FLOAT_EQ(events[5].x, 120.0f);
    EXPECT_EQ(events[6].kind, "ended");
    EXPECT_EQ(events[7].kind, "back");
    EXPECT_EQ(eventsPerFrame[0], 0u) << "the launch frame runs before the first step";
    // Frame 0 is the launch, frames 1 and 2 are the tap, and frames 3 to 5 are the wait. Entry 4
    // is the middle of the wait and still shows the two events of the tap.
    EXPECT_EQ(eventsPerFrame[4], 2u) << "the wait sends nothing";
}

// No scene was ever started here, so the scene check cannot match. The runner must then return
// false at once, leaving the tap unplayed.
TEST(Script, AFailedSceneCheckStopsTheScriptWithStatus1)
{
    engine::Headless headless;
    HostCallbacks app;
    int taps = 0;
    app.touchBegan = [&](int, float, float) { ++taps; };
    app.touchEnded = [](int, float, float) {};
    Script script;
    std::string error;
    ASSERT_TRUE(Script::parse("s.txt", "scene MainMenuScene\ntap 1 1\n", script, error));
    ScriptRunner runner(script);
    EXPECT_TRUE(runner.beforeFrame(app)) << "the launch frame";
    EXPECT_FALSE(runner.beforeFrame(app));
    EXPECT_EQ(runner.status(), 1);
    EXPECT_EQ(taps, 0) << "nothing after the failed check runs";
    // This is the name reported when no scene is running.
    EXPECT_EQ(ScriptRunner::runningSceneName(), "(none)");
}

} // namespace
