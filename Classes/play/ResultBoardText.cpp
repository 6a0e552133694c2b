// Heading-font lines for the result screens.
#include "play/ResultBoardText.h"

#include "engine/render/TextAlignment.h"
#include "engine/scene/LabelBMFont.h"

// Makes one centred bitmap-font line and hangs it on the parent at z 1; the position is in the
// parent's own coordinates, and the parent must not be null.
void addResultLine(engine::Node* parent, const std::string& text, const engine::Vec2& position, float scale,
                   const engine::Color3B& color)
{
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, "MontserratFont.fnt", 0.0f,
                                                             engine::TextAlignment::Center);
    label->setScale(scale);
    label->setColor(color);
    label->setPosition(position);
    parent->addChild(label, 1);
}
