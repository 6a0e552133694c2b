// The instruction pages' paged layer.
#include "screens/ScrollLayer_Instruction.h"

#include "screens/Instructions.h"

// Builds the paged layer and tells its owner, each time touchHandled() runs, whether page 3 is the
// current one.
const engine::Color4B ScrollLayer_Instruction::kInactiveDot(105, 0, 45, 255);

ScrollLayer_Instruction* ScrollLayer_Instruction::create(engine::Array* layers, float sizeFactor, Instructions* owner)
{
    auto* layer = new ScrollLayer_Instruction();
    layer->m_owner = owner;
    if (!layer->initWithPages(layers, sizeFactor)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void ScrollLayer_Instruction::touchHandled()
{
    if (m_owner != nullptr) {
        // False is sent as well as true, so the owner also hears of page 3 being left.
        m_owner->isReachedLastPage(getCurrentPage() == kLastPage);
    }
}
