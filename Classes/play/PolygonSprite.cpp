// Textured physics polygon: its points come from the body's first fixture, its transform from the body.
#include "play/PolygonSprite.h"

#include "data/Utility.h"

#include "engine/base/Log.h"
#include "engine/physics/ShapeCache.h"

#include <cmath>
#include <vector>

// Keeps a textured polygon node and a Box2D body in step. Set-up copies the corners of the body's
// first fixture into the node and stores the node in the body's user data, where the ray callback
// finds it; the destructor clears that link. From then on the body leads: setPosition writes to it
// and nodeToParentTransform reads place and angle back from it. While m_body is set, the body it
// points at must still exist.
PolygonSprite* PolygonSprite::spriteWithTexture(engine::Texture2D* texture, b2Body* body, bool whole)
{
    auto* sprite = new PolygonSprite();
    if (!sprite->initWithTexture(texture, body, whole)) {
        delete sprite;
        return nullptr;
    }
    sprite->setOption("AlreadyCutSpite");
    sprite->autorelease();
    return sprite;
}

PolygonSprite::~PolygonSprite()
{
    // The world may outlive the node (a piece removed by the sweep has no body any more; a plate still
    // in the world lets go of it here).
    if (m_body) {
        // With the back-pointer at zero, the ray callback reads null for this body and skips it.
        m_body->GetUserData().pointer = 0;
    }
}

bool PolygonSprite::initWithTexture(engine::Texture2D* texture, b2Body* body, bool whole)
{
    std::vector<engine::Vec2> points;
    // Box2D puts each new fixture at the head of this list, so with several fixtures the last one
    // created supplies the outline.
    b2Fixture* fixture = body ? body->GetFixtureList() : nullptr;
    if (fixture && fixture->GetType() == b2Shape::e_polygon) {
        const auto* shape = static_cast<const b2PolygonShape*>(fixture->GetShape());
        for (int i = 0; i < shape->m_count; ++i) {
            // The vertices are body-local: the body's place and rotation enter only through
            // nodeToParentTransform().
            points.emplace_back(shape->m_vertices[i].x * Utility::kPixelsPerMetre,
                                shape->m_vertices[i].y * Utility::kPixelsPerMetre);
        }
    } else {
        engine::logWarning("plate body has no polygon fixture; it draws nothing");
    }
    if (!engine::PolygonNode::initWithPointsAndTexture(points, texture)) {
        return false;
    }
    // Linked only after the polygon is built, so a failed set-up leaves the body's user data
    // untouched and the destructor has nothing to clear.
    m_body = body;
    if (body) {
        body->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    }
    m_original = whole;
    return true;
}

bool PolygonSprite::initWithWorld(b2World*)
{
    m_plateTag = 0;
    return true;
}

void PolygonSprite::setPosition(const engine::Vec2& position)
{
    engine::Node::setPosition(position);
    if (m_body) {
        // Box2D does not allow SetTransform during a world step, so a node with a body must not be
        // moved from a contact callback.
        m_body->SetTransform(b2Vec2(position.x / Utility::kPixelsPerMetre, position.y / Utility::kPixelsPerMetre),
                             m_body->GetAngle());
    }
}

b2Body* PolygonSprite::createBodyForWorld(b2World* world, b2Vec2 position, float angle, float, float, float,
                                          const std::string& shapeName)
{
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.position = position;
    definition.angle = angle;
    definition.awake = true;
    definition.allowSleep = true;
    definition.enabled = true;
    definition.gravityScale = 1.0f;
    b2Body* body = world->CreateBody(&definition);
    engine::ShapeCache* shapes = engine::ShapeCache::getInstance();
    shapes->addFixturesToBody(body, shapeName);
    setAnchorPoint(shapes->anchorPointForShape(shapeName));
    // The body is only returned: m_body and the user data stay as they were, and linking the two
    // is left to the caller.
    return body;
}

void PolygonSprite::deactivateCollisions()
{
    if (!m_body || !m_body->GetFixtureList()) {
        return;
    }
    b2Fixture* fixture = m_body->GetFixtureList();
    // Starts from the present filter so that groupIndex is carried over unchanged.
    b2Filter filter = fixture->GetFilterData();
    filter.categoryBits = 0;
    filter.maskBits = 0;
    fixture->SetFilterData(filter);
}

engine::AffineTransform PolygonSprite::nodeToParentTransform()
{
    if (!m_body) {
        return engine::Node::nodeToParentTransform();
    }
    const b2Vec2 position = m_body->GetPosition();
    const float c = std::cos(m_body->GetAngle());
    const float s = std::sin(m_body->GetAngle());
    // At a body angle of 90 degrees c is 0 and s is 1, so the local point (10, 0) lands 10 pixels
    // above the body's position. The node's own scale, rotation and anchor do not enter.
    return engine::AffineTransform{c, s, -s, c, position.x * Utility::kPixelsPerMetre,
                                   position.y * Utility::kPixelsPerMetre};
}
