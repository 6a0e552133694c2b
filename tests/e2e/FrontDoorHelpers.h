// Shared steps of the front-door tests: starting a screen by name, a peer that records the bridge's messages,
// dragging the terms to their end, and reading the front-end screens' state.
#pragma once

#include "GameHarness.h"

#include "armory/ArmorySelection.h"

#include "app/AppEntry.h"
#include "app/MessageBridge.h"
#include "app/ScreenDirectory.h"
#include "screens/LicenceAgreement.h"
#include "screens/SelvaneSelectionScreen.h"

#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/scene/ScrollView.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace front_door {

/// Starts a screen by its class name, as --screen does, and runs two frames.
inline void startScreen(GameHarness& game, const std::string& name, int mode = 0)
{
    ScreenRequest request;
    request.name = name;
    request.mode = mode;
    std::string error;
    ASSERT_TRUE(AppEntry::startScreen(request, error)) << error;
    game.frames(2);
}

/// The other side of the bridge, recording what the game sends.
class RecordingPeer : public BridgePeer {
public:
    RecordingPeer() { MessageBridge::setPeer(this); }
    ~RecordingPeer() override
    {
        if (MessageBridge::getPeer() == this) {
            MessageBridge::setPeer(nullptr);
        }
    }
    void receiveFromGame(const std::string& json) override { messages.push_back(nlohmann::json::parse(json)); }
    std::vector<nlohmann::json> named(const std::string& name) const
    {
        std::vector<nlohmann::json> found;
        for (const auto& m : messages) {
            if (m["calling_method_name"] == name) {
                found.push_back(m);
            }
        }
        return found;
    }
    std::vector<nlohmann::json> messages;
};

/// Drags the terms up through their view until their end shows, and lets the view come to rest.
inline void dragTermsToTheEnd(GameHarness& game, LicenceAgreement* terms)
{
    const engine::Rect view = terms->getScrollView()->getViewRect();
    const engine::Vec2 from(view.getMidX(), view.getMinY() + 0.1f * view.size.height);
    const engine::Vec2 to(view.getMidX(), view.getMaxY() - 0.1f * view.size.height);
    for (int i = 0; i < 12; ++i) {
        game.headless().swipe(from, to, 10);
    }
    game.frames(120);
}

/// True once a chosen arena has led on to the armory hub, entered from the front end.
inline bool leftTheArena()
{
    auto* hub = GameHarness::running<ArmorySelection>();
    return hub != nullptr && hub->getMode() == 1;
}

/// From the armory hub on to the subject-database screen: its play-now button.
inline void onToTheSubjects(GameHarness& game)
{
    game.tapTag(ArmorySelection::kPlayNow);
}

/// True while a transition runs, with the scene it leads to.
inline engine::Node* fadingTo()
{
    auto* transition = dynamic_cast<engine::TransitionScene*>(GameHarness::runningScene());
    return transition != nullptr ? transition->getInScene() : nullptr;
}

} // namespace front_door
