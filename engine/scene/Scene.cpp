// Screen root node.
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"

namespace engine {

Scene* Scene::create()
{
    Scene* scene = new Scene();
    if (!scene->init()) {
        // The scene is not autoreleased yet, so deleting it directly leaves no pool entry pointing
        // at freed memory.
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init()
{
    if (!Node::init()) return false;
    // The size is read once, during init, so the Director needs its window size set before a scene
    // is created.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
