#pragma once
// The desktop's quit question, drawn in the game's own style over the running scene: a board with the
// question and two buttons. It takes every touch while it shows; Enter and Escape answer it from the keyboard
// (the input mapping routes them here).

#include "engine/scene/LayerColor.h"

#include <functional>
#include <string>

class QuitPrompt : public engine::LayerColor {
public:
    /// Called once with the player's answer (true: quit), after the prompt has removed itself.
    using Answer = std::function<void(bool quit)>;

    /// Autoreleased, or null when it cannot be built.
    static QuitPrompt* create(const std::string& question, Answer reply);
    bool initWithQuestion(const std::string& question, Answer reply);

    /// Removes the prompt from its parent, then gives the answer; later calls do nothing.
    void answer(bool quit);
    bool isAnswered() const { return m_answered; }

    /// Every touch is the prompt's while it shows: nothing under it is pressed.
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;

    /// Its tag in the scene it is laid over, and its buttons' tags.
    enum Tag { kPromptTag = 0x5117, kYes = 0x5118, kNo = 0x5119 };
    /// Above everything a screen draws.
    static constexpr int kZOrder = 1 << 19;

private:
    QuitPrompt() = default;

    Answer m_answer;
    bool m_answered = false;
};
