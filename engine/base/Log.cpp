// Diagnostic log lines to stderr at two levels, with an optional capture for tests.
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {
LogCapture* g_capture = nullptr;
bool g_verbose = false;
} // namespace

void detail::writeLogLine(bool warning, const char* format, va_list args)
{
    if (!warning && !g_verbose && g_capture == nullptr) {
        return; // a debug line nobody reads (touches and cuts log one each): not even formatted
    }
    char buffer[2048];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    std::string line(buffer);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    // Among the debug lines of a verbose log, a warning is marked so that it stands out (and can be found).
    if (warning && g_verbose) {
        std::fprintf(stderr, "warning: %s\n", line.c_str());
    } else if (warning || g_verbose) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (g_capture) {
        g_capture->m_lines.push_back(line);
        g_capture->m_isWarning.push_back(warning);
    }
}

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    detail::writeLogLine(false, format, args);
    va_end(args);
}

void logWarning(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    detail::writeLogLine(true, format, args);
    va_end(args);
}

void setLogVerbose(bool verbose) { g_verbose = verbose; }
bool isLogVerbose() { return g_verbose; }

LogCapture::LogCapture() : m_previous(g_capture)
{
    g_capture = this;
}

LogCapture::~LogCapture()
{
    g_capture = m_previous;
}

std::size_t LogCapture::countContaining(const std::string& text) const
{
    std::size_t n = 0;
    for (const auto& line : m_lines) {
        if (line.find(text) != std::string::npos) ++n;
    }
    return n;
}

std::vector<std::string> LogCapture::warnings() const
{
    std::vector<std::string> result;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_isWarning[i]) result.push_back(m_lines[i]);
    }
    return result;
}

std::size_t LogCapture::countWarningsContaining(const std::string& text) const
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_isWarning[i] && m_lines[i].find(text) != std::string::npos) ++n;
    }
    return n;
}

} // namespace engine
