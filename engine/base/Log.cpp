// Diagnostic log lines to stderr, with an optional capture for tests.
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {
LogCapture* g_capture = nullptr;
}

void log(const char* format, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string line(buffer);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    std::fprintf(stderr, "%s\n", line.c_str());
    if (g_capture) g_capture->m_lines.push_back(line);
}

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

} // namespace engine
