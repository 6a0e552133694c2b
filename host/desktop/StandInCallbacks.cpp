// Stand-in application for builds without the game library: a coloured screen with the title.

#include "HostCallbacks.h"

#include "engine/director/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

// Builds a set of callbacks that drive the engine's Director directly. The start callback sets the
// frame and design sizes, then runs a single scene made of a coloured layer and a title. After
// that, frames, touches, the wheel and the back key are passed on unchanged through the director
// pointer captured here, so shutdown, which resets the Director, has to be the last call.
HostCallbacks makeHostCallbacks(const HostOptions&)
{
    HostCallbacks callbacks;
    engine::Director* director = engine::Director::getInstance();
    callbacks.attachWindow = [](void*) {};
    callbacks.prepare = [](int, int) {};
    callbacks.start = [director](int width, int height) {
        director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        director->setDesignResolutionSize(1024, 768);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(engine::Color4B(40, 90, 140, 255)));
        // A title that cannot be created is left out and the coloured layer shows alone. Its
        // position is the middle of the 1024 by 768 design.
        if (engine::LabelTTF* title = engine::LabelTTF::create("Slice Quiz", "Arial", 64)) {
            title->setPosition(512, 384);
            scene->addChild(title);
        }
        director->runWithScene(scene);
        return true;
    };
    callbacks.frame = [director](float dt) { director->mainLoop(dt); };
    callbacks.touchBegan = [director](int id, float x, float y) { director->touchesBegan(id, x, y); };
    callbacks.touchMoved = [director](int id, float x, float y) { director->touchesMoved(id, x, y); };
    callbacks.touchEnded = [director](int id, float x, float y) { director->touchesEnded(id, x, y); };
    callbacks.touchCancelled = [director](int id, float x, float y) { director->touchesCancelled(id, x, y); };
    callbacks.mouseWheel = [director](float x, float y, float notches) { director->mouseWheel(x, y, notches); };
    callbacks.backKey = [director]() { director->backKeyClicked(); };
    callbacks.confirmKey = []() {};
    callbacks.enterBackground = [director]() { director->stopAnimation(); };
    callbacks.enterForeground = [director]() { director->startAnimation(); };
    callbacks.wantsQuit = [director]() { return director->isEnded(); };
    // Never busy, so a script or monkey gets its turn from the first frame.
    callbacks.busy = []() { return false; };
    callbacks.shutdown = []() { engine::Director::reset(); };
    return callbacks;
}
