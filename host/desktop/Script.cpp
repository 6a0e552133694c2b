// Parsing and playing the tester's scripts.
#include "Script.h"

#include "HostCallbacks.h"

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <typeinfo>

namespace {

// Reads a script's text into steps and plays them back against the running application. Parsing
// splits each line into words, checks them against a table of step shapes and stops at the first
// bad line. Playing keeps an index into the steps and a count of frames within the current one,
// and each call sends at most one input event through the callbacks. Script coordinates are design
// points and are converted to frame pixels only when they are sent.
constexpr float kFramesPerSecond = 60.0f;

// The whole word has to be a number: "12px" stops short of the end and is refused. from_chars also
// accepts "inf" and "nan", which the finite test turns away.
bool parseFloat(const std::string& text, float& out)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

/// Frames a step of that many seconds lasts, at 1/60 s each.
int framesFor(float seconds)
{
    // Rounds to the nearest frame: 0.5 s gives 30, while 0.005 s is 0.3 of a frame and gives 0.
    return static_cast<int>(std::lround(seconds * kFramesPerSecond));
}

// The argument count leaves out the step's own name, and the usage text is quoted when the count
// is wrong.
struct StepShape {
    const char* name;
    ScriptStep::Kind kind;
    std::size_t arguments;
    const char* usage;
};

const StepShape kShapes[] = {
    {"tap", ScriptStep::Kind::Tap, 2, "tap X Y"},
    {"swipe", ScriptStep::Kind::Swipe, 5, "swipe X1 Y1 X2 Y2 SECONDS"},
    {"back", ScriptStep::Kind::Back, 0, "back"},
    {"wait", ScriptStep::Kind::Wait, 1, "wait SECONDS"},
    {"shot", ScriptStep::Kind::Shot, 1, "shot FILE.png"},
    {"scene", ScriptStep::Kind::Scene, 1, "scene NAME"},
};

/// Checks one line's words; an empty reason means the step is good.
std::string parseStep(const std::vector<std::string>& words, ScriptStep& step)
{
    const StepShape* shape = nullptr;
    for (const StepShape& s : kShapes) {
        if (words[0] == s.name) shape = &s;
    }
    if (shape == nullptr) {
        return "unknown step \"" + words[0] + "\" (tap, swipe, back, wait, shot, scene)";
    }
    // This check is what makes the fixed indices below valid, up to words[5] for a swipe.
    if (words.size() - 1 != shape->arguments) {
        return std::string("expected \"") + shape->usage + "\"";
    }
    step.kind = shape->kind;
    switch (step.kind) {
    case ScriptStep::Kind::Tap:
    case ScriptStep::Kind::Swipe: {
        float* coordinates[] = {&step.x1, &step.y1, &step.x2, &step.y2};
        const std::size_t points = step.kind == ScriptStep::Kind::Tap ? 2 : 4;
        for (std::size_t i = 0; i < points; ++i) {
            if (!parseFloat(words[i + 1], *coordinates[i])) {
                return "\"" + words[i + 1] + "\" is not a number";
            }
        }
        if (step.kind == ScriptStep::Kind::Tap) {
            step.x2 = step.x1;
            step.y2 = step.y1;
        } else if (!parseFloat(words[5], step.seconds) || step.seconds <= 0.0f) {
            return "\"" + words[5] + "\" is not a positive number of seconds";
        }
        break;
    }
    case ScriptStep::Kind::Wait:
        // Zero is allowed here, unlike for a swipe: "wait 0" passes without using a frame.
        if (!parseFloat(words[1], step.seconds) || step.seconds < 0.0f) {
            return "\"" + words[1] + "\" is not a number of seconds";
        }
        break;
    case ScriptStep::Kind::Shot:
        // The length is tested first because size() - 4 would wrap around on a shorter word. Five
        // characters also demand a name before the extension, so ".png" alone is refused.
        if (words[1].size() < 5 || words[1].compare(words[1].size() - 4, 4, ".png") != 0) {
            return "a shot is written as a .png file, not \"" + words[1] + "\"";
        }
        step.text = words[1];
        break;
    case ScriptStep::Kind::Scene:
        step.text = words[1];
        break;
    case ScriptStep::Kind::Back:
        break;
    }
    return {};
}

} // namespace

bool Script::load(const std::string& path, Script& script, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read";
        return false;
    }
    std::ostringstream text;
    // An empty file gives an empty text, which parses as a script with no steps.
    text << in.rdbuf();
    return parse(path, text.str(), script, error);
}

// Old steps are cleared first. On failure the steps before the bad line stay in the script, so its
// contents count only when this returns true.
bool Script::parse(const std::string& path, const std::string& text, Script& script, std::string& error)
{
    script.path = path;
    script.steps.clear();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream in(line);
        std::vector<std::string> words;
        // Splitting at whitespace also drops the carriage return that the binary read leaves at
        // the end of a CRLF line.
        for (std::string word; in >> word;) words.push_back(word);
        // A # is a comment only at the start of a line's first word; after a step it counts as an
        // extra argument and fails the count check.
        if (words.empty() || words[0][0] == '#') continue;
        ScriptStep step;
        step.line = number;
        const std::string reason = parseStep(words, step);
        if (!reason.empty()) {
            error = path + ":" + std::to_string(number) + ": " + reason;
            return false;
        }
        script.steps.push_back(step);
    }
    return true;
}

std::string ScriptRunner::runningSceneName()
{
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return "(none)";
    // Dereferencing the scene makes typeid report its dynamic class, not Node.
    const char* mangled = typeid(*scene).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so std::free has to release it.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Engine classes are named without their namespace, as the game's classes are.
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Only reports and sets the flag; the loop in beforeFrame() sees it and ends the script.
void ScriptRunner::fail(const ScriptStep& step, const std::string& reason)
{
    std::fprintf(stderr, "%s:%d: %s\n", m_script.path.c_str(), step.line, reason.c_str());
    m_failed = true;
}

bool ScriptRunner::beforeFrame(HostCallbacks& app)
{
    if (!m_started) {
        m_started = true;
        return true;
    }
    engine::Director* director = engine::Director::getInstance();
    // Design points (y up) to the frame pixels (y down) the host's input comes in.
    const engine::Size frame = director->getFrameSize();
    const engine::Size design = director->getDesignResolutionSize();
    auto px = [&](float x) { return x / design.width * frame.width; };
    auto py = [&](float y) { return (design.height - y) / design.height * frame.height; };

    // A step that needs this frame returns true from inside the switch. One that is over breaks
    // out, and the next starts in the same call, so scene checks and shots cost no frame and see
    // the result of the frames before them.
    while (!m_failed && m_index < m_script.steps.size()) {
        const ScriptStep& step = m_script.steps[m_index];
        const int f = m_frameInStep++;
        switch (step.kind) {
        case ScriptStep::Kind::Tap:
            if (f == 0) {
                app.touchBegan(0, px(step.x1), py(step.y1));
                return true;
            }
            if (f == 1) {
                app.touchEnded(0, px(step.x1), py(step.y1));
                return true;
            }
            break;
        case ScriptStep::Kind::Swipe: {
            // At least one move is sent, which also keeps the division below from being by zero. A
            // swipe of 0.1 s has 6 moves: down at f = 0, moves at f = 1 to 6 with t from 1/6 to 1,
            // up at f = 7.
            const int moves = std::max(1, framesFor(step.seconds));
            if (f == 0) {
                app.touchBegan(0, px(step.x1), py(step.y1));
                return true;
            }
            if (f <= moves) {
                const float t = static_cast<float>(f) / static_cast<float>(moves);
                app.touchMoved(0, px(step.x1 + (step.x2 - step.x1) * t), py(step.y1 + (step.y2 - step.y1) * t));
                return true;
            }
            if (f == moves + 1) {
                app.touchEnded(0, px(step.x2), py(step.y2));
                return true;
            }
            break;
        }
        case ScriptStep::Kind::Back:
            if (f == 0) {
                app.backKey();
                return true;
            }
            break;
        case ScriptStep::Kind::Wait:
            if (f < framesFor(step.seconds)) return true;
            break;
        case ScriptStep::Kind::Shot: {
            engine::Renderer* renderer = director->getRenderer();
            if (renderer == nullptr || !renderer->savePNG(step.text)) {
                fail(step, "cannot write " + step.text);
            }
            break;
        }
        case ScriptStep::Kind::Scene: {
            const std::string running = runningSceneName();
            if (running != step.text) {
                fail(step, "the running scene is " + running + ", not " + step.text);
            }
            break;
        }
        }
        ++m_index;
        // The next step has to count from 0 again, or its touch down at f == 0 would be skipped.
        m_frameInStep = 0;
    }
    return false;
}
