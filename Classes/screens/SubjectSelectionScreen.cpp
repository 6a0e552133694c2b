// Plain level-group picker scene.
#include "screens/SubjectSelectionScreen.h"

#include "engine/scene/LayerColor.h"

SubjectSelectionScreen* SubjectSelectionScreen::create()
{
    auto* scene = new SubjectSelectionScreen();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool SubjectSelectionScreen::init()
{
    if (!engine::Scene::init()) {
        return false;
    }
    addChild(engine::LayerColor::create(engine::Color4B(20, 30, 24, 255)), -1);
    return true;
}
