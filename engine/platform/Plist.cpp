// Property lists (XML or binary, through libplist) turned into Dictionary, Array and String objects.
#include "engine/platform/Plist.h"

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/platform/FileUtils.h"

#include <plist/plist.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace engine::plist {

namespace {

// Deeper nesting than any real content: refuse it rather than recurse off the stack.
constexpr int kMaxDepth = 64;

/// A value that was not a string in the file, kept as its text (so text readers go on working) with its kind.
class TypedText : public String {
public:
    static TypedText* create(const std::string& text, const char* kind)
    {
        auto* value = new TypedText(text, kind);
        value->autorelease();
        return value;
    }
    const char* kind() const { return m_kind; }

private:
    TypedText(const std::string& text, const char* kind) : String(text), m_kind(kind) {}
    // Only the pointer is stored, so kind must outlive the object; the callers here pass string
    // literals.
    const char* m_kind;
};

std::string realText(double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Declared ahead because the container converters and convert() call each other.
Ref* convert(plist_t node, int depth);

// A null result means failure, not an empty dictionary. It travels up through each enclosing
// container, so one refused value rejects the whole document.
Dictionary* convertDictionary(plist_t node, int depth)
{
    Dictionary* dictionary = Dictionary::create();
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(node, &it);
    if (!it) return dictionary;
    while (true) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, it, &key, &value);
        // libplist signals the end of the iteration with a null key.
        if (!key) break;
        Ref* converted = value ? convert(value, depth + 1) : nullptr;
        if (converted) dictionary->setObject(converted, key);
        // The key is a copy the caller must free, on the failure path too; the value still belongs
        // to the tree and must not be freed.
        std::free(key);
        if (!converted && value) {
            std::free(it);
            return nullptr;
        }
    }
    std::free(it);
    return dictionary;
}

// Fails as a whole like convertDictionary(): dropping a single bad item would shift the indices of
// those after it.
Array* convertArray(plist_t node, int depth)
{
    Array* array = Array::create();
    uint32_t size = plist_array_get_size(node);
    for (uint32_t i = 0; i < size; ++i) {
        Ref* converted = convert(plist_array_get_item(node, i), depth + 1);
        if (!converted) return nullptr;
        array->addObject(converted);
    }
    return array;
}

Ref* convert(plist_t node, int depth)
{
    // The root is depth 0, so a value at depth 64 is still converted and one at depth 65 is
    // refused. Scalars count as a level too.
    if (!node || depth > kMaxDepth) return nullptr;
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: return convertDictionary(node, depth);
    case PLIST_ARRAY: return convertArray(node, depth);
    case PLIST_STRING:
    case PLIST_KEY: {
        uint64_t length = 0;
        // This pointer is borrowed from the node, so it is not freed. Passing the length keeps
        // zero bytes inside the text.
        const char* text = plist_get_string_ptr(node, &length);
        return String::create(text ? std::string(text, static_cast<std::size_t>(length)) : std::string());
    }
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return TypedText::create(value ? "true" : "false", "boolean");
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // Negative integers come back two's-complement encoded in the unsigned value.
        return TypedText::create(std::to_string(static_cast<int64_t>(value)), "integer");
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return TypedText::create(realText(value), "real");
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Only the whole seconds, as libplist counts them, are kept; the microseconds are dropped.
        return TypedText::create(std::to_string(sec), "date");
    }
    case PLIST_DATA: {
        char* data = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &data, &length);
        std::string bytes = data ? std::string(data, static_cast<std::size_t>(length)) : std::string();
        // Unlike the string pointer above, this buffer is a copy owned by the caller. The String
        // receives the raw bytes, not base64 text.
        std::free(data);
        return TypedText::create(bytes, "data");
    }
    // Other node kinds become an empty string, because null would make the whole document fail.
    default: return String::create("");
    }
}

plist_t parse(const void* data, std::size_t size)
{
    // libplist takes a 32-bit length; without the limit, a size of 4294967297 would be cut to 1 by
    // the cast below.
    if (!data || size == 0 || size > std::numeric_limits<uint32_t>::max()) return nullptr;
    plist_t root = nullptr;
    plist_from_memory(static_cast<const char*>(data), static_cast<uint32_t>(size), &root);
    return root;
}

// T and wanted must agree (Dictionary with PLIST_DICT, Array with PLIST_ARRAY): the static_cast
// below relies on the node type check alone.
template <typename T>
T* rootFromData(const void* data, std::size_t size, const std::string& origin, plist_type wanted, const char* kind)
{
    plist_t root = parse(data, size);
    if (!root) {
        logWarning("Plist: %s is not a valid property list", origin.c_str());
        return nullptr;
    }
    T* result = nullptr;
    if (plist_get_node_type(root) != wanted) {
        logWarning("Plist: %s does not hold %s at its root", origin.c_str(), kind);
    } else {
        result = static_cast<T*>(convert(root, 0));
        if (!result) logWarning("Plist: %s nests too deeply", origin.c_str());
    }
    // The converted objects hold their own copies of the text, so the tree can go before the
    // result is returned.
    plist_free(root);
    return result;
}

template <typename T>
T* rootFromFile(const std::string& name, plist_type wanted, const char* kind)
{
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) {
        logWarning("Plist: file not found: %s", name.c_str());
        return nullptr;
    }
    std::vector<unsigned char> data = FileUtils::getInstance()->getFileData(path);
    // Covers a failed read as well, since getFileData() returns no bytes in both cases.
    if (data.empty()) {
        logWarning("Plist: %s is empty", path.c_str());
        return nullptr;
    }
    return rootFromData<T>(data.data(), data.size(), path, wanted, kind);
}

} // namespace

const char* typeOf(const Ref* value)
{
    // Tested before String because TypedText derives from it; the other way round an integer would
    // be reported as "string". A null value fails each cast and gives "".
    if (const auto* typed = dynamic_cast<const TypedText*>(value)) return typed->kind();
    if (dynamic_cast<const String*>(value)) return "string";
    if (dynamic_cast<const Dictionary*>(value)) return "dictionary";
    if (dynamic_cast<const Array*>(value)) return "array";
    return "";
}

Dictionary* dictionaryFromFile(const std::string& name)
{
    return rootFromFile<Dictionary>(name, PLIST_DICT, "a dictionary");
}

Array* arrayFromFile(const std::string& name)
{
    return rootFromFile<Array>(name, PLIST_ARRAY, "an array");
}

// The buffer is needed only during the call. origin is used just to name the source in warnings,
// so it need not be a path.
Dictionary* dictionaryFromData(const void* data, std::size_t size, const std::string& origin)
{
    return rootFromData<Dictionary>(data, size, origin, PLIST_DICT, "a dictionary");
}

Array* arrayFromData(const void* data, std::size_t size, const std::string& origin)
{
    return rootFromData<Array>(data, size, origin, PLIST_ARRAY, "an array");
}

} // namespace engine::plist
