// Argument parsing for the desktop program; numbers are checked in full, so "--frames 5x" is refused.

#include "HostOptions.h"

#include <charconv>
#include <cstring>

namespace {

// Turns argv into a HostOptions in two stages. The loop takes the arguments one at a time and
// checks each value's form and range; the checks after it look at combinations and fill in
// defaults that depend on several options, so the order on the command line does not matter and a
// repeated option keeps its last value. The first failure ends the parse with one message, by
// which time the options may be partly filled. The caller has to pass an empty error, because
// several messages are written only when it is still empty.
template <class T>
bool parseNumber(const std::string& text, T& out)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars skips no blanks and takes no plus sign, and a minus only for signed types, so
    // "-1" parses as an int but not as a seed. A number too large for T fails and leaves out
    // untouched, while "5x" stores 5 and is then refused because ptr stops at the x; out counts
    // only when the result is true.
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

/// "YYYY-MM-DD" in form; the game checks that the day exists.
bool looksLikeDate(const std::string& text)
{
    // The length is tested first, which makes the fixed positions below safe to read: "2024-2-03"
    // has nine characters and stops here.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    // Every position but the two dashes, 4 and 7. "2024-02-31" passes, since only the form is
    // judged.
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

bool parseSize(const std::string& text, int& w, int& h)
{
    // Splits at the first x: "1024x768" gives "1024" and "768". In "800x600x2" the second part is
    // "600x2", which parseNumber refuses, as it does the empty part of "x768".
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return false;
    }
    // Both limits are inclusive, 16 to 16384 a side. The numbers go straight into w and h, so a
    // refused size can still have changed them.
    return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w >= 16 && h >= 16 &&
           w <= 16384 && h <= 16384;
}

} // namespace

const char* HostOptions::usage()
{
    return "usage: slicequiz [--window WxH] [--headless] [--frames N] [--screenshot FILE.png]\n"
           "                 [--data-dir DIR] [--assets DIR] [--seed N] [--subject bio|physical|psych --level N]\n"
           "                 [--autopilot right|wrong|none] [--script FILE] [--verbose]\n"
           "                 [--screen NAME [--group 1|2] [--mode N] [--won]] [--monkey SEED] [--walk]\n"
           "                 [--export-flags FILE.csv] [--practice] [--now YYYY-MM-DD]\n";
}

bool HostOptions::parse(int argc, char** argv, HostOptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves the loop's own i forward, so the value is not read again as an option. The next
        // argument is taken whatever it looks like: "--script --walk" names a script "--walk".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad argument further along still makes parse return
            // false.
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--report-first-frame") {
            options.reportFirstFrame = true;
        } else if (arg == "--walk") {
            options.walk = true;
        } else if (arg == "--won") {
            options.won = true;
        } else if (arg == "--practice") {
            options.practice = true;
        } else if (arg == "--now") {
            // When the value is absent, value has already written its message and the test of
            // error keeps it; otherwise the message quotes v. The numeric options below work the
            // same way.
            if (!value(v) || !looksLikeDate(v)) {
                error = error.empty() ? "--now wants a day YYYY-MM-DD, got \"" + v + "\"" : error;
                return false;
            }
            options.now = v;
        } else if (arg == "--group" || arg == "--mode") {
            int n = 0;
            // Zero is refused because it is the fields' default and so stands for "not given".
            if (!value(v) || !parseNumber(v, n) || n < 1) {
                error = error.empty() ? arg + " wants a positive number, got \"" + v + "\"" : error;
                return false;
            }
            (arg == "--group" ? options.group : options.mode) = n;
        } else if (arg == "--screen") {
            if (!value(options.screen)) {
                return false;
            }
        } else if (arg == "--export-flags") {
            if (!value(options.exportFlags)) {
                return false;
            }
        } else if (arg == "--script") {
            if (!value(options.script)) {
                return false;
            }
        } else if (arg == "--window") {
            if (!value(v) || !parseSize(v, options.windowWidth, options.windowHeight)) {
                error = error.empty() ? "--window wants WIDTHxHEIGHT, got \"" + v + "\"" : error;
                return false;
            }
        } else if (arg == "--frames") {
            long n = 0;
            if (!value(v) || !parseNumber(v, n) || n < 1) {
                error = error.empty() ? "--frames wants a positive number, got \"" + v + "\"" : error;
                return false;
            }
            options.frames = n;
        } else if (arg == "--monkey") {
            // Any 32-bit number will do, 0 included: the field is optional, so a seed of 0 still
            // differs from no seed.
            std::uint32_t n = 0;
            if (!value(v) || !parseNumber(v, n)) {
                error = error.empty() ? "--monkey wants a seed number, got \"" + v + "\"" : error;
                return false;
            }
            options.monkey = n;
        } else if (arg == "--seed") {
            std::uint32_t n = 0;
            if (!value(v) || !parseNumber(v, n)) {
                error = error.empty() ? "--seed wants a number, got \"" + v + "\"" : error;
                return false;
            }
            options.seed = n;
        } else if (arg == "--level") {
            int n = 0;
            if (!value(v) || !parseNumber(v, n) || n < 1) {
                error = error.empty() ? "--level wants a positive number, got \"" + v + "\"" : error;
                return false;
            }
            options.level = n;
        } else if (arg == "--screenshot") {
            if (!value(options.screenshot)) {
                return false;
            }
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir)) {
                return false;
            }
        } else if (arg == "--assets") {
            if (!value(options.assetsDir)) {
                return false;
            }
        } else if (arg == "--subject") {
            if (!value(options.subject)) {
                return false;
            }
        } else if (arg == "--autopilot") {
            // "none" is stored like the others, so it too counts as an autopilot in the
            // combination checks below.
            if (!value(v) || (v != "right" && v != "wrong" && v != "none")) {
                error = error.empty() ? "--autopilot wants right, wrong or none, got \"" + v + "\"" : error;
                return false;
            }
            options.autopilot = v;
        } else {
            error = "unknown argument \"" + arg + "\"";
            return false;
        }
    }
    // A level above 0 can only have come from the command line here, because the default level is
    // filled in further down.
    if (options.practice && (options.subject.empty() || options.level > 0 || !options.screen.empty())) {
        error = "--practice plays the subject's due questions: give --subject, and no --level or --screen";
        return false;
    }
    if (options.walk && (!options.screen.empty() || !options.subject.empty() || !options.autopilot.empty())) {
        error = "--walk visits every screen itself: give no --screen, --subject or --autopilot";
        return false;
    }
    // "--subject bio" alone starts level 1. With --screen the level stays 0, so the screen request
    // carries no level the player did not give.
    if (!options.subject.empty() && options.level == 0 && options.screen.empty() && !options.practice) {
        options.level = 1;
    }
    if (options.monkey && !options.script.empty()) {
        error = "--monkey and --script both drive the game: give one";
        return false;
    }
    if (!options.exportFlags.empty()) {
        // The export needs the content and the record, not a window.
        options.headless = true;
    }
    // Waits until the loop is over, as --frames may follow --monkey. "--monkey 7" runs 3000
    // frames, 50 seconds of game time at 1/60 each; "--monkey 7 --frames 200" keeps 200.
    if (options.monkey && !options.frames) {
        options.frames = 3000;
    }
    if (!options.autopilot.empty() && options.subject.empty()) {
        error = "--autopilot plays a level: give --subject (and --level or --practice)";
        return false;
    }
    return true;
}
