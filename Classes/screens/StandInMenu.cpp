// Subject buttons of the stand-in screens.
#include "screens/StandInMenu.h"

#include "data/Utility.h"
#include "play/GameScene.h"
#include "screens/SubjectChoice.h"

#include "engine/director/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace {

// Puts the three subject buttons on a screen and starts play from them. A tap runs startSubject(),
// which selects the subject first, because the search for a level depends on the counts that
// selection fills in. An unknown subject leaves the current scene in place.
void startSubject(const std::string& subject)
{
    if (!selectSubject(subject)) {
        return;
    }
    // The first level not passed yet, or the last one when all are.
    int level = 1;
    // The last level is never asked about: the loop stops on it whether or not it is passed. With
    // levels 1 to 4 passed the result is 5.
    while (level < Utility::totalLevels && Utility::getLevelClearState(level)) {
        ++level;
    }
    // Levels above the normal count belong to group 2: with 20 normal levels, 20 gives 1 and 21
    // gives 2.
    Utility::theCurrentSubject = level > Utility::normalLevelCount ? 2 : 1;
    Utility::setDefaultLevel(level);
    engine::Director::getInstance()->replaceScene(GameScene::create());
}

} // namespace

void addSubjectButtons(engine::Node* screen)
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* background = engine::Sprite::create("mainMenuBG.png");
    background->setPosition(win.width / 2, win.height / 2);
    screen->addChild(background, -1);

    struct Button {
        const char* picture;
        const char* subject;
    };
    const Button buttons[] = {{"bioBtn.png", "bio"}, {"physicalBtn.png", "physical"}, {"psychBtn.png", "psych"}};
    engine::Menu* menu = engine::Menu::create();
    for (const Button& button : buttons) {
        // The handler keeps its own copy, since the loop variable is gone by the time of a tap.
        const std::string subject = button.subject;
        menu->addChild(engine::MenuItemSprite::createWithPressedLook(button.picture,
                                                                     [subject](engine::Ref*) { startSubject(subject); }));
    }
    menu->alignItemsVerticallyWithPadding(win.height * 0.03f);
    menu->setPosition(win.width / 2, win.height * 0.32f);
    screen->addChild(menu, 1);
}
