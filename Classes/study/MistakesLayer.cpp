// The mistakes list: rows built top down in one column of a vertical scroll view on the parchment board; taps
// on a row's flag toggle it.
#include "study/MistakesLayer.h"

#include "data/TableData.h"
#include "data/Utility.h"
#include "screens/ScreenParts.h"
#include "study/StudyClock.h"
#include "study/StudyRecord.h"
#include "study/StudyRound.h"

#include "engine/base/String.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/render/TextAlignment.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

// Shows a round's mistakes over the scene it is opened on, as a scrolling list with a flag beside
// each question. open() builds the layer, hides the scene's visible children and adds the layer;
// close() undoes this for both the back button and the back key. buildList() lays out the rows
// once and copies what each flag needs into m_rows, so later touches work without the round. A tap
// inside the list is matched against the flags' boxes on the stage, and toggleFlag() then changes
// the picture and the study record together.
const char* const kTextFont = "fontArial.fnt";
const char* const kAnswerFont = "MontserratFont.fnt";
const engine::Color3B kCutColour(178, 44, 30);
const engine::Color3B kRightColour(28, 122, 62);

/// A taps moves less than this (points) between down and up; more is a drag of the list.
constexpr float kTapSlop = 12.0f;

// The content size leaves the scale out, so the layout has to multiply it in to learn the space a
// label really takes.
float drawnHeight(const engine::Node* node) { return node->getContentSize().height * node->getScaleY(); }
float drawnWidth(const engine::Node* node) { return node->getContentSize().width * node->getScaleX(); }

/// A label wrapped to `width` points as drawn at `scale`, anchored at its top left.
engine::LabelBMFont* textLabel(const std::string& text, const char* font, float scale, float width)
{
    // Wrapping happens before scaling, so the limit is divided by the scale: 300 points at 0.6
    // wrap at 500.
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, font, width / scale, engine::TextAlignment::Left);
    label->setScale(scale);
    label->setAnchorPoint(engine::Vec2(0, 1));
    return label;
}

engine::Rect worldBox(engine::Node* node)
{
    // Two opposite corners are enough for a node that is not rotated; the minimum and absolute
    // values keep the box valid if an axis is mirrored.
    const engine::Size size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

} // namespace

MistakesLayer* MistakesLayer::open(engine::Node* scene, const StudyRound* round)
{
    // The tag marks an open list, so a second call while one is showing returns null instead of
    // stacking another.
    if (scene == nullptr || scene->getChildByTag(kTag) != nullptr) {
        return nullptr;
    }
    auto* layer = new MistakesLayer();
    if (!layer->initWithRound(round)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    // Runs before the layer is added, while the scene's children are still only those to be
    // hidden.
    layer->hideBoard(scene);
    scene->addChild(layer, 100, kTag);
    return layer;
}

engine::Menu* MistakesLayer::addBoardButton(engine::Node* scene, engine::Node* board, int tag,
                                            const engine::MenuCallback& handler)
{
    engine::Menu* menu = engine::Menu::create(ScreenParts::button("MistakesButton.png", tag, handler));
    // The board's lower edge is free of buttons: the button sits across it, below the social row.
    menu->setPosition(board->getPositionX(), board->getPositionY() - 0.5f * board->getContentSize().height);
    scene->addChild(menu, 1);
    return menu;
}

void MistakesLayer::hideBoard(engine::Node* scene)
{
    for (engine::Node* child : scene->getChildren()) {
        // Children that were already hidden are not recorded, so close() does not bring them into
        // view.
        if (child != this && child->isVisible()) {
            m_hidden.emplace_back(child);
            child->setVisible(false);
        }
    }
}

bool MistakesLayer::initWithRound(const StudyRound* round)
{
    if (!engine::Layer::init()) {
        return false;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setKeypadEnabled(true);
    // Taps on the flags are seen before the list (priority 0) takes them, and left to it as well.
    setTouchPriority(-1);
    setSwallowsTouches(false);
    setTouchEnabled(true);

    char arena[32];
    std::snprintf(arena, sizeof arena, "bg_%d.jpg", Utility::getBg());
    ScreenParts::addPicture(this, arena, win.width / 2, win.height / 2, -1);
    m_board = ScreenParts::addPicture(this, "AnswerBoard.png", win.width / 2, win.height / 2, 0);

    engine::Menu* back = engine::Menu::create(ScreenParts::button("Back.png", kBackTag, [this](engine::Ref*) {
        close();
    }));
    // In the board's own coordinates this is its lower right corner.
    back->setPosition(m_board->getContentSize().width, 0);
    m_board->addChild(back, 2);

    buildList(round);
    return true;
}

void MistakesLayer::buildList(const StudyRound* round)
{
    const engine::Size B = m_board->getContentSize();
    const float H = engine::Director::getInstance()->getWinSize().height;
    // The left margin of 7 % and the width of 86 % leave the same 7 % on the right.
    const float left = 0.07f * B.width;
    const float width = 0.86f * B.width;

    std::vector<const StudyRound::Entry*> mistakes;
    if (round != nullptr) {
        mistakes = round->mistakes();
    }
    std::string heading;
    if (round == nullptr) {
        heading = "Mistakes";
    } else {
        char text[240];
        // A longer heading is cut at 239 characters. The temporary level string lives until the
        // call is over, so its c_str() stays valid for it.
        std::snprintf(text, sizeof text,
                      "%s: %d of %d questions to learn from. The answer you cut is crossed, the right one ticked; "
                      "flag a question that looks wrong or unclear.",
                      round->isPractice() ? "Practice" : ("Level " + std::to_string(round->level())).c_str(),
                      static_cast<int>(mistakes.size()), static_cast<int>(round->entries().size()));
        heading = text;
    }
    engine::LabelBMFont* header = textLabel(heading, kTextFont, 0.5f, width);
    header->setPosition(left, 0.925f * B.height);
    m_board->addChild(header, 1);

    // The view fills what the header leaves free. With a board 400 high, a header of 40 and a
    // stage 500 high the top is 370 - 40 - 7.5 = 322.5 and the bottom 32, giving a view 290.5
    // high.
    const float viewTop = 0.925f * B.height - drawnHeight(header) - 0.015f * H;
    const float viewBottom = 0.08f * B.height;
    const engine::Size viewSize(width, viewTop - viewBottom);
    m_view = engine::ScrollView::create(viewSize);
    m_view->setDirection(engine::ScrollViewDirection::Vertical);
    m_view->setPosition(left, viewBottom);
    m_board->addChild(m_view.get(), 1);

    engine::Node* column = engine::Node::create();
    // The column's top is 0 and every item moves y further below it, so -y is the height used so
    // far.
    float y = 0;
    // Holds for a missing round as well as for one without mistakes; only the message differs.
    if (mistakes.empty()) {
        m_message = textLabel(round == nullptr ? kNothingRecorded : kNoMistakes, kTextFont, 0.6f, width);
        m_message->setPosition(0, y);
        column->addChild(m_message);
        y -= drawnHeight(m_message);
    }

    std::set<std::string> flagged;
    if (round != nullptr && !mistakes.empty()) {
        // Fetched once for the subject, so each row needs just a lookup in the set.
        flagged = StudyRecord::getInstance()->flagged(round->subject());
    }
    // This sprite is made only to measure the picture; its width is kept free at the right of the
    // text.
    const float flagSize = engine::Sprite::create("flagOff.png")->getContentSize().width;
    const float textWidth = width - flagSize - 0.03f * B.width;
    const float gap = 0.012f * H;
    const float markIndent = 0.02f * B.width;
    for (const StudyRound::Entry* entry : mistakes) {
        TableData* record = entry->record.get();
        // Remembered because y moves on with the answers, while the flag stands level with the top
        // of the stem.
        const float rowTop = y;
        engine::LabelBMFont* stem = textLabel(record->question()->getString(), kTextFont, 0.6f, textWidth);
        stem->setPosition(0, y);
        column->addChild(stem);
        y -= drawnHeight(stem) + gap;

        // One line an answer: a mark, then the text; the cut one is struck through.
        auto answerLine = [&](const std::string& text, bool right, bool cut) {
            // The "No answer was cut." line also gets the wrong mark, but keeps the plain font and
            // colour.
            engine::Sprite* mark = engine::Sprite::create(right ? "markRight.png" : "markWrong.png");
            const float markSize = mark->getContentSize().height;
            engine::LabelBMFont* label =
                textLabel(text, cut || right ? kAnswerFont : kTextFont, cut || right ? 0.42f : 0.55f,
                          textWidth - markIndent - 1.4f * markSize);
            if (cut || right) {
                label->setColor(right ? kRightColour : kCutColour);
            }
            // The mark stands level with the middle of the answer's first line.
            const float lineOne = drawnHeight(label) / static_cast<float>(std::max(1, label->getLineCount()));
            // A mark taller than the line pushes the text down by half the difference: with a mark
            // of 20 and a line of 12 the text starts 4 lower, and the mark's top lies exactly at
            // y.
            const float labelTop = y - std::max(0.0f, 0.5f * (markSize - lineOne));
            mark->setPosition(markIndent + 0.5f * markSize, labelTop - 0.5f * lineOne);
            column->addChild(mark);
            label->setPosition(markIndent + 1.4f * markSize, labelTop);
            column->addChild(label);
            if (cut) {
                // Struck through the middle of its first line.
                engine::LayerColor* strike =
                    engine::LayerColor::create(engine::Color4B(96, 20, 12, 210), drawnWidth(label), 2.0f);
                // The last point taken off is half the bar's thickness, which centres the bar on
                // the chosen height.
                strike->setPosition(label->getPositionX(), labelTop - 0.52f * lineOne - 1.0f);
                column->addChild(strike, 1);
            }
            // Counts the push-down as part of the label and never takes less than the mark: 4 + 12
            // = 16 in the example above still uses 20.
            const float lineHeight = std::max(y - (labelTop - drawnHeight(label)), markSize);
            y -= lineHeight + 0.5f * gap;
        };
        for (const std::string& cut : entry->cuts) {
            answerLine(cut, false, true);
        }
        if (entry->cuts.empty()) {
            answerLine("No answer was cut.", false, false);
        }
        answerLine(record->correctAnswer(1)->getString(), true, false);
        if (!record->isSingleAnswer()) {
            answerLine(record->correctAnswer(2)->getString(), true, false);
        }
        const std::string& why = record->explanation()->getString();
        if (!why.empty()) {
            y -= 0.5f * gap;
            engine::LabelBMFont* explanation = textLabel(why, kTextFont, 0.52f, textWidth);
            explanation->setPosition(0, y);
            column->addChild(explanation);
            y -= drawnHeight(explanation);
        }

        // The row takes over everything a flag entry consists of, so toggleFlag() does not go back
        // to the round.
        Row row;
        row.subject = round->subject();
        row.level = entry->level;
        row.question = entry->id;
        for (const std::string& cut : entry->cuts) {
            // Several cuts are kept in one text, one per line; FlagExport turns these line breaks
            // into " | ".
            row.answerCut += (row.answerCut.empty() ? "" : "\n") + cut;
        }
        row.flagged = flagged.count(entry->id) > 0;
        row.flag = engine::Sprite::create(row.flagged ? "flagOn.png" : "flagOff.png");
        row.flag->setPosition(width - 0.5f * flagSize, rowTop - 0.5f * flagSize);
        column->addChild(row.flag);
        m_rows.push_back(row);

        y -= 1.5f * gap;
        engine::LayerColor* rule = engine::LayerColor::create(engine::Color4B(110, 72, 36, 110), width, 2.0f);
        rule->setPosition(0, y);
        column->addChild(rule);
        y -= 1.5f * gap;
    }

    // The column hangs from the top of the content; a short list stands at the top of the view.
    const float height = std::max(-y, viewSize.height);
    // With rows 500 high in a view of 300 the content is 500 and the offset -200, which shows the
    // top. Rows only 100 high give a content of 300 and an offset of 0.
    m_view->setContentSize(engine::Size(width, height));
    column->setPosition(0, height);
    m_view->addChild(column);
    m_view->setContentOffset(engine::Vec2(0, viewSize.height - height), false);
}

void MistakesLayer::toggleFlag(std::size_t index)
{
    if (index >= m_rows.size()) {
        return;
    }
    Row& row = m_rows[index];
    row.flagged = !row.flagged;
    engine::Sprite* picture = engine::Sprite::create(row.flagged ? "flagOn.png" : "flagOff.png");
    // Only the texture is exchanged, so the sprite keeps its place in the column and the pointer
    // in the row stays valid.
    row.flag->setTexture(picture->getTexture());
    StudyRecord::Flag flag;
    flag.subject = row.subject;
    flag.level = row.level;
    flag.question = row.question;
    flag.answerCut = row.answerCut;
    flag.time = StudyClock::now();
    // The same filled-in entry is passed for setting and for clearing; the second argument says
    // which is meant.
    StudyRecord::getInstance()->setFlag(flag, row.flagged);
}

bool MistakesLayer::ccTouchBegan(engine::Touch* touch, engine::Event*)
{
    m_touchStart = touch->getLocation();
    // Claiming every touch is what brings its end to ccTouchEnded(), where tap and drag are told
    // apart.
    return true;
}

void MistakesLayer::ccTouchEnded(engine::Touch* touch, engine::Event*)
{
    const engine::Vec2 at = touch->getLocation();
    // Rows scrolled out of sight still have boxes on the stage, so a tap outside the view must be
    // dropped before the flags are tested.
    if (m_touchStart.distance(at) > kTapSlop || !m_view || !m_view->getViewRect().containsPoint(at)) {
        return;
    }
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (worldBox(m_rows[i].flag).containsPoint(at)) {
            toggleFlag(i);
            return;
        }
    }
}

void MistakesLayer::keyBackClicked()
{
    close();
}

void MistakesLayer::close()
{
    // Removal from the parent may drop the last other reference, so this one keeps the layer alive
    // until the method returns.
    engine::RefPtr<MistakesLayer> self(this);
    for (const auto& node : m_hidden) {
        node->setVisible(true);
    }
    m_hidden.clear();
    setTouchEnabled(false);
    setKeypadEnabled(false);
    removeFromParentAndCleanup(true);
}
