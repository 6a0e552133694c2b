// The slicing ray cast: the first ray that crosses a plate marks it for a vertical cut through the hit.
#pragma once

#include <box2d/box2d.h>

class RaycastCallback : public b2RayCastCallback {
public:
    /// Marks the fixture's node once; returns 1 so the ray goes on through every fixture.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;
};
