#pragma once
// Loader and cache of physics shapes from PhysicsEditor's Box2D plist format ("gamePhysics.plist").

#include "engine/base/Types.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class b2Body;

namespace engine {

/// Process-wide. Holds the parsed shapes until reset(). A file that is missing, empty, of another format or with
/// an unknown fixture type logs its message and adds nothing.
class ShapeCache {
public:
    static ShapeCache* getInstance();
    /// Drops the instance (tests).
    static void purge();

    /// Reads every body of the file; false (and nothing added) on bad input.
    bool addShapesWithFile(const std::string& plist);
    /// Creates the shape's fixtures on the body (coordinates divided by the file's ptm_ratio). The fixture's user
    /// data holds the file's userdataCbValue as an integer. An unknown name adds nothing and logs once.
    void addFixturesToBody(b2Body* body, const std::string& shape);
    /// The anchor point of the shape as a fraction of its picture's size; (0, 0) for an unknown name.
    Vec2 anchorPointForShape(const std::string& shape) const;
    bool hasShape(const std::string& shape) const;
    /// Points per metre of the last file read (0 before any).
    float getPtmRatio() const { return m_ptmRatio; }
    /// Forgets every shape.
    void reset();

    struct Fixture;
    struct Body;
    ~ShapeCache();

private:
    ShapeCache();
    std::map<std::string, std::unique_ptr<Body>> m_bodies;
    float m_ptmRatio = 0;
};

} // namespace engine
