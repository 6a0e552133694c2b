// The end-user terms, shown before the first game until the player agrees: a heading, the paragraphs of
// "termsPlist.plist" in a scrolling column on a board, and the "Agree" and "Disgree" tick boxes. Agreeing
// stores the profile flag and moves on to the gender screen; disagreeing returns to the main menu.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/scene/Scene.h"

#include <vector>

namespace engine {
class LabelBMFont;
class Ref;
class ScrollView;
class Sprite;
} // namespace engine

class LicenceAgreement : public engine::Scene {
public:
    static LicenceAgreement* create();
    ~LicenceAgreement() override;
    bool init() override;
    void onEnter() override;
    /// Removes every child with clean-up.
    void onExit() override;

    /// Builds the column of paragraphs and the two tick boxes in the scroll view on the board.
    void showScrollingText();
    /// The tick boxes' handler, by the sender's tag; other tags do nothing.
    void menuCallBack(engine::Ref* sender);

    engine::Sprite* getBoard() const { return m_board; }
    engine::ScrollView* getScrollView() const { return m_scrollView.get(); }
    engine::Sprite* getAgreeTick() const { return m_agreeTick; }
    engine::Sprite* getDisagreeTick() const { return m_disagreeTick; }
    /// The paragraph labels shown, top first.
    const std::vector<engine::LabelBMFont*>& getParagraphs() const { return m_paragraphs; }

    enum Tag { kAgree = 101, kDisagree = 102 };
    static constexpr const char* kHeading = "VARNOOK END USER LICENSE AGREEMENT";

private:
    LicenceAgreement() = default;

    engine::Size m_winSize;
    engine::Sprite* m_board = nullptr;
    engine::RefPtr<engine::ScrollView> m_scrollView;
    engine::Sprite* m_agreeTick = nullptr;
    engine::Sprite* m_disagreeTick = nullptr;
    std::vector<engine::LabelBMFont*> m_paragraphs;
};
