// Shared pieces of the front-end screens.
#include "screens/ScreenParts.h"

#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace ScreenParts {

engine::Sprite* addPicture(engine::Node* parent, const std::string& picture, float x, float y, int zOrder)
{
    engine::Sprite* sprite = engine::Sprite::create(picture);
    sprite->setPosition(x, y);
    parent->addChild(sprite, zOrder);
    return sprite;
}

engine::MenuItemSprite* button(const std::string& picture, int tag, const engine::MenuCallback& handler)
{
    engine::MenuItemSprite* item = engine::MenuItemSprite::createWithPressedLook(picture, handler);
    item->setTag(tag);
    return item;
}

void removeContent(engine::Node* screen)
{
    screen->removeAllChildrenWithCleanup(true);
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
}

} // namespace ScreenParts
