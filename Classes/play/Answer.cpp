// Answer plate set-up and entry push.
#include "play/Answer.h"

#include "data/Utility.h"

#include "engine/render/Texture2D.h"

namespace {
// Sets up answer plates as textured physics polygons and gives them their entry speed. initAnswer
// has to succeed before start, which does nothing without a body. This counter is shared by the
// plates and moves on only after a successful set-up, so a failed plate uses up no column.
int s_columnCounter = 0;
}

Answer* Answer::create()
{
    auto* plate = new Answer();
    plate->autorelease();
    return plate;
}

void Answer::resetColumnCounter() { s_columnCounter = 0; }

bool Answer::initAnswer(GameLayer* layer, AnswerEntryType entryType, const engine::Vec2& position, int tag,
                        const char* text, b2World* world)
{
    m_gameLayer = layer;
    m_entryType = entryType;
    m_placed = false;
    m_plateTag = tag;
    b2Body* body = createBodyForWorld(world, b2Vec2(position.x / Utility::kPixelsPerMetre,
                                                    position.y / Utility::kPixelsPerMetre),
                                      0.0f, 1.0f, 1.0f, 0.2f, "iconWoodenPlate");
    engine::Texture2D* texture = Utility::getSpriteRenderTex("iconWoodenPlate.png", text);
    if (!initWithTexture(texture, body, true)) {
        // No usable shape: the body must not stay in the world, which would then never empty.
        world->DestroyBody(body);
        return false;
    }
    // Without gravity the plate keeps its height while it slides. The bullet flag asks Box2D for
    // continuous collision, so a fast plate does not jump through another moving body between two
    // steps.
    body->SetGravityScale(0.0f);
    body->SetBullet(true);
    m_option = text;
    m_cut = false;
    m_sliceEntered = false;
    m_sliceExited = false;
    setZOrder(-1);
    // Runs 1, 2, 3, 4 and back to 1: from 4, 4 % 4 + 1 gives 1.
    s_columnCounter = s_columnCounter % 4 + 1;
    m_column = s_columnCounter;
    return true;
}

void Answer::start()
{
    if (m_body) {
        m_body->SetLinearVelocity(b2Vec2(m_entryType == kEntryFromLeft ? 500.0f : -500.0f, 0.0f));
    }
}
