// Ray callback of the slicing ray cast.
#include "play/RaycastCallback.h"

#include "play/PolygonSprite.h"

float RaycastCallback::ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&, float)
{
    b2Body* body = fixture->GetBody();
    auto* node = reinterpret_cast<PolygonSprite*>(body->GetUserData().pointer);
    if (node && !node->getSliceEntered()) {
        node->setSliceEntered(true);
        node->setSliceExited(true);
        // The cut line is the vertical through the hit, reaching far beyond the plate on both sides.
        node->setEntryPoint(body->GetLocalPoint(b2Vec2(point.x, point.y - 10.0f)));
        node->setExitPoint(body->GetLocalPoint(b2Vec2(point.x, point.y + 10.0f)));
    }
    return 1.0f;
}
