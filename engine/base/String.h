// Reference-counted text object that the game passes around and stores in arrays and dictionaries.
#pragma once

#include "engine/base/Ref.h"

#include <string>

namespace engine {

/// Immutable-by-convention text wrapped in a Ref.
class String : public Ref {
public:
    /// A copy of the text, autoreleased.
    static String* create(const std::string& text);
    /// printf-style formatting, autoreleased.
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    const char* getCString() const { return m_text.c_str(); }
    const std::string& getString() const { return m_text; }
    std::size_t length() const { return m_text.size(); }
    /// Leading integer of the text as atoi reads it; 0 when there is none.
    int intValue() const;
    float floatValue() const;
    double doubleValue() const;
    /// "true", "yes" and any non-zero number read as true.
    bool boolValue() const;
    bool isEqual(const String* other) const { return other && other->m_text == m_text; }
    /// strcmp-style comparison with a C string.
    int compare(const char* other) const;
    void setString(const std::string& text) { m_text = text; }

protected:
    explicit String(std::string text) : m_text(std::move(text)) {}

private:
    std::string m_text;
};

} // namespace engine
