// Result board: the best score stored and the total submitted, then the board, the score and the buttons.
#include "play/GameOverScreen.h"

#include "BuildSettings.h"
#include "app/MessageBridge.h"
#include "data/Utility.h"
#include "play/GameScene.h"
#include "screens/MainMenuScene.h"
#include "screens/SubjectSelectionScreen.h"
#include "study/MistakesLayer.h"
#include "study/StudyContent.h"
#include "study/StudyRound.h"

#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/director/Director.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cstdio>

namespace {

// Stores the finished level's score, submits the total, draws the matching board and acts on its
// buttons. The score is saved before anything is drawn, so the total sent to the leaderboard is
// read after the save. The buttons share one handler, and menuCallBack picks the action by tag:
// another scene, a message through MessageBridge, or the mistakes layer. The level travels between
// scenes as the stored default level, not as an argument. The share buttons read
// Utility::scoreCount again when pressed, not the number drawn on the board.
void sendWithScore(const char* message, const char* key, int score)
{
    engine::Dictionary* params = engine::Dictionary::create();
    params->setObject(engine::String::createWithFormat("%d", score), key);
    MessageBridge::sendMessage(message, params);
}

} // namespace

// Names both boards because the caller asks before the result is known. The arena picture is left
// out; GameScene::picturesToLoad already names it for the level played before.
std::vector<std::string> GameOverScreen::picturesToLoad()
{
    return {"CongratulationsBoard.png", "GameOverBoard.png", "Refresh.png", "Menu.png", "nextButton.png",
            "closeButton.png", "facebook.png", "twitter.png", "pinterest.png", "MontserratFont.png"};
}

// Until autorelease is called nothing else holds the screen, so a failed set-up is deleted
// directly and the caller gets null.
GameOverScreen* GameOverScreen::create(bool won)
{
    auto* screen = new GameOverScreen();
    if (!screen->initWithWon(won)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

// Fails only when the base scene does, and in that case no score has been stored or submitted.
bool GameOverScreen::initWithWon(bool won)
{
    if (!engine::Scene::init()) {
        return false;
    }
    const int score = Utility::scoreCount;
    // Must come before getAllLevelBestScore below, or the submitted total would be read without
    // this result.
    Utility::setLevelBestScore(Utility::getDefaultLevel(), score);
    engine::Dictionary* submission = engine::Dictionary::create();
    submission->setObject(engine::String::create(BuildSettings::kLeaderboardId), "leaderBoardId");
    // The score is sent as text, in the same form sendWithScore uses.
    submission->setObject(engine::String::createWithFormat("%d", Utility::getAllLevelBestScore()), "score");
    MessageBridge::sendMessage("submitScore", submission);

    m_winSize = engine::Director::getInstance()->getWinSize();
    m_won = won;
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    const float s = Utility::getScale();
    auto handler = [this](engine::Ref* sender) { menuCallBack(sender); };

    char arena[32];
    // With a 32-bit number the longest name takes 19 characters with its terminator, so 32 is
    // enough.
    std::snprintf(arena, sizeof arena, "bg_%d.jpg", Utility::getBg());
    engine::Sprite* background = engine::Sprite::create(arena);
    background->setPosition(W / 2, H / 2);
    // Order -1 keeps the arena behind the board, which is added at the default order.
    addChild(background, -1);

    engine::Sprite* board = engine::Sprite::create(won ? "CongratulationsBoard.png" : "GameOverBoard.png");
    board->setPosition(W / 2, H / 2);
    addChild(board);
    const engine::Size B = board->getContentSize();

    const engine::Color3B gold(170, 106, 0);
    engine::LabelBMFont* title = engine::LabelBMFont::create("SCORE:", "MontserratFont.fnt");
    title->setColor(gold);
    title->setScale(1.6f * s);
    title->setPosition(0.3f * B.width, 0.68f * B.height);
    // Anchored at its right edge, while the number is anchored at its left, so extra digits grow
    // away from the title.
    title->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    board->addChild(title);
    m_scoreLabel = engine::LabelBMFont::create(engine::String::createWithFormat("%d", score)->getString(),
                                               "MontserratFont.fnt");
    m_scoreLabel->setColor(gold);
    m_scoreLabel->setScale(1.6f * s);
    m_scoreLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    // The title's x is its right edge. The gap is 0.13 of the title's content width without its
    // scale: a width of 200 starts the number 26 to the right.
    m_scoreLabel->setPosition(title->getPositionX() + 0.13f * title->getContentSize().width, title->getPositionY());
    board->addChild(m_scoreLabel);

    // Captures the locals by reference, so it may be used only inside this set-up. The tag is what
    // menuCallBack later switches on.
    auto button = [&](const char* picture, int tag) {
        engine::MenuItemSprite* item = engine::MenuItemSprite::createWithPressedLook(picture, handler);
        item->setTag(tag);
        return item;
    };
    engine::MenuItemSprite* retry = button("Refresh.png", kRetry);
    engine::Menu* row = engine::Menu::create(retry, button("Menu.png", kMenu), button("nextButton.png", kNext));
    row->alignItemsHorizontallyWithPadding(0.5f * retry->getContentSize().width);
    // The row is a child of the scene, so it is placed by the window's size and not the board's.
    row->setPosition(0.5f * W, 0.51f * H);
    addChild(row, 1);

    engine::MenuItemSprite* close = button("closeButton.png", kClose);
    engine::Menu* closeMenu = engine::Menu::create(close);
    // Starts at the board's top right corner and moves inwards. With the board centred at x 400
    // and 600 wide, and a button 40 wide, x is 400 + 300 - 60 = 640, which is 60 inside the edge
    // at 700.
    closeMenu->setPosition(board->getPositionX() + 0.5f * B.width - 1.5f * close->getContentSize().width,
                           board->getPositionY() + 0.5f * B.height - 1.2f * close->getContentSize().height);
    addChild(closeMenu, 1);

    engine::MenuItemSprite* facebook = button("facebook.png", kFacebook);
    engine::Menu* social = engine::Menu::create(facebook, button("twitter.png", kTwitter),
                                                button("pinterest.png", kPinterest));
    // This menu is a child of the board, so the position counts from the board's lower left
    // corner, unlike the two menus above.
    social->setPosition(0.5f * B.width - 0.25f * facebook->getContentSize().width, 0.234f * B.height);
    social->setScale(0.95f);
    social->alignItemsHorizontallyWithPadding(0.01f * B.width);
    board->addChild(social, 2);

    // The study tool's one button, on the board's lower edge, clear of every button above.
    MistakesLayer::addBoardButton(this, board, kMistakes, handler);
    return true;
}

void GameOverScreen::onEnter()
{
    engine::Scene::onEnter();
}

void GameOverScreen::onExit()
{
    // The children go first so that their sprites let go of their frames; otherwise the next call
    // would still find those frames in use. m_scoreLabel is a plain pointer and does not keep its
    // label alive past this point.
    removeAllChildrenWithCleanup(true);
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::Scene::onExit();
}

void GameOverScreen::menuCallBack(engine::Ref* sender)
{
    // A null sender or one that is not a node gives null here and is ignored.
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    switch (node->getTag()) {
    case kClose:
        director->replaceScene(MainMenuScene::create());
        break;
    case kRetry:
        // The stored default level is left as it is, so the same level is played again.
        director->replaceScene(GameScene::create());
        break;
    case kMenu:
        director->replaceScene(SubjectSelectionScreen::create());
        break;
    case kNext:
        // The last level has no next one; a failed level may still go on to the next.
        if (Utility::getDefaultLevel() != Utility::totalLevels) {
            // Raised before the new scene is created, because the scene reads the level from
            // storage: after level 4 it finds 5.
            Utility::setDefaultLevel(Utility::getDefaultLevel() + 1);
            director->replaceScene(GameScene::create());
        }
        break;
    case kFacebook:
        sendWithScore("postToFacebook", "CurrentScore", Utility::scoreCount);
        break;
    case kTwitter:
        sendWithScore("postToTwitter", "CurrentScore", Utility::scoreCount);
        break;
    case kMistakes: {
        // The round that just ended, when it is this board's level.
        const StudyRound* round = StudyRound::last();
        // The null test comes first, since the other tests read the round. A practice round,
        // another subject or another level is dropped: a last round of level 3 is not used on the
        // board of level 4.
        if (round != nullptr && (round->isPractice() || round->subject() != StudyContent::currentSubject() ||
                                 round->level() != Utility::getDefaultLevel())) {
            round = nullptr;
        }
        // The layer is opened either way; round is null when no matching one was found.
        MistakesLayer::open(this, round);
        break;
    }
    case kPinterest: {
        engine::Dictionary* params = engine::Dictionary::create();
        // Unlike the other two share buttons, this one sends an address and no score.
        params->setObject(engine::String::create(BuildSettings::kPinterestUrl), "theURL");
        MessageBridge::sendMessage("openThisURL", params);
        break;
    }
    default:
        break;
    }
}
