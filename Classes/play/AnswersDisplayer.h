// The review shown after a passed level: the key facts the level's questions covered, in a scrolling column
// on a wooden board, under a header sentence. Building it records the level as cleared; its button leads on to
// the congratulations board.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

namespace engine {
class Ref;
class ScrollView;
class Sprite;
} // namespace engine

class AnswersDisplayer : public engine::Scene {
public:
    static AnswersDisplayer* create();
    bool init() override;
    void onEnter() override;
    /// Removes every child with clean-up.
    void onExit() override;
    /// Builds the text column and the scroll view that holds it.
    void showScrollingText();
    /// The button's handler: tag 4 goes on to the congratulations board; other tags do nothing.
    void menuCallBack(engine::Ref* sender);

    /// The pictures the review draws, for the level before it to ask for ahead of time.
    static std::vector<std::string> picturesToLoad();

    engine::ScrollView* getScrollView() const { return m_scrollView.get(); }
    engine::Sprite* getBoard() const { return m_board; }

    static constexpr int kMoveNextTag = 4;
    /// The header for level 22, whose questions are calculations, and for every other level.
    static constexpr const char* kCalculationsHeader =
        "There are no review sentences for this level since these questions were primarily calculations.";
    static constexpr const char* kFactsHeader = "Here are the key facts you just reviewed by completing this level :";

private:
    AnswersDisplayer() = default;

    engine::Size m_winSize;
    engine::Sprite* m_board = nullptr;
    engine::RefPtr<engine::ScrollView> m_scrollView;
};
