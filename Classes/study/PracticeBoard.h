// The board that closes a practice round: right answers out of the round's questions, and when the next
// questions come due; buttons to practise again (while questions are due), back to level selection, to the
// main menu, and to the round's mistakes. It stores no best score and submits nothing.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Scene.h"

namespace engine {
class LabelBMFont;
class Ref;
class Sprite;
} // namespace engine

class PracticeBoard : public engine::Scene {
public:
    static PracticeBoard* create();
    bool init() override;
    void onExit() override;
    /// The buttons' one handler, by the sender's tag; other tags do nothing.
    void menuCallBack(engine::Ref* sender);

    engine::LabelBMFont* getScoreLabel() const { return m_scoreLabel; }
    engine::LabelBMFont* getNextDueLabel() const { return m_nextDueLabel; }
    engine::Sprite* getBoard() const { return m_board; }

    enum Tag { kClose = 1, kAgain = 2, kLevels = 3, kMistakes = 9 };

private:
    PracticeBoard() = default;

    engine::Sprite* m_board = nullptr;
    engine::LabelBMFont* m_scoreLabel = nullptr;
    engine::LabelBMFont* m_nextDueLabel = nullptr;
    bool m_moreDue = false;
};
