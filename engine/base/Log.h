// The engine's diagnostic log: printf-style lines to stderr, capturable by tests.
#pragma once

#include <string>
#include <vector>

namespace engine {

/// Writes one formatted line to stderr (a trailing newline is added when missing).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// While alive, collects every log line (still echoed to stderr); captures nest, the innermost collects.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    /// Number of captured lines that contain the text.
    std::size_t countContaining(const std::string& text) const;
    void clear() { m_lines.clear(); }

private:
    friend void log(const char* format, ...);
    std::vector<std::string> m_lines;
    LogCapture* m_previous = nullptr;
};

} // namespace engine
