// The PhysicsEditor shape loader: fixtures and anchor points of a good file; bad files log and add nothing.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/physics/ShapeCache.h"
#include "engine/platform/FileUtils.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Feeds generated shape files to the ShapeCache and checks what reaches a Box2D body. This
// function builds the plist text, with the format number and the first fixture's type left open so
// that a test can spoil either one. Each test writes such text into a scratch directory set as the
// resource root, loads it by bare name, then has the cache add fixtures to a body in the test's
// own world. The good file is checked property by property, and the bad ones by log message and by
// an untouched body. The cache and the file utilities are shared singletons, so TearDown resets
// them between tests.
std::string shapeFile(const std::string& format, const std::string& fixtureType)
{
    // One body with two fixture entries: the first holds two polygons, a 64 x 32 box with a
    // triangle on top, and the second is a circle. Coordinates are in pixels, and ptm_ratio 32
    // turns them into metres. The type argument affects only the first entry, so the circle stays
    // valid even when that type is unknown.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>bodies</key>
  <dict>
    <key>iconWoodenPlate</key>
    <dict>
      <key>anchorpoint</key><string>{ 0.25,0.5 }</string>
      <key>fixtures</key>
      <array>
        <dict>
          <key>density</key><real>2</real>
          <key>friction</key><real>0.5</real>
          <key>restitution</key><real>0.2</real>
          <key>filter_categoryBits</key><integer>2</integer>
          <key>filter_maskBits</key><integer>65533</integer>
          <key>filter_groupIndex</key><integer>-1</integer>
          <key>isSensor</key><false/>
          <key>userdataCbValue</key><string>7</string>
          <key>fixture_type</key><string>)" + fixtureType + R"(</string>
          <key>polygons</key>
          <array>
            <array><string>{0,0}</string><string>{64,0}</string><string>{64,32}</string><string>{0,32}</string></array>
            <array><string>{0,32}</string><string>{64,32}</string><string>{32,64}</string></array>
          </array>
        </dict>
        <dict>
          <key>density</key><real>1</real>
          <key>friction</key><real>0</real>
          <key>restitution</key><real>0</real>
          <key>filter_categoryBits</key><integer>1</integer>
          <key>filter_maskBits</key><integer>65535</integer>
          <key>filter_groupIndex</key><integer>0</integer>
          <key>isSensor</key><true/>
          <key>userdataCbValue</key><string></string>
          <key>fixture_type</key><string>CIRCLE</string>
          <key>circle</key>
          <dict><key>radius</key><real>16</real><key>position</key><string>{32,32}</string></dict>
        </dict>
      </array>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>)" + format + R"(</integer>
    <key>ptm_ratio</key><real>32</real>
  </dict>
</dict>
</plist>
)";
}

class ShapeCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps parallel runs apart. Tests within one process share the name, which
        // works because TearDown removes the directory each time.
        m_dir = std::filesystem::temp_directory_path() / ("slicequiz-shapes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        engine::FileUtils::getInstance()->setResourceRoot(m_dir.string());
        engine::FileUtils::getInstance()->setSearchResolutionsOrder({});
    }
    void TearDown() override
    {
        engine::ShapeCache::purge();
        engine::AutoreleasePool::getInstance().clear();
        engine::FileUtils::reset();
        // The error_code overload keeps a failed removal from throwing out of the tear-down.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    void write(const std::string& name, const std::string& text)
    {
        // Binary mode stores the text byte for byte, and an empty text still creates a file of
        // zero bytes, which the empty.plist case relies on.
        FILE* f = std::fopen((m_dir / name).string().c_str(), "wb");
        // A fatal assertion returns from this helper only; the calling test is marked failed but
        // carries on.
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    static int fixtureCount(b2Body* body)
    {
        // Box2D keeps a body's fixtures in a linked list, so they are counted by walking it.
        int n = 0;
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            ++n;
        }
        return n;
    }

    std::filesystem::path m_dir;
    // The world owns the bodies made in the tests, so none is destroyed by hand. It is never
    // stepped, so gravity moves nothing.
    b2World m_world{b2Vec2(0, -5)};
};

TEST_F(ShapeCacheTest, GoodFileGivesFixturesInMetresWithTheirProperties)
{
    write("gamePhysics.plist", shapeFile("1", "POLYGON"));
    engine::ShapeCache* cache = engine::ShapeCache::getInstance();
    ASSERT_TRUE(cache->addShapesWithFile("gamePhysics.plist"));
    EXPECT_FLOAT_EQ(cache->getPtmRatio(), 32);
    EXPECT_EQ(cache->anchorPointForShape("iconWoodenPlate"), engine::Vec2(0.25f, 0.5f));

    b2BodyDef def;
    // Box2D gives mass only to dynamic bodies; with the default static type the mass check below
    // would read 0.
    def.type = b2_dynamicBody;
    b2Body* body = m_world.CreateBody(&def);
    cache->addFixturesToBody(body, "iconWoodenPlate");
    // Three from two file entries, because each polygon of the first entry becomes a fixture of
    // its own.
    ASSERT_EQ(fixtureCount(body), 3);

    int polygons = 0;
    int circles = 0;
    // Sorts the fixtures by shape type and so does not depend on their order in the list.
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        if (f->GetType() == b2Shape::e_circle) {
            ++circles;
            const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
            // The file's radius 16 and centre 32 divided by 32 pixels per metre give 0.5 and 1.
            EXPECT_FLOAT_EQ(circle->m_radius, 0.5f);
            EXPECT_FLOAT_EQ(circle->m_p.x, 1.0f);
            EXPECT_TRUE(f->IsSensor());
            continue;
        }
        ++polygons;
        EXPECT_FLOAT_EQ(f->GetDensity(), 2);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.5f);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.2f);
        EXPECT_EQ(f->GetFilterData().categoryBits, 2);
        // 65533 is 65535 - 2, so the mask leaves out exactly the fixture's own category bit.
        EXPECT_EQ(f->GetFilterData().maskBits, 65533);
        EXPECT_EQ(f->GetFilterData().groupIndex, -1);
        EXPECT_FALSE(f->IsSensor());
        // The file holds the text "7"; it arrives as a number stored in the user data pointer, not
        // as an address to follow.
        EXPECT_EQ(f->GetUserData().pointer, 7u);
        const auto* polygon = static_cast<const b2PolygonShape*>(f->GetShape());
        // Zero is a valid start for the maximum, since no vertex in the file is negative.
        float maxX = 0;
        float maxY = 0;
        for (int i = 0; i < polygon->m_count; ++i) {
            maxX = std::max(maxX, polygon->m_vertices[i].x);
            maxY = std::max(maxY, polygon->m_vertices[i].y);
        }
        EXPECT_FLOAT_EQ(maxX, 2.0f) << "64 file pixels at 32 per metre";
        // The box ends at 32 / 32 = 1 and the triangle's tip at 64 / 32 = 2; either polygon may
        // come first.
        EXPECT_TRUE(maxY == 1.0f || maxY == 2.0f);
    }
    EXPECT_EQ(polygons, 2);
    EXPECT_EQ(circles, 1);
    // A 2 x 1 m box and a triangle of base 2 m and height 1 m at density 2, and a circle of radius 0.5 m at
    // density 1 (a sensor still has mass in Box2D).
    EXPECT_NEAR(body->GetMass(), 2.0f * 2.0f + 2.0f * 1.0f + 3.14159265f * 0.25f, 0.01f);

    cache->reset();
    EXPECT_FALSE(cache->hasShape("iconWoodenPlate"));
}

TEST_F(ShapeCacheTest, BadFilesLogTheirMessageAndAddNothing)
{
    write("format2.plist", shapeFile("2", "POLYGON"));
    write("unknownType.plist", shapeFile("1", "BOX"));
    write("empty.plist", "");
    write("emptyDict.plist", R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict/></plist>)");
    // Each row pairs a file with the message it must log. A file that is absent has its own
    // message, while a file of zero bytes and a well-formed plist with an empty dictionary share
    // one.
    const struct {
        const char* file;
        const char* message;
    } rows[] = {
        {"format2.plist", "Format not supported"},
        {"unknownType.plist", "Unknown fixtureType"},
        {"absent.plist", "Shape-file not found"},
        {"empty.plist", "plist file empty or not existing"},
        {"emptyDict.plist", "plist file empty or not existing"},
    };
    for (const auto& row : rows) {
        engine::ShapeCache* cache = engine::ShapeCache::getInstance();
        // A new capture for each row, so messages logged for earlier files do not enter the count.
        engine::LogCapture capture;
        EXPECT_FALSE(cache->addShapesWithFile(row.file)) << row.file;
        EXPECT_EQ(capture.countContaining(row.message), 1u) << row.file;
        // For unknownType.plist this also shows that the valid circle is not enough to register
        // the shape.
        EXPECT_FALSE(cache->hasShape("iconWoodenPlate")) << row.file;
        b2BodyDef def;
        b2Body* body = m_world.CreateBody(&def);
        // Asking for a shape that was never added must leave the body as it was.
        cache->addFixturesToBody(body, "iconWoodenPlate");
        EXPECT_EQ(fixtureCount(body), 0) << row.file;
        // An unknown name gives the zero vector, which differs from the (0.25, 0.5) that the
        // generated files carry.
        EXPECT_EQ(cache->anchorPointForShape("iconWoodenPlate"), engine::Vec2()) << row.file;
    }
}

} // namespace
