// Property-list reading (XML and binary) into the engine's Dictionary, Array and String objects.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

class Array;
class Dictionary;
class Ref;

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

/// What a value read by this reader was in the file: "string", "integer", "real", "boolean", "date", "data",
/// "dictionary" or "array" (a reader that wants text only can tell a number from a string); a String made
/// elsewhere counts as "string", any other object or null gives "".
const char* typeOf(const Ref* value);

} // namespace plist
} // namespace engine
