// Plain level-group picker: the subject buttons.
#include "screens/SubjectSelectionScreen.h"

#include "screens/StandInMenu.h"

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
    addSubjectButtons(this);
    return true;
}
