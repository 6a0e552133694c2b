// Level selection's paged layer.
#include "screens/ScrollLayer.h"

#include "screens/LevelSelectionScreen.h"

// Adds to the shared paging a grey for the inactive dots and a call to the owning screen after
// each next or previous move.
const engine::Color4B ScrollLayer::kInactiveDot(163, 163, 163, 255);

ScrollLayer* ScrollLayer::create(LevelSelectionScreen* owner, engine::Array* layers, float sizeFactor)
{
    auto* layer = new ScrollLayer();
    layer->m_owner = owner;
    if (!layer->initWithPages(layers, sizeFactor)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void ScrollLayer::pageChangedByMove()
{
    // Snapping back or launching a page does not come through here.
    if (m_owner != nullptr) {
        m_owner->pageChanged();
    }
}
