// The level-group screen.
#include "screens/SubjectSelectionScreen.h"

#include "data/Utility.h"
#include "screens/LevelSelectionScreen.h"
#include "screens/ScreenParts.h"
#include "screens/SelvaneSelectionScreen.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"

// Offers the two level groups of the subject held in Utility and leads on to the levels of the one
// tapped. The subject must be chosen before create(), because init() refreshes the level counts
// and picks the button pictures from it. Each button calls menuCallBack(), which chooses the next
// scene by tag. onExit() takes the content away and nothing rebuilds it, so each visit needs a new
// screen.
SubjectSelectionScreen* SubjectSelectionScreen::create()
{
    auto* screen = new SubjectSelectionScreen();
    // The object is not in the autorelease pool yet, so a failure is cleaned up with delete.
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

SubjectSelectionScreen::~SubjectSelectionScreen() = default;

bool SubjectSelectionScreen::init()
{
    if (!engine::Scene::init()) {
        return false;
    }
    Utility::theLevelStructure();
    // The total is a plain sum of the two counts, so it has to follow the call that refreshes
    // them: 20 normal and 5 bonus levels make 25.
    Utility::totalLevels = Utility::normalLevelCount + Utility::bonusLevelCount;
    engine::log("level structure %d %d", Utility::normalLevelCount, Utility::bonusLevelCount);

    m_winSize = engine::Director::getInstance()->getWinSize();
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    auto handler = [this](engine::Ref* sender) { menuCallBack(sender); };

    ScreenParts::addPicture(this, "levelSelectionBG.jpg", 0.5f * W, 0.5f * H, 0);

    engine::MenuItemSprite* back = ScreenParts::button("Back.png", kBack, handler);
    m_backMenu = engine::Menu::create(back);
    const engine::Size b = back->getContentSize();
    m_backMenu->setPosition(0.75f * b.width, H - 0.75f * b.height);
    addChild(m_backMenu, 10);

    // The pictures follow only whether the subject is psychology.
    const bool psychology = Utility::currentGameType == 1;
    // Only the picture depends on the subject; the tags stay the same, so menuCallBack() needs no
    // subject check.
    engine::MenuItemSprite* upper =
        ScreenParts::button(psychology ? "levelsBtn.png" : "physicsBtn.png", kUpperGroup, handler);
    engine::MenuItemSprite* lower =
        ScreenParts::button(psychology ? "bonusLevelsBtn.png" : "chemistryBtn.png", kLowerGroup, handler);
    m_groupMenu = engine::Menu::create(upper, lower);
    // The gap is half the upper button's height, so it grows with the picture.
    m_groupMenu->alignItemsVerticallyWithPadding(0.5f * upper->getContentSize().height);
    m_groupMenu->setPosition(0.5f * W, 0.5f * H);
    addChild(m_groupMenu, 3);
    return true;
}

void SubjectSelectionScreen::onEnter()
{
    engine::Scene::onEnter();
}

void SubjectSelectionScreen::onExit()
{
    ScreenParts::removeContent(this);
    engine::Scene::onExit();
}

void SubjectSelectionScreen::menuCallBack(engine::Ref* sender)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    switch (node->getTag()) {
    case kBack:
        director->replaceScene(SelvaneSelectionScreen::create());
        break;
    case kUpperGroup:
        // Both groups open the same screen; the argument, 1 for the upper and 2 for the lower,
        // tells them apart.
        director->replaceScene(LevelSelectionScreen::create(1));
        break;
    case kLowerGroup:
        director->replaceScene(LevelSelectionScreen::create(2));
        break;
    default:
        break;
    }
}
