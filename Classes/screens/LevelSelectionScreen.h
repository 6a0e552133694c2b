// The levels of one group of the chosen subject as pages of 20 buttons (four columns, five rows), each with its
// topic and its cleared mark. A tap makes the level current and starts it; the first time ever that level 1 is
// chosen, the instruction pages come first.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class LabelBMFont;
class Menu;
class Ref;
} // namespace engine

class ScrollLayer;

class LevelSelectionScreen : public engine::Layer {
public:
    /// Group 1 (the normal levels, or physics) or 2 (the bonus levels, or chemistry).
    static LevelSelectionScreen* create(int group);
    ~LevelSelectionScreen() override;
    void onEnter() override;
    /// Removes every child with clean-up and drops the sprite frames no longer in use.
    void onExit() override;
    /// Back to the subject screen behind a 0.5 s fade, as the back button leads.
    void keyBackClicked() override;
    virtual bool initWithGroup(int group);

    /// The back button's and every level button's handler, by the sender's tag.
    void menuCallBack(engine::Ref* sender);
    /// The paged layer moved to another page: the title names the group of the page now shown.
    void pageChanged();

    ScrollLayer* getScrollLayer() const { return m_scrollLayer; }
    engine::LabelBMFont* getTitleLabel() const { return m_titleLabel; }
    int getGroupOnePages() const { return m_groupOnePages; }

    /// Scales the topic label (wrapped at the button picture's own width) to `scale`; a topic that would not fit
    /// the button's label area (drawn size `button`) is wrapped to that area and made smaller until it fits.
    static void fitTopic(engine::LabelBMFont* label, const engine::Size& button, float scale);
    /// The topic of slot n of the 80-slot table; empty past its end.
    static const char* topic(int slot);
    /// The first slot of the subject's topics: 0 psychology, 40 biology, 60 the physical sciences.
    static int topicOffset(int subjectCode);
    /// The title of a group: "PHYSICS" and "CHEMISTRY" for the physical sciences, else "LEVELS", "BONUS LEVELS".
    static const char* groupName(int subjectCode, int group);

    static constexpr int kBackTag = 4;
    /// The study tool's buttons (Classes/study/StudyButtons.h): practice of what is due, and progress.
    static constexpr int kPracticeTag = 6;
    static constexpr int kProgressTag = 7;
    static constexpr int kButtonTagBase = 500;
    static constexpr int kTopicTagBase = 201;
    static constexpr int kButtonsPerPage = 20;
    static constexpr int kTopicSlots = 80;

private:
    LevelSelectionScreen() = default;
    /// Places up to 20 buttons of one page, from (x, y), numbered on from the next level number.
    void placeButtons(engine::Node* page, int count, float x, float y);
    engine::Node* leaveFor() const;

    engine::Size m_winSize;
    ScrollLayer* m_scrollLayer = nullptr;
    engine::LabelBMFont* m_titleLabel = nullptr;
    int m_groupOnePages = 0;
    int m_nextLevel = 1;
    int m_topicOffset = 0;
    engine::Menu* m_backMenu = nullptr;
};
