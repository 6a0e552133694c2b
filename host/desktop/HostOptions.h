#pragma once
// Command-line options of the desktop program.

#include <cstdint>
#include <optional>
#include <string>

struct HostOptions {
    int windowWidth = 1024;
    int windowHeight = 768;
    bool headless = false;
    /// Stop after this many frames of fixed dt 1/60; unlimited when unset.
    std::optional<long> frames;
    std::string screenshot;
    std::string dataDir;
    std::string assetsDir;
    std::optional<std::uint32_t> seed;
    /// Tester's shortcut into a level: subject ("bio", "physical", "psych") and level number.
    std::string subject;
    int level = 0;
    /// "right", "wrong" or "none": plays the level by itself and quits when it ends (or, with a script,
    /// runs the script on the screen the level ended on); needs a subject.
    std::string autopilot;
    /// A screen to start at by its class name, with the subject, group and level above where it needs them.
    std::string screen;
    int group = 0;
    int mode = 0;
    bool won = false;
    /// A tester's script of taps, swipes, back keys, waits, shots and scene checks; the program ends after it.
    std::string script;
    /// Debug lines of the log on stderr too.
    bool verbose = false;
    /// Prints "first-frame <CLOCK_MONOTONIC nanoseconds>" once the first frame is on screen (benchmarks).
    bool reportFirstFrame = false;
    /// A seeded monkey of random touches and back keys, for --frames N (3000 by default).
    std::optional<std::uint32_t> monkey;
    /// Writes the study record's flagged questions to this CSV file and ends (headless, no play).
    std::string exportFlags;
    /// A practice round of the subject's due questions instead of a level (needs --subject).
    bool practice = false;
    /// The study clock's day, "YYYY-MM-DD" (checked); empty: the real clock or the SLICEQUIZ_NOW variable.
    std::string now;
    /// Walks every screen in turn (ScreenWalk), then ends, or hands over to the monkey or the script; --frames
    /// counts the frames after the walk.
    bool walk = false;
    bool help = false;

    /// Parses argv; false with a message naming the bad argument.
    static bool parse(int argc, char** argv, HostOptions& options, std::string& error);
    static const char* usage();
};
