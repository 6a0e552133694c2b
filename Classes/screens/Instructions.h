// Three full-screen pages that explain play, one at a time on a paged layer. Opened from the main menu's help
// button (mode 1: a back button, and the last arrow leads back to the menu) or before level 1 is played for
// the first time (mode 2: no back button, the last arrow starts play).
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class MenuItemSprite;
class Ref;
} // namespace engine

class ScrollLayer_Instruction;

class Instructions : public engine::Layer {
public:
    static Instructions* create(int mode);
    ~Instructions() override;
    void onEnter() override;
    /// Removes every child with clean-up.
    void onExit() override;
    /// To the main menu behind a 0.5 s fade, in either mode.
    void keyBackClicked() override;
    virtual bool initWithMode(int mode);

    /// The arrows' and the back button's handler, by the sender's tag.
    void menuCallback(engine::Ref* sender);
    /// Shows the done arrow (and hides the next one) when the last page shows, the reverse otherwise.
    void isReachedLastPage(bool reached);
    /// Back to the main menu at once.
    void removeMyLayer();

    ScrollLayer_Instruction* getScrollLayer() const { return m_scrollLayer; }
    engine::MenuItemSprite* getNextItem() const { return m_nextItem; }
    engine::MenuItemSprite* getDoneItem() const { return m_doneItem; }
    int getMode() const { return m_mode; }

    enum Tag { kDone = 741, kNext = 852, kBack = 963 };

private:
    Instructions() = default;

    engine::Size m_winSize;
    engine::MenuItemSprite* m_nextItem = nullptr;
    engine::MenuItemSprite* m_doneItem = nullptr;
    int m_mode = 1;
    ScrollLayer_Instruction* m_scrollLayer = nullptr;
};
