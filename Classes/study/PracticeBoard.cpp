// Practice board: the round's tally from the study round, the next due day from the schedule.
#include "study/PracticeBoard.h"

#include "data/Utility.h"
#include "screens/LevelSelectionScreen.h"
#include "screens/MainMenuScene.h"
#include "screens/ScreenParts.h"
#include "study/MistakesLayer.h"
#include "study/Practice.h"
#include "study/StudyClock.h"
#include "study/StudyContent.h"
#include "study/StudyRound.h"
#include "study/StudySchedule.h"

#include "engine/director/Director.h"
#include "engine/render/TextAlignment.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cstdio>
#include <string>

// Builds the scene that follows a practice round and routes its buttons by tag through one
// handler. init() does all the drawing once, from the last study round and from the schedule as it
// stands at that moment, so the due state shown does not change while the board is up. That state
// picks both the text line and the buttons of the row. A button either replaces the scene or lays
// the mistakes list over it, and onExit() takes the contents down. create() gives null when init()
// fails.
PracticeBoard* PracticeBoard::create()
{
    auto* board = new PracticeBoard();
    if (!board->init()) {
        delete board;
        return nullptr;
    }
    board->autorelease();
    return board;
}

bool PracticeBoard::init()
{
    if (!engine::Scene::init()) {
        return false;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float s = Utility::getScale();
    // The lambda holds a bare pointer to the board, so no button may outlive it; the buttons hang
    // below this scene and are removed in onExit().
    auto handler = [this](engine::Ref* sender) { menuCallBack(sender); };

    char arena[32];
    std::snprintf(arena, sizeof arena, "bg_%d.jpg", Utility::getBg());
    ScreenParts::addPicture(this, arena, win.width / 2, win.height / 2, -1);
    // The scene tree holds the picture and the labels. The members are plain pointers, not to be
    // used once onExit() has removed the children.
    m_board = ScreenParts::addPicture(this, "PracticeBoard.png", win.width / 2, win.height / 2, 0);
    const engine::Size B = m_board->getContentSize();

    const StudyRound* round = StudyRound::last();
    // The round that ended last may be an ordinary level, or there may be none. Both show 0 / 0
    // and take the schedule of the current subject.
    const bool practised = round != nullptr && round->isPractice();
    const int right = practised ? round->rightCount() : 0;
    const int total = practised ? static_cast<int>(round->entries().size()) : 0;
    const std::string subject = practised ? round->subject() : StudyContent::currentSubject();

    m_scoreLabel = engine::LabelBMFont::create("RIGHT: " + std::to_string(right) + " / " + std::to_string(total),
                                               "MontserratFont.fnt");
    m_scoreLabel->setColor(engine::Color3B(170, 106, 0));
    m_scoreLabel->setScale(1.6f * s);
    m_scoreLabel->setPosition(0.5f * B.width, 0.68f * B.height);
    m_board->addChild(m_scoreLabel, 1);

    const StudySchedule schedule = StudySchedule::forSubject(subject);
    const int today = StudyClock::today();
    const std::optional<int> next = schedule.nextDue();
    // Overdue days count as due too: with next = 100 and today = 103 this is true. An empty queue
    // stops at the first test, so the optional is not read.
    m_moreDue = next && *next <= today;
    std::string when;
    if (!next) {
        when = "Nothing is waiting for practice.";
    } else if (m_moreDue) {
        when = std::to_string(schedule.dueCount(today)) + " more questions are due now.";
    } else {
        when = "Next questions due: " + StudyClock::formatDate(*next);
    }
    // The wrapping width is divided by the label's scale because the scale is applied afterwards:
    // on a board 1000 wide with s = 1, 950 font units are shown as 760.
    m_nextDueLabel = engine::LabelBMFont::create(when, "MontserratFont.fnt", 0.76f * B.width / (0.8f * s),
                                                 engine::TextAlignment::Center);
    m_nextDueLabel->setColor(engine::Color3B(70, 37, 1));
    m_nextDueLabel->setScale(0.8f * s);
    m_nextDueLabel->setPosition(0.5f * B.width, 0.4f * B.height);
    m_board->addChild(m_nextDueLabel, 1);

    // The row of the result board's buttons: again (while questions are due) and the level groups.
    engine::MenuItemSprite* again = ScreenParts::button("Refresh.png", kAgain, handler);
    engine::MenuItemSprite* levels = ScreenParts::button("Menu.png", kLevels, handler);
    // The again button is built even when it is left out here, since its width also sets the
    // spacing of the row.
    engine::Menu* row = m_moreDue ? engine::Menu::create(again, levels) : engine::Menu::create(levels);
    row->alignItemsHorizontallyWithPadding(0.5f * again->getContentSize().width);
    // The row is a child of the scene, not of the board, so the board's position is added in. For
    // a board 500 high centred at y = 400 this gives 400 - 250 + 100 = 250, a fifth of the height
    // above its lower edge.
    row->setPosition(m_board->getPositionX(), m_board->getPositionY() - 0.5f * B.height + 0.2f * B.height);
    addChild(row, 1);

    engine::MenuItemSprite* close = ScreenParts::button("closeButton.png", kClose, handler);
    engine::Menu* closeMenu = engine::Menu::create(close);
    closeMenu->setPosition(m_board->getPositionX() + 0.5f * B.width - 1.5f * close->getContentSize().width,
                           m_board->getPositionY() + 0.5f * B.height - 1.2f * close->getContentSize().height);
    addChild(closeMenu, 1);

    MistakesLayer::addBoardButton(this, m_board, kMistakes, handler);
    return true;
}

// The children go first, so that frames held only by their sprites count as unused in the next
// call. Nothing rebuilds them, so a board that has exited cannot be shown again; create a new one.
void PracticeBoard::onExit()
{
    removeAllChildrenWithCleanup(true);
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::Scene::onExit();
}

void PracticeBoard::menuCallBack(engine::Ref* sender)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    switch (node->getTag()) {
    case kClose:
        director->replaceScene(MainMenuScene::create());
        break;
    case kAgain:
        // start() replaces the scene itself; when it returns false, this board stays up.
        Practice::start(StudyContent::currentSubject());
        break;
    case kLevels:
        director->replaceScene(LevelSelectionScreen::create(Utility::theCurrentSubject == 2 ? 2 : 1));
        break;
    case kMistakes: {
        const StudyRound* round = StudyRound::last();
        // A round that is not practice is passed as null, so the list shows its line for nothing
        // recorded instead of another level's mistakes.
        MistakesLayer::open(this, round != nullptr && round->isPractice() ? round : nullptr);
        break;
    }
    default:
        break;
    }
}
