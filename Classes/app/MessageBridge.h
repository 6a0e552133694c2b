// The message bridge to the platform side: named messages with string parameters go out as a JSON
// envelope; named callbacks, registered in groups, come back.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class Dictionary;
}

/// The other side of the bridge (the Java side on a phone, the desktop peer on a PC).
class BridgePeer {
public:
    virtual ~BridgePeer() = default;
    /// One outgoing envelope: {"calling_method_name": ..., "calling_method_params": {...}}.
    virtual void receiveFromGame(const std::string& json) = 0;
};

class MessageBridge {
public:
    using Handler = std::function<void(engine::Node* target, engine::Dictionary* params)>;

    /// Outgoing messages go to this peer (not owned); none means they are logged and dropped.
    static void setPeer(BridgePeer* peer);
    static BridgePeer* getPeer();

    /// Fire and forget; params may be null (the envelope then has no parameter object).
    static void sendMessage(const std::string& name, engine::Dictionary* params);
    /// The envelope text for a message (what sendMessage hands to the peer).
    static std::string envelope(const std::string& name, engine::Dictionary* params);

    /// Appends a registration; the target is retained until its group is removed.
    static void addSelector(const std::string& group, const std::string& name, engine::Node* target, Handler handler);
    /// Drops every registration of the group.
    static void removeSelectorsInGroup(const std::string& group);
    static std::size_t registrationCount();

    /// Incoming envelope from the peer; safe from any thread. The handler runs on the main thread, in the
    /// next frame, as an action on its target. Malformed or unknown calls are logged and dropped.
    static void handleIncoming(const std::string& json);
    /// Runs the calls that arrived since the last frame (the host's frame calls it on the main thread).
    static void dispatchPending();

    /// Forgets the peer, the registrations and the pending calls (tests).
    static void reset();

private:
    struct Registration {
        std::string group;
        std::string name;
        engine::RefPtr<engine::Node> target;
        Handler handler;
    };
    static void dispatchOne(const std::string& json);

    static std::vector<Registration> s_registrations;
    static BridgePeer* s_peer;
    static std::mutex s_pendingMutex;
    static std::vector<std::string> s_pending;
};
