// Fade through a colour: a full-window veil goes opaque over the old scene, then clear over the new one.
#include "engine/director/TransitionFade.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/LayerColor.h"

namespace engine {

namespace {
// Animates the opacity of one colour layer that lies over both scenes. create() adds this veil as
// a child; onEnter() starts a sequence that switches the drawn scene at full opacity and ends by
// calling finish(), so the director swaps only after the second fade.
constexpr int kVeilZOrder = 1 << 20;
}

TransitionFade* TransitionFade::create(float duration, Node* scene)
{
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Node* scene, const Color3B& color)
{
    auto* transition = new TransitionFade();
    transition->m_color = color;
    if (!transition->initWithDuration(duration, scene)) {
        // Not autoreleased yet, so a failure has to delete it directly.
        delete transition;
        return nullptr;
    }
    LayerColor* veil = LayerColor::create(Color4B(color, 0));
    if (!veil) {
        delete transition;
        return nullptr;
    }
    transition->m_veil = veil;
    transition->addChild(veil, kVeilZOrder);
    transition->autorelease();
    return transition;
}

void TransitionFade::onEnter()
{
    TransitionScene::onEnter();
    // A duration of 2 gives two fades of 1; the scene switch between them is hidden by the opaque
    // veil.
    float half = getDuration() * 0.5f;
    m_veil->setOpacity(0);
    m_veil->runAction(Sequence::create(FadeIn::create(half), CallFunc::create([this] { setShowInScene(true); }),
                                       FadeOut::create(half), CallFunc::create([this] { finish(); })));
}

} // namespace engine
