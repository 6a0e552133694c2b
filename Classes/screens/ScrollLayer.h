// The horizontally paged layer of level selection: the pages do not follow the finger; a swipe pages when it
// ends, and the owning screen is told after every page change.
#pragma once

#include "screens/PagedLayer.h"

class LevelSelectionScreen;

class ScrollLayer : public PagedLayer {
public:
    /// The page layers are placed a page step apart; `owner` (not retained) hears of page changes.
    static ScrollLayer* create(LevelSelectionScreen* owner, engine::Array* layers, float sizeFactor);

    static const engine::Color4B kInactiveDot;

protected:
    ScrollLayer() = default;
    engine::Color4B inactiveDotColor() const override { return kInactiveDot; }
    bool followsFinger() const override { return false; }
    void pageChangedByMove() override;

private:
    LevelSelectionScreen* m_owner = nullptr;
};
