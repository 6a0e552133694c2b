// PhysicsEditor shapes: metadata (format 1, ptm_ratio) and bodies (anchorpoint, fixtures of polygons or circles).

#include "engine/physics/ShapeCache.h"

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/render/GeometryStrings.h"

#include <box2d/box2d.h>

#include <cmath>
#include <set>

namespace engine {

// Turns a plist of physics shapes into plain descriptions kept by name, and later builds Box2D
// fixtures from them. addShapesWithFile() parses into a local map, already scaled to metres, and
// merges it into the shared one only when the whole file was accepted. addFixturesToBody() looks a
// name up there and creates one fixture per circle or usable polygon, so a file must be loaded
// before its names are used. No Box2D object is kept between the two steps, and one description
// can serve many bodies.
struct ShapeCache::Fixture {
    enum class Type { Polygon, Circle };
    Type type = Type::Polygon;
    float density = 0;
    float friction = 0;
    float restitution = 0;
    std::uint16_t categoryBits = 1;
    std::uint16_t maskBits = 0xFFFF;
    std::int16_t groupIndex = 0;
    bool isSensor = false;
    int callbackData = 0;
    std::vector<std::vector<b2Vec2>> polygons;
    float radius = 0;
    b2Vec2 center{0, 0};
};

// The anchor point is kept exactly as the file gives it; unlike the fixture coordinates, it is not
// divided by ptm_ratio.
struct ShapeCache::Body {
    Vec2 anchorPoint;
    std::vector<Fixture> fixtures;
};

namespace {

// A function-local static is built at first use, so the holder exists whichever of getInstance()
// and purge() runs first.
std::unique_ptr<ShapeCache>& instance()
{
    static std::unique_ptr<ShapeCache> cache;
    return cache;
}

// Accepts a null dictionary, so a missing "metadata" or "circle" section reads like a missing key.
// Plist numbers and booleans pass the cast too, because the plist reader stores them in a String
// subclass.
String* stringAt(Dictionary* d, const char* key)
{
    return d != nullptr ? dynamic_cast<String*>(d->objectForKey(key)) : nullptr;
}

// The fallback applies only when the key is absent or its value is not a String.
float number(Dictionary* d, const char* key, float fallback = 0)
{
    String* s = stringAt(d, key);
    return s != nullptr ? s->floatValue() : fallback;
}

// Box2D welds near points and makes any degenerate outline a 1 x 1 m box; refuse those outlines instead.
bool usablePolygon(const std::vector<b2Vec2>& points)
{
    if (points.size() < 3 || points.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) {
        return false;
    }
    // Shoelace sum: twice the signed area. The unit square (0,0) (1,0) (1,1) (0,1) adds 0 + 1 + 1
    // + 0 = 2, which is halved to 1 below.
    float area = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const b2Vec2& a = points[i];
        // The modulo joins the last point back to the first, closing the outline.
        const b2Vec2& b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // The absolute value accepts both windings. Points on one line sum to about zero and are
    // refused.
    return std::fabs(area) / 2 > b2_linearSlop * b2_linearSlop;
}

} // namespace

ShapeCache::ShapeCache() = default;
// Defined here because destroying the map's unique_ptr<Body> needs the complete Body, which the
// header only declares.
ShapeCache::~ShapeCache() = default;

ShapeCache* ShapeCache::getInstance()
{
    if (!instance()) {
        instance().reset(new ShapeCache());
    }
    return instance().get();
}

// Pointers from an earlier getInstance() dangle after this; the next call starts with an empty
// cache.
void ShapeCache::purge()
{
    instance().reset();
}

// Only the shapes go; m_ptmRatio keeps the value of the last file.
void ShapeCache::reset()
{
    m_bodies.clear();
}

bool ShapeCache::addShapesWithFile(const std::string& plist)
{
    if (FileUtils::getInstance()->fullPathForFilename(plist).empty()) {
        logWarning("Shape-file not found: %s", plist.c_str());
        return false;
    }
    Dictionary* root = plist::dictionaryFromFile(plist);
    if (root == nullptr || root->count() == 0) {
        logWarning("plist file empty or not existing: %s", plist.c_str());
        return false;
    }
    auto* metadata = dynamic_cast<Dictionary*>(root->objectForKey("metadata"));
    String* format = stringAt(metadata, "format");
    if (format == nullptr || format->intValue() != 1) {
        logWarning("Format not supported: %s", plist.c_str());
        return false;
    }
    const float ptm = number(metadata, "ptm_ratio");
    // A missing ratio reads as 0 and is refused here, before anything is divided by it. The
    // negated test also refuses NaN, which "ptm <= 0" would let through.
    if (!(ptm > 0)) {
        logWarning("Format not supported: %s (ptm_ratio)", plist.c_str());
        return false;
    }
    auto* bodies = dynamic_cast<Dictionary*>(root->objectForKey("bodies"));
    if (bodies == nullptr) {
        logWarning("plist file empty or not existing: %s", plist.c_str());
        return false;
    }

    // Bodies are collected here first, so an unknown fixture type in a late body can return false
    // without leaving half a file in m_bodies.
    std::map<std::string, std::unique_ptr<Body>> parsed;
    for (const auto& [name, value] : *bodies) {
        auto* bodyDict = dynamic_cast<Dictionary*>(value);
        if (bodyDict == nullptr) {
            continue;
        }
        auto body = std::make_unique<Body>();
        if (String* anchor = stringAt(bodyDict, "anchorpoint")) {
            body->anchorPoint = pointFromString(anchor->getString());
        }
        auto* fixtures = dynamic_cast<Array*>(bodyDict->objectForKey("fixtures"));
        // Without a "fixtures" array an empty one stands in. The body is still stored: hasShape()
        // is true for it, though it adds no fixtures.
        for (Ref* item : fixtures != nullptr ? *fixtures : *Array::create()) {
            auto* f = dynamic_cast<Dictionary*>(item);
            if (f == nullptr) {
                continue;
            }
            Fixture fixture;
            fixture.density = number(f, "density");
            fixture.friction = number(f, "friction");
            fixture.restitution = number(f, "restitution");
            fixture.categoryBits = static_cast<std::uint16_t>(number(f, "filter_categoryBits", 1));
            // A float holds integers up to 2^24 exactly, so a full 16-bit mask such as 65535
            // survives the trip through number().
            fixture.maskBits = static_cast<std::uint16_t>(number(f, "filter_maskBits", 0xFFFF));
            fixture.groupIndex = static_cast<std::int16_t>(number(f, "filter_groupIndex"));
            fixture.isSensor = stringAt(f, "isSensor") != nullptr && stringAt(f, "isSensor")->boolValue();
            fixture.callbackData = static_cast<int>(number(f, "userdataCbValue"));
            String* type = stringAt(f, "fixture_type");
            const std::string typeName = type != nullptr ? type->getString() : std::string();
            if (typeName == "POLYGON") {
                fixture.type = Fixture::Type::Polygon;
                auto* polygons = dynamic_cast<Array*>(f->objectForKey("polygons"));
                for (Ref* polygon : polygons != nullptr ? *polygons : *Array::create()) {
                    auto* points = dynamic_cast<Array*>(polygon);
                    if (points == nullptr) {
                        continue;
                    }
                    std::vector<b2Vec2> outline;
                    // Entries that are not strings are skipped. The outline's size is not judged
                    // here but by usablePolygon(), when fixtures are created.
                    for (Ref* p : *points) {
                        if (auto* text = dynamic_cast<String*>(p)) {
                            const Vec2 v = pointFromString(text->getString());
                            // With a ratio of 32, the point (64, 32) becomes (2, 1) metres.
                            outline.emplace_back(v.x / ptm, v.y / ptm);
                        }
                    }
                    fixture.polygons.push_back(std::move(outline));
                }
            } else if (typeName == "CIRCLE") {
                fixture.type = Fixture::Type::Circle;
                auto* circle = dynamic_cast<Dictionary*>(f->objectForKey("circle"));
                fixture.radius = number(circle, "radius") / ptm;
                if (String* position = stringAt(circle, "position")) {
                    const Vec2 c = pointFromString(position->getString());
                    fixture.center = b2Vec2(c.x / ptm, c.y / ptm);
                }
            } else {
                logWarning("Unknown fixtureType: %s in %s", typeName.c_str(), plist.c_str());
                return false;
            }
            body->fixtures.push_back(std::move(fixture));
        }
        parsed[name] = std::move(body);
    }
    // A name that is already cached gets the new body; other shapes from earlier files stay.
    for (auto& [name, body] : parsed) {
        m_bodies[name] = std::move(body);
    }
    // Stored coordinates are already in metres, so a later file with another ratio does not
    // rescale earlier shapes.
    m_ptmRatio = ptm;
    return true;
}

void ShapeCache::addFixturesToBody(b2Body* body, const std::string& shape)
{
    const auto it = m_bodies.find(shape);
    if (body == nullptr || it == m_bodies.end()) {
        // This set outlives reset() and purge(), so a name is reported once per process, even if
        // it goes missing again after a reload.
        static std::set<std::string> reported;
        if (body != nullptr && reported.insert(shape).second) {
            logWarning("ShapeCache: shape \"%s\" not loaded", shape.c_str());
        }
        return;
    }
    for (const Fixture& f : it->second->fixtures) {
        b2FixtureDef def;
        def.density = f.density;
        def.friction = f.friction;
        def.restitution = f.restitution;
        def.filter.categoryBits = f.categoryBits;
        def.filter.maskBits = f.maskBits;
        def.filter.groupIndex = f.groupIndex;
        def.isSensor = f.isSensor;
        // The field holds the number itself, not an address: contact code must cast it back to int
        // and never dereference it.
        def.userData.pointer = static_cast<uintptr_t>(f.callbackData);
        if (f.type == Fixture::Type::Circle) {
            b2CircleShape circle;
            circle.m_radius = f.radius;
            circle.m_p = f.center;
            // A shape on the stack is enough, since CreateFixture() clones it.
            def.shape = &circle;
            body->CreateFixture(&def);
            continue;
        }
        // Each outline becomes its own fixture, so a concave shape split into three polygons
        // yields three. All share the density, filter and user data set above.
        for (const std::vector<b2Vec2>& outline : f.polygons) {
            if (!usablePolygon(outline)) {
                logWarning("ShapeCache: shape \"%s\" has an unusable polygon of %zu points", shape.c_str(), outline.size());
                // Only this outline is left out; the fixture's remaining polygons are still
                // created.
                continue;
            }
            b2PolygonShape polygon;
            polygon.Set(outline.data(), static_cast<int32>(outline.size()));
            def.shape = &polygon;
            body->CreateFixture(&def);
        }
    }
}

// An unknown name and a stored anchor of (0, 0) give the same result; hasShape() tells them apart.
Vec2 ShapeCache::anchorPointForShape(const std::string& shape) const
{
    const auto it = m_bodies.find(shape);
    return it == m_bodies.end() ? Vec2() : it->second->anchorPoint;
}

bool ShapeCache::hasShape(const std::string& shape) const
{
    return m_bodies.count(shape) != 0;
}

} // namespace engine
