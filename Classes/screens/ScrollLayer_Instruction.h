// The paged layer of the instruction pages: the pages follow the finger while it drags, and after every swipe
// the owner hears whether the last page is showing.
#pragma once

#include "screens/PagedLayer.h"

class Instructions;

class ScrollLayer_Instruction : public PagedLayer {
public:
    /// The page layers are placed a page step apart; `owner` (not retained) hears whether page 3 shows.
    static ScrollLayer_Instruction* create(engine::Array* layers, float sizeFactor, Instructions* owner);

    static const engine::Color4B kInactiveDot;
    /// The page whose showing the owner is told of.
    static constexpr int kLastPage = 3;

protected:
    ScrollLayer_Instruction() = default;
    engine::Color4B inactiveDotColor() const override { return kInactiveDot; }
    bool followsFinger() const override { return true; }
    void touchHandled() override;

private:
    Instructions* m_owner = nullptr;
};
