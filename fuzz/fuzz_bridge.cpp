// Calls arriving from the platform side: any text, delivered to a registered handler or dropped.
#include "app/MessageBridge.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = [] {
        // No target node: the handler runs at once, so every parameter reaches it in this call.
        MessageBridge::addSelector("fuzz", "backClicListener", nullptr,
                                   [](engine::Node*, engine::Dictionary* params) { (void)params->count(); });
        return true;
    }();
    (void)registered;
    MessageBridge::handleIncoming(std::string(reinterpret_cast<const char*>(data), size));
    MessageBridge::dispatchPending();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
