// A textured polygon that follows a physics body: the answer plates and the pieces cut from them.
#pragma once

#include "engine/scene/PolygonNode.h"

#include <box2d/box2d.h>

#include <string>

namespace engine {
class Texture2D;
}

class PolygonSprite : public engine::PolygonNode {
public:
    /// A node drawn from the polygon of the body's first fixture; answer text "AlreadyCutSpite"; autoreleased.
    static PolygonSprite* spriteWithTexture(engine::Texture2D* texture, b2Body* body, bool whole);
    ~PolygonSprite() override;

    /// Points := the first fixture's polygon in body-local pixels; the body's user data := this node.
    virtual bool initWithTexture(engine::Texture2D* texture, b2Body* body, bool whole);
    virtual bool initWithWorld(b2World* world);
    /// Node position and body position together (the body keeps its angle).
    virtual void setPosition(const engine::Vec2& position) override;
    using engine::Node::setPosition;
    virtual b2Body* getBody() const { return m_body; }
    virtual void setBody(b2Body* body) { m_body = body; }
    virtual bool getOriginal() const { return m_original; }
    virtual void setOriginal(bool whole) { m_original = whole; }
    virtual b2Vec2 getCentriod() const { return m_centroid; }
    virtual void setCentriod(b2Vec2 centroid) { m_centroid = centroid; }

    /// A dynamic body at the position (metres) with the fixtures of the named shape; the node's anchor is
    /// the shape's anchor point. The density, friction and restitution of the shape file apply.
    b2Body* createBodyForWorld(b2World* world, b2Vec2 position, float angle, float density, float friction,
                               float restitution, const std::string& shapeName);
    /// The first fixture collides with nothing from now on.
    void deactivateCollisions();

    /// Translation = body position x 32, rotation = body angle; the position property is not used.
    engine::AffineTransform nodeToParentTransform() override;

    int getTag() const { return m_plateTag; }
    void setPlateTag(int tag) { m_plateTag = tag; }
    const std::string& getOption() const { return m_option; }
    void setOption(const std::string& text) { m_option = text; }
    bool getSliceEntered() const { return m_sliceEntered; }
    void setSliceEntered(bool entered) { m_sliceEntered = entered; }
    bool getSliceExited() const { return m_sliceExited; }
    void setSliceExited(bool exited) { m_sliceExited = exited; }
    b2Vec2 getEntryPoint() const { return m_entryPoint; }
    void setEntryPoint(b2Vec2 point) { m_entryPoint = point; }
    b2Vec2 getExitPoint() const { return m_exitPoint; }
    void setExitPoint(b2Vec2 point) { m_exitPoint = point; }
    bool isCut() const { return m_cut; }
    void setCut(bool cut) { m_cut = cut; }

protected:
    PolygonSprite() = default;

    int m_plateTag = 0;
    std::string m_option;
    b2Body* m_body = nullptr;
    bool m_original = false;
    bool m_sliceEntered = false;
    bool m_sliceExited = false;
    b2Vec2 m_entryPoint{0.0f, 0.0f};
    b2Vec2 m_exitPoint{0.0f, 0.0f};
    bool m_cut = false;
    b2Vec2 m_centroid{0.0f, 0.0f};
};
