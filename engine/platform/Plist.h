// Property-list reading (XML and binary) into the engine's Dictionary, Array and String objects.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

class Array;
class Dictionary;

/// Strings stay strings; integers and reals become their text (so intValue/floatValue work); booleans become
/// "true"/"false"; dates and data become their text; dictionaries and arrays nest. Results are autoreleased.
namespace plist {

/// The root dictionary of the file found through FileUtils; null with one log line naming the file when it is
/// missing, malformed or not a dictionary.
Dictionary* dictionaryFromFile(const std::string& name);
/// As dictionaryFromFile for a file whose root is an array.
Array* arrayFromFile(const std::string& name);
/// The root dictionary of an in-memory plist; `origin` names it in the log line.
Dictionary* dictionaryFromData(const void* data, std::size_t size, const std::string& origin = "<memory>");
Array* arrayFromData(const void* data, std::size_t size, const std::string& origin = "<memory>");

} // namespace plist
} // namespace engine
