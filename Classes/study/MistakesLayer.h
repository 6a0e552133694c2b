// The mistakes of a level, opened from its result board: a scrolling list of the questions answered wrong or
// missed, each with its stem, the answer cut (crossed), the right answers (ticked), the explanation and a flag
// toggle ("this question looks wrong or unclear"). It lies over the board, which it hides until Back.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

#include <string>
#include <vector>

namespace engine {
class LabelBMFont;
class Menu;
class ScrollView;
class Sprite;
} // namespace engine

class StudyRound;

class MistakesLayer : public engine::Layer {
public:
    /// The list over `scene` (the running board) for the round; null shows that nothing of this level was
    /// recorded in this session. The scene's other children are hidden (and so take no touches) until close().
    static MistakesLayer* open(engine::Node* scene, const StudyRound* round);
    /// The boards' button: "MistakesButton.png" on the middle of the board's lower edge, where no button of
    /// the board lies, in a menu of its own added to `scene`. The handler is the board's own.
    static engine::Menu* addBoardButton(engine::Node* scene, engine::Node* board, int tag,
                                        const engine::MenuCallback& handler);

    /// Back to the board.
    void close();
    void keyBackClicked() override;
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

    struct Row {
        std::string subject;
        int level = 0;
        std::string question;
        std::string answerCut;
        engine::Sprite* flag = nullptr;
        bool flagged = false;
    };
    const std::vector<Row>& rows() const { return m_rows; }
    /// Sets or clears the row's flag (stored in the study record), as a tap on it does.
    void toggleFlag(std::size_t row);
    engine::ScrollView* getScrollView() const { return m_view.get(); }
    engine::Sprite* getBoard() const { return m_board; }
    /// The one line shown when the list is empty; null otherwise.
    engine::LabelBMFont* getMessage() const { return m_message; }

    static constexpr int kTag = 6262;
    static constexpr int kBackTag = 4;
    static constexpr const char* kNoMistakes = "No mistakes in this level: every question was answered right.";
    static constexpr const char* kNothingRecorded = "No answers of this level were recorded in this session.";

private:
    MistakesLayer() = default;
    bool initWithRound(const StudyRound* round);
    void buildList(const StudyRound* round);
    void hideBoard(engine::Node* scene);

    engine::Sprite* m_board = nullptr;
    engine::RefPtr<engine::ScrollView> m_view;
    engine::LabelBMFont* m_message = nullptr;
    std::vector<Row> m_rows;
    std::vector<engine::RefPtr<engine::Node>> m_hidden;
    engine::Vec2 m_touchStart;
};
