// Shared steps of the armory tests: opening the hub and the browser, finding and tapping their buttons,
// dragging the item list, and reading which list item is tinted.
#pragma once

#include "GameHarness.h"

#include "app/AppEntry.h"
#include "app/ScreenDirectory.h"
#include "armory/ArmorySelection.h"
#include "armory/WeaponSelectionLayer.h"
#include "data/GameTypes.h"
#include "play/GameLayer.h"

#include "engine/base/Array.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace armorytest {

template <typename T>
T* running()
{
    return dynamic_cast<T*>(engine::Director::getInstance()->getRunningScene());
}

/// Starts at the screen as the tester's --screen does, and lets it come up.
inline engine::Node* openScreen(GameHarness& game, const char* name, int mode)
{
    ScreenRequest request;
    request.name = name;
    request.mode = mode;
    std::string error;
    if (!AppEntry::startScreen(request, error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    game.frames(2);
    return engine::Director::getInstance()->getRunningScene();
}

inline ArmorySelection* openHub(GameHarness& game, int mode)
{
    return dynamic_cast<ArmorySelection*>(openScreen(game, "ArmorySelection", mode));
}

inline WeaponSelectionLayer* openBrowser(GameHarness& game, int mode)
{
    return dynamic_cast<WeaponSelectionLayer*>(openScreen(game, "WeaponSelectionLayer", mode));
}

/// The first menu item with the tag under the node, searched depth first; null when there is none.
inline engine::Node* findItem(engine::Node* root, int tag)
{
    if (!root) return nullptr;
    for (engine::Node* child : root->getChildren()) {
        if (dynamic_cast<engine::MenuItem*>(child) && child->getTag() == tag) return child;
        if (engine::Node* found = findItem(child, tag)) return found;
    }
    return nullptr;
}

/// The centre of a node in design points.
inline engine::Vec2 centreOf(engine::Node* node)
{
    if (!node) {
        ADD_FAILURE() << "no such button";
        return engine::Vec2(-1000, -1000);
    }
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

/// A finger down and up at the point, then `after` frames more.
inline void tap(GameHarness& game, const engine::Vec2& at, int after = 2)
{
    game.headless().touchBegan(8, at);
    game.frame();
    game.headless().touchEnded(8, at);
    if (after > 0) game.frames(after);
}

/// Down at `from`, past the drag threshold with a first move of 10 points, then up the screen by `distance`
/// in moves of at most 20 points, then still for one frame: the finger stays down.
inline void dragHoldAndKeepDown(GameHarness& game, const engine::Vec2& from, float distance)
{
    engine::Vec2 at = from;
    game.headless().touchBegan(9, at);
    game.frame();
    at.y += 10;
    game.headless().touchMoved(9, at);
    game.frame();
    float left = distance;
    while (std::abs(left) > 0.0f) {
        const float step = std::abs(left) > 20.0f ? (left > 0 ? 20.0f : -20.0f) : left;
        at.y += step;
        left -= step;
        game.headless().touchMoved(9, at);
        game.frame();
    }
    game.headless().touchMoved(9, at);
    game.frame();
}

/// Lifts the finger of dragHoldAndKeepDown (dispatched by the next frame).
inline void release(GameHarness& game)
{
    game.headless().touchEnded(9, engine::Vec2(256, 400));
}

/// A slow drag that lets go without gliding, and the frames the list needs to come to rest.
inline void drag(GameHarness& game, const engine::Vec2& from, float distance)
{
    // One cell at a time: a stroke must stay inside the list's window.
    const float cell = engine::Director::getInstance()->getWinSize().height / 4.8f;
    float left = distance;
    while (std::abs(left) > 0.5f) {
        const float stroke = std::abs(left) > cell ? (left > 0 ? cell : -cell) : left;
        dragHoldAndKeepDown(game, from, stroke);
        release(game);
        game.frames(30);
        left -= stroke;
    }
}

/// Down, past the threshold, `moves` moves of `step` points up, and up at once: the list glides on.
inline void flick(GameHarness& game, const engine::Vec2& from, float step, int moves)
{
    engine::Vec2 at = from;
    game.headless().touchBegan(9, at);
    game.frame();
    at.y += 10;
    game.headless().touchMoved(9, at);
    game.frame();
    for (int i = 0; i < moves; ++i) {
        at.y += step;
        game.headless().touchMoved(9, at);
        game.frame();
    }
    game.headless().touchEnded(9, at);
    game.frame();
}

/// The page whose list item is tinted black while every other item is white; -1 otherwise.
inline int tintedPage(WeaponSelectionLayer* browser)
{
    int black = -1;
    engine::Array* items = browser->getItemSprites();
    for (std::size_t i = 0; i < items->count(); ++i) {
        const engine::Color3B c = static_cast<engine::Sprite*>(items->objectAtIndex(i))->getColor();
        if (c == engine::Color3B(0, 0, 0)) {
            if (black >= 0) return -1;
            black = static_cast<int>(i);
        } else if (!(c == engine::Color3B(255, 255, 255))) {
            return -1;
        }
    }
    return black;
}

inline bool showsFrame(engine::Sprite* sprite, const std::string& name)
{
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    return sprite && frame && sprite->isFrameDisplayed(frame);
}

inline engine::Node* pauseButton(GameLayer* layer)
{
    engine::Node* bar = layer ? layer->getChildByTag(Tags::kQuestionBar) : nullptr;
    engine::Node* menu = bar ? bar->getChildByTag(74546) : nullptr;
    return menu ? menu->getChildByTag(0) : nullptr;
}

inline std::string questionText(GameLayer* layer)
{
    engine::Node* bar = layer->getChildByTag(Tags::kQuestionBar);
    auto* label = bar ? dynamic_cast<engine::LabelBMFont*>(bar->getChildByTag(Tags::kQuestionLabel)) : nullptr;
    return label ? label->getString() : std::string();
}

/// A copy of the content (links to its files) without the files whose names start with `prefix`.
inline std::string assetsWithout(const std::string& where, const std::string& prefix)
{
    namespace fs = std::filesystem;
    const fs::path source(SLICEQUIZ_ASSETS_DIR);
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const fs::path target = fs::path(where) / fs::relative(entry.path(), source);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else if (entry.path().filename().string().rfind(prefix, 0) != 0) {
            fs::create_directories(target.parent_path());
            fs::create_symlink(fs::absolute(entry.path()), target);
        }
    }
    return where;
}

inline void useAssets(const std::string& root)
{
    engine::FileUtils::getInstance()->setResourceRoot(root);
}

} // namespace armorytest
