// The subject-database screen.
#include "screens/SelvaneSelectionScreen.h"

#include "armory/ArmorySelection.h"
#include "data/Utility.h"
#include "screens/LevelSelectionScreen.h"
#include "screens/ScreenParts.h"
#include "screens/SubjectSelectionScreen.h"

#include "engine/director/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"

namespace {

/// The screen before this one: the armory hub, entered in its front-end mode.
engine::Node* armoryHub()
{
    return ArmorySelection::create(1);
}

} // namespace

// A failed init() deletes the object directly, because it has not been handed to the autorelease
// pool yet. On success the pool holds it, so the caller must put it on stage or retain it.
SelvaneSelectionScreen* SelvaneSelectionScreen::create()
{
    auto* screen = new SelvaneSelectionScreen();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

SelvaneSelectionScreen::~SelvaneSelectionScreen() = default;

bool SelvaneSelectionScreen::init()
{
    if (!engine::Scene::init()) {
        return false;
    }
    m_winSize = engine::Director::getInstance()->getWinSize();
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    auto handler = [this](engine::Ref* sender) { menuCallBack(sender); };

    ScreenParts::addPicture(this, "levelSelectionBG.jpg", 0.5f * W, 0.5f * H, 0);

    engine::MenuItemSprite* back = ScreenParts::button("Back.png", kBack, handler);
    m_backMenu = engine::Menu::create(back);
    const engine::Size b = back->getContentSize();
    // The menu stands three quarters of the button's size in from the left and top edges: an 80 by
    // 60 button on a 480 by 320 stage gives (60, 275).
    m_backMenu->setPosition(0.75f * b.width, H - 0.75f * b.height);
    addChild(m_backMenu, 10);

    // Made ahead of the other two, though it comes last in the menu, because its height sets the
    // spacing below.
    engine::MenuItemSprite* psychology = ScreenParts::button("psychBtn.png", kPsychology, handler);
    m_subjectMenu = engine::Menu::create(ScreenParts::button("bioBtn.png", kBiology, handler),
                                         ScreenParts::button("physicalBtn.png", kPhysical, handler), psychology);
    m_subjectMenu->alignItemsVerticallyWithPadding(0.5f * psychology->getContentSize().height);
    m_subjectMenu->setPosition(0.5f * W, 0.5f * H);
    addChild(m_subjectMenu, 3);
    return true;
}

void SelvaneSelectionScreen::onEnter()
{
    engine::Scene::onEnter();
}

void SelvaneSelectionScreen::onExit()
{
    // Nothing puts the children back on a later onEnter(), so every visit needs a newly created
    // screen.
    ScreenParts::removeContent(this);
    engine::Scene::onExit();
}

void SelvaneSelectionScreen::menuCallBack(engine::Ref* sender)
{
    // A null sender, or one that is not a node, has no tag to read and is ignored.
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    switch (node->getTag()) {
    case kBack:
        director->replaceScene(armoryHub());
        break;
    case kPsychology:
        // The code and database name are set before the next screen is created, since
        // SubjectSelectionScreen::init() already works from the chosen subject.
        Utility::currentGameType = 1;
        Utility::dbName = "db_psych.sqlite";
        director->replaceScene(SubjectSelectionScreen::create());
        break;
    case kBiology:
        Utility::currentGameType = 2;
        Utility::dbName = "db_bio.sqlite";
        // Biology has no group screen; it passes the same 1 that the upper button of that screen
        // passes.
        director->replaceScene(LevelSelectionScreen::create(1));
        break;
    case kPhysical:
        Utility::currentGameType = 3;
        Utility::dbName = "db_physical.sqlite";
        director->replaceScene(SubjectSelectionScreen::create());
        break;
    default:
        break;
    }
}
