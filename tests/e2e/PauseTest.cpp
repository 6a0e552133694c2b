// The pause overlay through real touches: one overlay however often pause is pressed, play resumes with a
// fresh ninja, the music switch, and the way home.
#include "GameHarness.h"

#include "data/Utility.h"
#include "play/Character.h"
#include "play/GameLayer.h"
#include "play/PauseLayer.h"
#include "screens/MainMenuScene.h"

#include "engine/director/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

namespace {

/// The centre of a button in design points.
engine::Vec2 centreOf(engine::Node* item) { return item->getParent()->convertToWorldSpace(item->getPosition()); }

// Presses and releases through the headless touch entry with a frame between the two, so the press
// is handled before its release arrives. The two frames after the release let the button's action
// and any change it causes take effect before the caller checks.
void tap(GameHarness& game, const engine::Vec2& at)
{
    game.headless().touchBegan(8, at);
    game.frame();
    game.headless().touchEnded(8, at);
    game.frames(2);
}

// Gives null when the bar or its menu is missing, so a caller has one pointer to check; the layer
// itself must exist.
engine::Node* pauseButton(GameLayer* layer)
{
    engine::Node* bar = layer->getChildByTag(Tags::kQuestionBar);
    engine::Node* menu = bar ? bar->getChildByTag(74546) : nullptr;
    return menu ? menu->getChildByTag(0) : nullptr;
}

/// The overlay's button with the tag, searched through its menus.
engine::Node* overlayButton(PauseLayer* overlay, int tag)
{
    for (engine::Node* child : overlay->getChildren()) {
        // The overlay may hold several menus, so a menu without the tag is passed over and the
        // search goes on. Only direct children of the overlay are looked at.
        if (dynamic_cast<engine::Menu*>(child)) {
            if (engine::Node* item = child->getChildByTag(tag)) {
                return item;
            }
        }
    }
    return nullptr;
}

} // namespace

TEST(Pause, PauseTwiceOpensOneOverlayAndPlayResumesWithAFreshNinja)
{
    GameHarness game;
    ASSERT_TRUE(game.startLevel("bio", 1));
    game.frames(30);
    GameLayer* layer = game.layer();
    engine::Node* pause = pauseButton(layer);
    ASSERT_NE(pause, nullptr);
    tap(game, centreOf(pause));
    tap(game, centreOf(pause));
    EXPECT_TRUE(Utility::isPauseScreenOn);
    int overlays = 0;
    // Overlays are counted by type because a lookup by tag gives one node at most and would hide a
    // second overlay.
    for (engine::Node* child : layer->getChildren()) {
        overlays += dynamic_cast<PauseLayer*>(child) != nullptr;
    }
    EXPECT_EQ(overlays, 1);

    // Move the figure away: the one built on resume stands on the ground line again.
    layer->getNinja()->getBodySprite()->setPosition(100, 400);
    auto* overlay = static_cast<PauseLayer*>(layer->getChildByTag(Tags::kPauseOverlay));
    engine::Node* play = overlayButton(overlay, PauseLayer::kPlay);
    ASSERT_NE(play, nullptr);
    tap(game, centreOf(play));
    EXPECT_FALSE(Utility::isPauseScreenOn);
    EXPECT_EQ(layer->getChildByTag(Tags::kPauseOverlay), nullptr);
    // The ninja is asked for again since resuming builds a new one; a pointer kept from before the
    // tap would mean the old figure.
    engine::Sprite* body = layer->getNinja()->getBodySprite();
    EXPECT_FLOAT_EQ(body->getPositionX(), 512.0f);
    EXPECT_FLOAT_EQ(body->getPositionY(), layer->getNinja()->getGroundY());
    EXPECT_EQ(layer->getNinja()->getPose(), Character::kPoseRest);
    EXPECT_NE(layer->getChildByTag(Tags::kThrowColumn), nullptr) << "the throw column is rebuilt";
}

TEST(Pause, TheMusicSwitchAndTheWayHome)
{
    GameHarness game;
    ASSERT_TRUE(game.startLevel("psych", 3));
    game.frames(10);
    GameLayer* layer = game.layer();
    tap(game, centreOf(pauseButton(layer)));
    auto* overlay = static_cast<PauseLayer*>(layer->getChildByTag(Tags::kPauseOverlay));
    ASSERT_NE(overlay, nullptr);
    // The cast gives null both for an absent button and for one that is no toggle, so one
    // assertion covers both.
    auto* music = dynamic_cast<engine::MenuItemToggle*>(overlayButton(overlay, PauseLayer::kMusic));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->getSelectedIndex(), 0u) << "music is on at every launch";
    tap(game, centreOf(music));
    EXPECT_FALSE(Utility::getBGMusicPlaying());
    EXPECT_EQ(music->getSelectedIndex(), 1u);

    // This tap replaces the running scene, so the layer and the overlay must not be used after it;
    // the checks read only the static flag and the director.
    tap(game, centreOf(overlayButton(overlay, PauseLayer::kHome)));
    EXPECT_FALSE(Utility::isPauseScreenOn);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
}
