// The engine's diagnostic log: printf-style lines on stderr at two levels, capturable by tests.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

namespace engine {

/// A debug line: the engine's and the game's diagnostics. Shown on stderr only when the log is verbose;
/// always collected by a LogCapture. A trailing newline is added when missing.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// A warning or error (a missing or damaged file, a refused call): always shown on stderr, marked
/// "warning: " while the log is verbose.
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Debug lines go to stderr too while verbose is on (off by default).
void setLogVerbose(bool verbose);
bool isLogVerbose();

namespace detail {
/// Formats and writes one line; both levels go through it.
void writeLogLine(bool warning, const char* format, va_list args);
} // namespace detail

/// While alive, collects every log line of both levels; captures nest, the innermost collects.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    /// The captured warnings alone, in order.
    std::vector<std::string> warnings() const;
    /// Number of captured lines that contain the text.
    std::size_t countContaining(const std::string& text) const;
    /// Number of captured warnings that contain the text (debug lines name the files they read, too).
    std::size_t countWarningsContaining(const std::string& text) const;
    void clear()
    {
        m_lines.clear();
        m_isWarning.clear();
    }

private:
    friend void detail::writeLogLine(bool warning, const char* format, va_list args);
    std::vector<std::string> m_lines;
    std::vector<bool> m_isWarning;
    LogCapture* m_previous = nullptr;
};

} // namespace engine
