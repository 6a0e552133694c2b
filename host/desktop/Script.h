#pragma once
// A tester's script for the desktop program (--script FILE): one step a line, checked in full before
// anything runs, then played frame by frame through the same touch and back-key path as a finger.
//
//   tap X Y                       down and up at a design point (origin bottom left), one frame each
//   swipe X1 Y1 X2 Y2 SECONDS     down at the first point, moves over SECONDS, up at the second
//   back                          the back key
//   wait SECONDS                  frames with no input
//   shot FILE.png                 a picture of what is on screen now
//   scene NAME                    fails (status 1) unless the running scene's class is NAME
//   # comment                     (and blank lines) ignored

#include <string>
#include <vector>

struct HostCallbacks;

struct ScriptStep {
    enum class Kind { Tap, Swipe, Back, Wait, Shot, Scene };
    Kind kind = Kind::Wait;
    /// 1-based line of the script file.
    int line = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float seconds = 0;
    /// The file of a shot, the class name of a scene check.
    std::string text;
};

struct Script {
    std::string path;
    std::vector<ScriptStep> steps;

    /// Reads the file and checks every line; false with "FILE:LINE: reason" (or "FILE: cannot read").
    static bool load(const std::string& path, Script& script, std::string& error);
    /// The same for text already read; `path` only names the file in messages.
    static bool parse(const std::string& path, const std::string& text, Script& script, std::string& error);
};

/// Plays a script: call beforeFrame() before every frame of 1/60 s.
class ScriptRunner {
public:
    explicit ScriptRunner(Script script) : m_script(std::move(script)) {}

    /// Queues this frame's input through the host callbacks and runs the checks and shots that are due.
    /// The first call only lets the launch frame run, so the steps start on the first screen, drawn.
    /// False once the script is over: every step done, or a step failed.
    bool beforeFrame(HostCallbacks& app);
    /// 0 when every step passed; 1 after a failed scene check or a shot that could not be written.
    int status() const { return m_failed ? 1 : 0; }

    /// The class name of a running scene as a script names it ("GameScene"), "(none)" without one.
    static std::string runningSceneName();

private:
    void fail(const ScriptStep& step, const std::string& reason);

    Script m_script;
    bool m_started = false;
    std::size_t m_index = 0;
    int m_frameInStep = 0;
    bool m_failed = false;
};
