// Property lists of any bytes, XML or binary.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/Plist.h"

#include <cstddef>
#include <cstdint>

// Runs the same bytes through the dictionary and the array reader, ignoring the results, and
// empties the autorelease pool so objects do not pile up between runs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::LogCapture quiet;
    engine::plist::dictionaryFromData(data, size, "fuzz");
    engine::plist::arrayFromData(data, size, "fuzz");
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
