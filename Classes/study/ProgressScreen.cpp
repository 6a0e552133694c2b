// Progress screen: the bars laid out in slots, one a level, over a grid of quarters.
#include "study/ProgressScreen.h"

#include "data/Utility.h"
#include "screens/LevelSelectionScreen.h"
#include "screens/ScreenParts.h"
#include "study/StudyClock.h"
#include "study/StudyContent.h"
#include "study/StudyRecord.h"
#include "study/StudySchedule.h"

#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/render/TextAlignment.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>
#include <map>
#include <string>

// Draws a fixed chart of the current subject's levels, with a best-score bar for each and an
// accuracy bar where answers are on record. initWithGroup() does the work in one pass: it gathers
// the figures into m_levels, then lays out the nodes and stores the bars and marks back into the
// same entries. Nothing is refreshed later, so new figures need a new screen. The group passed in
// does not select what is drawn; it is kept for the way back to level selection. The bars and the
// legend share these colours and so agree.
const engine::Color3B ProgressScreen::kBestColour(222, 160, 36);
const engine::Color3B ProgressScreen::kClearedColour(40, 150, 84);
const engine::Color3B ProgressScreen::kAccuracyColour(48, 98, 172);

namespace {

const engine::Color3B kBrown(70, 37, 1);

// Any code other than the two tested reads as Psychology, so a further subject needs a branch of
// its own here.
const char* subjectName(const std::string& subject)
{
    if (subject == "bio") {
        return "Biology";
    }
    return subject == "physical" ? "Physical sciences" : "Psychology";
}

// The size is set by scaling, which leaves getContentSize() unscaled; whoever lays out by the
// label's width must multiply by its scale, as the legend does.
engine::LabelBMFont* brownLabel(const std::string& text, float scale)
{
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, "MontserratFont.fnt");
    label->setColor(kBrown);
    label->setScale(scale);
    return label;
}

// The position is the lower left corner, so a bar placed on the chart's base line grows upwards
// with its height.
engine::LayerColor* rectangle(const engine::Color3B& colour, std::uint8_t alpha, float x, float y, float w, float h)
{
    engine::LayerColor* box = engine::LayerColor::create(engine::Color4B(colour, alpha), w, h);
    box->setPosition(x, y);
    return box;
}

} // namespace

ProgressScreen* ProgressScreen::create(int group)
{
    auto* screen = new ProgressScreen();
    if (!screen->initWithGroup(group)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

// The order matters: the board's size must be known before anything is placed on it, and m_levels
// must be complete before the chart, whose slot width comes from the number of levels.
bool ProgressScreen::initWithGroup(int group)
{
    if (!engine::Layer::init()) {
        return false;
    }
    m_group = group;
    // Needed for keyBackClicked() to be called.
    setKeypadEnabled(true);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float s = Utility::getScale();
    ScreenParts::addPicture(this, "levelSelectionBG.jpg", 0.5f * win.width, 0.5f * win.height, -1);
    m_board = ScreenParts::addPicture(this, "AnswerBoard.png", 0.5f * win.width, 0.5f * win.height, 0);
    const engine::Size B = m_board->getContentSize();

    engine::MenuItemSprite* back =
        ScreenParts::button("Back.png", kBackTag, [this](engine::Ref* sender) { menuCallBack(sender); });
    engine::Menu* backMenu = engine::Menu::create(back);
    backMenu->setPosition(m_board->getPositionX() - 0.5f * B.width + 0.5f * back->getContentSize().width,
                          m_board->getPositionY() - 0.5f * B.height);
    addChild(backMenu, 2);

    const std::string subject = StudyContent::currentSubject();
    const StudyContent& content = StudyContent::forSubject(subject);
    const StudySchedule schedule = StudySchedule::forSubject(subject);
    const int today = StudyClock::today();
    m_dueNow = schedule.dueCount(today);
    m_dueThisWeek = schedule.dueWithin(today, 7);

    // Accuracy of each level: its questions' answers in the record, practice included.
    std::map<int, std::pair<int, int>> answered; // level -> (right, all)
    for (const StudyRecord::Answer& answer : StudyRecord::getInstance()->answers(subject)) {
        // Answers to questions that the content does not know belong to no level and are left out
        // of both counts.
        if (const StudyContent::Question* question = content.find(answer.question)) {
            auto& [right, all] = answered[question->level];
            // The pair starts at (0, 0) on a level's first answer. Every outcome but Right adds to
            // the second number only, so three right and one missed give (3, 4), an accuracy of
            // 0.75.
            right += answer.outcome == StudyRecord::Outcome::Right ? 1 : 0;
            all += 1;
        }
    }
    for (int n = 1; n <= content.levelCount(); ++n) {
        Level level;
        level.number = n;
        const int maximum = content.maximumScore(n);
        // The cast comes before the division to keep the fraction: 150 of 200 gives 0.75. The
        // clamp keeps a stored score above the maximum from drawing a bar taller than the chart,
        // and a maximum of 0 gives 0 instead of a division by zero.
        level.best = maximum > 0 ? std::clamp(static_cast<double>(Utility::getLevelBestScore(n)) / maximum, 0.0, 1.0)
                                 : 0.0;
        level.cleared = Utility::getLevelClearState(n);
        // A level without answers keeps the accuracy that a new Level starts with, so that it is
        // not given a ratio of 0 / 0.
        if (const auto it = answered.find(n); it != answered.end() && it->second.second > 0) {
            level.accuracy = static_cast<double>(it->second.first) / it->second.second;
        }
        m_levels.push_back(level);
    }

    // Heading and the numbers due.
    engine::LabelBMFont* title = brownLabel(std::string(subjectName(subject)) + ": progress", 0.95f * s);
    title->setAnchorPoint(engine::Vec2(0, 0.5f));
    title->setPosition(0.07f * B.width, 0.89f * B.height);
    m_board->addChild(title, 1);
    m_dueLabel = brownLabel("Due now: " + std::to_string(m_dueNow) +
                                "     Due in the next 7 days: " + std::to_string(m_dueThisWeek),
                            0.72f * s);
    m_dueLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    m_dueLabel->setPosition(0.07f * B.width, 0.81f * B.height);
    m_board->addChild(m_dueLabel, 1);

    // The legend.
    float legendX = 0.07f * B.width;
    const float legendY = 0.73f * B.height;
    const float swatch = 0.028f * B.height;
    for (const auto& [colour, text] : {std::pair{kBestColour, "Best score"}, std::pair{kClearedColour, "Cleared"},
                                       std::pair{kAccuracyColour, "Accuracy of your answers"}}) {
        m_board->addChild(rectangle(colour, 255, legendX, legendY - 0.5f * swatch, swatch, swatch), 1);
        engine::LabelBMFont* label = brownLabel(text, 0.62f * s);
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(legendX + 1.5f * swatch, legendY);
        m_board->addChild(label, 1);
        // Each entry starts where the last one ends: the swatch with half its width as a gap, the
        // text at its shown width, then 4% of the board.
        legendX += 1.5f * swatch + label->getContentSize().width * label->getScaleX() + 0.04f * B.width;
    }

    // The chart: a grid of quarters, then one slot a level.
    const float left = 0.13f * B.width;
    const float right = 0.93f * B.width;
    const float bottom = 0.2f * B.height;
    const float top = 0.64f * B.height;
    const float height = top - bottom;
    // The four edges are in the board's coordinates, while m_chart starts from a world position.
    // It is worked out once, after the board is placed, and does not follow a later move of the
    // board.
    const engine::Vec2 origin = m_board->convertToWorldSpace(engine::Vec2(left, bottom));
    m_chart = engine::Rect(origin.x, origin.y, right - left, height);
    // Five lines make four quarters. With bottom = 100 and height = 440, quarter 2 lies at y =
    // 320. The even ones carry the labels 0%, 50% and 100%, and the base line is drawn stronger
    // than the rest.
    for (int quarter = 0; quarter <= 4; ++quarter) {
        const float y = bottom + height * static_cast<float>(quarter) / 4;
        m_board->addChild(rectangle(kBrown, quarter == 0 ? 200 : 60, left, y - 1, right - left, 2), 1);
        if (quarter % 2 == 0) {
            engine::LabelBMFont* label = brownLabel(std::to_string(quarter * 25) + "%", 0.56f * s);
            label->setAnchorPoint(engine::Vec2(1, 0.5f));
            label->setPosition(left - 0.012f * B.width, y);
            m_board->addChild(label, 1);
        }
    }
    // At least 1, so that a subject without levels does not divide by zero in the slot width.
    const int count = std::max(1, static_cast<int>(m_levels.size()));
    const float slot = (right - left) / static_cast<float>(count);
    const int normal = content.normalLevels();
    // Level numbers as large as the slot allows ("18" is about 50 font pixels wide).
    const float numberScale = std::min(0.6f * s, 0.8f * slot / 50.0f);
    // Taken by reference, because the bars and marks made here are stored in the entries of
    // m_levels.
    for (Level& level : m_levels) {
        // Level numbers start at 1, so level 1 begins at the chart's left edge. In a slot 100 wide
        // the best-score bar covers 10 to 50 and the accuracy bar 54 to 88, with the number
        // centred at 50.
        const float x = left + slot * static_cast<float>(level.number - 1);
        // A score of 0 still gets a bar 2 high, so that the slot does not look empty.
        const float bestHeight = std::max(2.0f, static_cast<float>(level.best) * height);
        level.bestBar = rectangle(level.cleared ? kClearedColour : kBestColour, 255, x + 0.1f * slot, bottom,
                                  0.4f * slot, bestHeight);
        m_board->addChild(level.bestBar, 2);
        // A negative accuracy draws no bar. An accuracy of 0 does draw one, 2 high, which tells
        // "none right" from "never answered".
        if (level.accuracy >= 0) {
            level.accuracyBar = rectangle(kAccuracyColour, 255, x + 0.54f * slot, bottom, 0.34f * slot,
                                          std::max(2.0f, static_cast<float>(level.accuracy) * height));
            m_board->addChild(level.accuracyBar, 2);
        }
        if (level.cleared) {
            level.clearedMark = engine::Sprite::create("markRight.png");
            // The mark is shrunk to 45% of the slot but not enlarged: a mark 36 wide in a slot of
            // 40 gets 18 / 36 = 0.5.
            level.clearedMark->setScale(std::min(1.0f, 0.45f * slot / level.clearedMark->getContentSize().width));
            // Centred over the best-score bar, which runs from 0.1 to 0.5 of the slot. Raising the
            // centre by 0.6 of the shown height leaves a gap of a tenth of that height above the
            // bar.
            level.clearedMark->setPosition(x + 0.3f * slot, bottom + bestHeight + 0.6f * level.clearedMark->getContentSize().height *
                                                                                    level.clearedMark->getScaleY());
            m_board->addChild(level.clearedMark, 3);
        }
        engine::LabelBMFont* number = brownLabel(std::to_string(level.number), numberScale);
        number->setPosition(x + 0.5f * slot, bottom - 0.035f * B.height);
        m_board->addChild(number, 1);
    }
    // Subjects with two level groups: a line between them and the groups' names under their levels.
    if (normal > 0 && normal < count) {
        // The right edge of the last level of the first group: with 12 such levels and slots of
        // 50, the line stands 600 from the left edge, between levels 12 and 13.
        const float split = left + slot * static_cast<float>(normal);
        // The line starts below the base line to pass between the level numbers. The same amount
        // is added to its height, so it still ends at the chart's top.
        m_board->addChild(rectangle(kBrown, 140, split - 1, bottom - 0.07f * B.height, 2, height + 0.07f * B.height),
                          1);
        const int code = StudyContent::codeOf(subject);
        for (int g = 1; g <= 2; ++g) {
            engine::LabelBMFont* name = brownLabel(LevelSelectionScreen::groupName(code, g), 0.6f * s);
            const float from = g == 1 ? left : split;
            const float to = g == 1 ? split : right;
            // Each name is centred on the stretch of its own group, so the two shift with the
            // split.
            name->setPosition(0.5f * (from + to), bottom - 0.09f * B.height);
            m_board->addChild(name, 1);
        }
    }
    return true;
}

// The layer's own exit runs while the content is still in place; the content is removed after it.
void ProgressScreen::onExit()
{
    engine::Layer::onExit();
    ScreenParts::removeContent(this);
}

// The back key returns to the same group as the back button, but through a fade of half a second,
// where the button changes the scene at once.
void ProgressScreen::keyBackClicked()
{
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(0.5f, LevelSelectionScreen::create(m_group)));
}

void ProgressScreen::menuCallBack(engine::Ref* sender)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    // A sender that is not a node gives null from the cast and is ignored, as is any tag but that
    // of the back button.
    if (node != nullptr && node->getTag() == kBackTag) {
        engine::Director::getInstance()->replaceScene(LevelSelectionScreen::create(m_group));
    }
}
