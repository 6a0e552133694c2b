// The plate texture: a picture with an answer text printed on it, rendered off-screen.
#include "data/Utility.h"

#include "engine/base/RefPtr.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextAlignment.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"

#include <map>
#include <string>

namespace {

/// The plate pictures made lately, by picture and text: a plate, its right or wrong picture, the revealed right
/// plate and the next level's same answers draw from here instead of rendering again.
std::map<std::string, engine::RefPtr<engine::Texture2D>>& plateTextures()
{
    static std::map<std::string, engine::RefPtr<engine::Texture2D>> textures;
    return textures;
}

/// Enough for a few questions' plates in their three looks.
constexpr std::size_t kKeptPlateTextures = 48;

std::string plateKey(const char* image, const char* text)
{
    return std::string(image ? image : "") + '\n' + (text ? text : "");
}

} // namespace

bool Utility::prepareSpriteRenderTex(const char* image, const char* text)
{
    if (plateTextures().count(plateKey(image, text)) != 0) {
        return false;
    }
    getSpriteRenderTex(image, text);
    return true;
}

void Utility::forgetSpriteRenderTex()
{
    plateTextures().clear();
}

engine::Texture2D* Utility::getSpriteRenderTex(const char* image, const char* text)
{
    const std::string key = plateKey(image, text);
    if (auto it = plateTextures().find(key); it != plateTextures().end()) {
        return it->second.get();
    }
    engine::Texture2D* texture = renderPlateTexture(image, text);
    if (texture != nullptr) {
        if (plateTextures().size() >= kKeptPlateTextures) {
            plateTextures().clear();
        }
        plateTextures().emplace(key, texture);
    }
    return texture;
}

engine::Texture2D* Utility::renderPlateTexture(const char* image, const char* text)
{
    engine::Sprite* sprite = engine::Sprite::create(image);
    const engine::Size size = sprite->getContentSize();
    const float w = size.width;
    const float h = size.height;

    engine::LabelTTF* label = engine::LabelTTF::create(text ? text : "", "Arial", 32, engine::Size(w * 1.2f, 0),
                                                       engine::TextAlignment::Center);
    label->retain();
    label->setColor(engine::Color3B(255, 255, 255));
    label->setTag(Tags::kPlateLabel);
    label->setPosition(w * 0.5f, h * 0.81f);
    label->setScale(getScale() * 1.5f);
    // Both flips: the render texture keeps a framebuffer's bottom-up rows and the plate polygon maps
    // v = 1 - y / width, so the text comes out upright on the plate.
    label->setFlipY(true);
    sprite->addChild(label);
    sprite->setFlipY(true);

    engine::RenderTexture* target = engine::RenderTexture::create(static_cast<int>(w), static_cast<int>(h));
    if (!target) {
        label->release();
        return nullptr;
    }
    sprite->setPosition(w / 2, h / 2);
    target->begin();
    target->visitNode(sprite);
    target->end();
    label->release();
    return target->getTexture();
}
