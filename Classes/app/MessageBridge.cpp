// Message bridge: JSON envelopes both ways, callback groups, main-thread delivery.
#include "app/MessageBridge.h"

#include "engine/actions/CallFunc.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"

#include <nlohmann/json.hpp>

// Carries named messages as JSON text between the game and one peer. Outgoing messages go straight
// to the peer on the caller's thread, while incoming text waits in a queue until dispatchPending
// drains it and dispatchOne checks each envelope and finds its handler. The mutex guards that
// queue alone; the peer and the registrations are used without it, so calls that touch them belong
// on the thread that runs dispatchPending.
std::vector<MessageBridge::Registration> MessageBridge::s_registrations;
BridgePeer* MessageBridge::s_peer = nullptr;
std::mutex MessageBridge::s_pendingMutex;
std::vector<std::string> MessageBridge::s_pending;

namespace {
const char* const kNameKey = "calling_method_name";
const char* const kParamsKey = "calling_method_params";
} // namespace

void MessageBridge::setPeer(BridgePeer* peer) { s_peer = peer; }
BridgePeer* MessageBridge::getPeer() { return s_peer; }

std::string MessageBridge::envelope(const std::string& name, engine::Dictionary* params)
{
    nlohmann::json message;
    message[kNameKey] = name;
    if (params) {
        nlohmann::json values = nlohmann::json::object();
        for (const std::string& key : params->keys()) {
            auto* text = dynamic_cast<engine::String*>(params->objectForKey(key));
            // A value that is not an engine::String goes out as empty text, so the receiver still
            // sees its key.
            values[key] = text ? text->getString() : std::string();
        }
        message[kParamsKey] = values;
    }
    // dump throws on text that is not valid UTF-8, so names and values must be UTF-8.
    return message.dump();
}

void MessageBridge::sendMessage(const std::string& name, engine::Dictionary* params)
{
    const std::string json = envelope(name, params);
    if (!s_peer) {
        engine::logWarning("bridge: no peer for %s", json.c_str());
        return;
    }
    s_peer->receiveFromGame(json);
}

void MessageBridge::addSelector(const std::string& group, const std::string& name, engine::Node* target,
                                Handler handler)
{
    // Order matters: dispatchOne stops at the first registration with a matching name, so a later
    // duplicate stays silent until the earlier one's group is removed.
    s_registrations.push_back(Registration{group, name, target, std::move(handler)});
}

void MessageBridge::removeSelectorsInGroup(const std::string& group)
{
    std::erase_if(s_registrations, [&](const Registration& r) { return r.group == group; });
}

std::size_t MessageBridge::registrationCount() { return s_registrations.size(); }

void MessageBridge::handleIncoming(const std::string& json)
{
    std::lock_guard<std::mutex> lock(s_pendingMutex);
    s_pending.push_back(json);
}

void MessageBridge::dispatchPending()
{
    std::vector<std::string> calls;
    {
        std::lock_guard<std::mutex> lock(s_pendingMutex);
        // The swap empties the queue and ends the locked part before any handler runs. A handler
        // can therefore cause another handleIncoming without deadlock, and that call waits for the
        // next dispatchPending.
        calls.swap(s_pending);
    }
    for (const std::string& json : calls) {
        dispatchOne(json);
    }
}

void MessageBridge::dispatchOne(const std::string& json)
{
    // The JSON parser stops at a NUL as at the end of the text: whatever follows one would go unchecked.
    const bool hasNul = json.find('\0') != std::string::npos;
    // With exceptions turned off, bad text parses to a discarded value. Text with a NUL is given
    // the same value, so the one check below rejects both.
    const nlohmann::json message = hasNul ? nlohmann::json(nlohmann::json::value_t::discarded)
                                          : nlohmann::json::parse(json, nullptr, false);
    if (message.is_discarded() || !message.is_object()) {
        engine::logWarning("bridge: dropped a call that is not a JSON object: %.200s", json.c_str());
        return;
    }
    const auto name = message.find(kNameKey);
    if (name == message.end() || !name->is_string()) {
        engine::logWarning("bridge: dropped a call without a name: %.200s", json.c_str());
        return;
    }
    engine::Dictionary* params = engine::Dictionary::create();
    // Missing or null parameters are accepted and leave the dictionary empty, so a handler gets a
    // dictionary either way.
    const auto values = message.find(kParamsKey);
    if (values != message.end() && !values->is_null()) {
        if (!values->is_object()) {
            engine::logWarning("bridge: dropped %s: its parameters are not an object", name->get<std::string>().c_str());
            return;
        }
        for (const auto& [key, value] : values->items()) {
            if (!value.is_string()) {
                engine::logWarning("bridge: dropped %s: parameter %s is not a string", name->get<std::string>().c_str(),
                            key.c_str());
                // One bad parameter drops the whole call; no handler has seen the earlier ones
                // yet.
                return;
            }
            params->setObject(engine::String::create(value.get<std::string>()), key);
        }
    }
    for (const Registration& registration : s_registrations) {
        if (registration.name != name->get<std::string>()) {
            continue;
        }
        // The handler may remove its own group: keep what it needs alive for the action.
        engine::RefPtr<engine::Node> target = registration.target;
        engine::RefPtr<engine::Dictionary> retainedParams = params;
        // A copy, because removing the group destroys the registration this reference points to.
        Handler handler = registration.handler;
        if (target) {
            target->runAction(engine::CallFunc::create([target, retainedParams, handler] {
                handler(target.get(), retainedParams.get());
            }));
        } else {
            // Without a target there is no node to run an action, so the handler runs at once,
            // inside dispatchPending.
            handler(nullptr, params);
        }
        // Leaving here also keeps the loop from stepping through a vector the handler may have
        // changed.
        return;
    }
    engine::logWarning("bridge: no callback registered for %s", name->get<std::string>().c_str());
}

void MessageBridge::reset()
{
    s_registrations.clear();
    s_peer = nullptr;
    // Another thread may still be queueing a call, so this part of the reset needs the lock.
    std::lock_guard<std::mutex> lock(s_pendingMutex);
    s_pending.clear();
}
