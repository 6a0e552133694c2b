// Shared pieces of the front-end screens.
#include "screens/ScreenParts.h"

#include "data/Utility.h"

#include "engine/director/Director.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace ScreenParts {

// Builds the sprites, buttons and switches that the screens place, flips the two sound settings in
// the profile, and clears a screen's content. The builders return pointers the caller does not
// own: a sprite made here is kept by its parent, while an item has to be put in a menu.
engine::Sprite* addPicture(engine::Node* parent, const std::string& picture, float x, float y, int zOrder)
{
    engine::Sprite* sprite = engine::Sprite::create(picture);
    sprite->setPosition(x, y);
    parent->addChild(sprite, zOrder);
    return sprite;
}

engine::Sprite* addBackdrop(engine::Node* parent, const std::string& picture, int zOrder)
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* sprite = addPicture(parent, picture, 0.5f * win.width, 0.5f * win.height, zOrder);
    const engine::Size size = sprite->getContentSize();
    // One missing dimension is enough to take the window's size for both.
    if (size.width <= 0 || size.height <= 0) {
        sprite->setContentSize(win);
    }
    return sprite;
}

engine::MenuItemSprite* button(const std::string& picture, int tag, const engine::MenuCallback& handler)
{
    engine::MenuItemSprite* item = engine::MenuItemSprite::createWithPressedLook(picture, handler);
    item->setTag(tag);
    return item;
}

engine::MenuItemToggle* toggle(const std::string& onPicture, const std::string& offPicture, int tag,
                               const engine::MenuCallback& handler)
{
    auto state = [](const std::string& picture) {
        // The normal and pressed looks need a sprite each, because a node can have only one
        // parent. The states have no handler of their own; the toggle carries it.
        return engine::MenuItemSprite::create(engine::Sprite::create(picture), engine::Sprite::create(picture),
                                              nullptr);
    };
    engine::MenuItemToggle* item = engine::MenuItemToggle::createWithCallback(handler, state(onPicture), state(offPicture));
    item->setTag(tag);
    return item;
}

void switchMusic()
{
    const bool on = !Utility::getBGMusicPlaying();
    Utility::setBGMusicPlaying(on);
    // The music is silenced by volume rather than stopped here, so switching it on again only
    // raises the volume.
    Utility::changeMusicVolume(on ? 1.0f : 0.0f);
}

void switchSounds()
{
    Utility::setShouldPlaySounds(!Utility::shouldPlaySounds());
}

void removeContent(engine::Node* screen)
{
    // The children must go first: frames their sprites still hold would count as used and stay in
    // the cache.
    screen->removeAllChildrenWithCleanup(true);
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
}

} // namespace ScreenParts
