// Reference-counted text.
#include "engine/base/String.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace engine {

// The creator's reference goes to the autorelease pool, so a caller that keeps the result past the
// next drain must retain it.
String* String::create(const std::string& text)
{
    String* string = new String(text);
    string->autorelease();
    return string;
}

String* String::createWithFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The measuring pass uses up its argument list, hence the copy. A negative result (format
    // error) leaves the text empty.
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (needed > 0) {
        // The extra byte takes the terminator: for "42" the buffer is 3 bytes, then cut to 2.
        text.resize(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<std::size_t>(needed));
    }
    va_end(args);
    return create(text);
}

int String::intValue() const
{
    return std::atoi(m_text.c_str());
}

float String::floatValue() const
{
    return static_cast<float>(std::atof(m_text.c_str()));
}

double String::doubleValue() const
{
    return std::atof(m_text.c_str());
}

// Ignores case for the two words; "0.5" is true, "no" parses as 0 and is false.
bool String::boolValue() const
{
    if (m_text.empty()) return false;
    const char* s = m_text.c_str();
    if (strcasecmp(s, "true") == 0 || strcasecmp(s, "yes") == 0) return true;
    return std::atof(s) != 0.0;
}

int String::compare(const char* other) const
{
    // Null compares like an empty text.
    return std::strcmp(m_text.c_str(), other ? other : "");
}

} // namespace engine
