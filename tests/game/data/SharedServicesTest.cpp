// Shared services of the facade: the frame-point file read once per process, and sprite sheets added by name.
#include "GameTest.h"

#include "engine/base/Dictionary.h"
#include "engine/platform/Plist.h"
#include "engine/scene/SpriteFrameCache.h"

#include <filesystem>
#include <string>

namespace {

class SharedServicesTest : public game_test::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        useLaunchDirectories();
    }
};

TEST_F(SharedServicesTest, FramePointFileIsReadOncePerProcess)
{
    engine::Dictionary* points = Utility::getDictCharPos();
    ASSERT_NE(points, nullptr);
    const std::size_t entries = points->count();
    EXPECT_GT(entries, 0u);

    // With the content gone the kept dictionary still answers: nothing is read again.
    const std::filesystem::path empty = scratch() / "no-content";
    std::filesystem::create_directories(empty);
    engine::FileUtils::getInstance()->setResourceRoot(empty.string());
    log().clear();
    EXPECT_EQ(Utility::getDictCharPos(), points);
    EXPECT_EQ(Utility::getDictCharPos()->count(), entries);
    EXPECT_EQ(log().countContaining("FramePoints.plist"), 0u);

    // A new process (the reset) reads it again and, the file being missing, logs it without a crash.
    Utility::resetProcessState();
    EXPECT_EQ(Utility::getDictCharPos(), nullptr);
    EXPECT_GE(log().countContaining("FramePoints.plist"), 1u);
}

TEST_F(SharedServicesTest, SpriteSheetAddsEveryFrameOfItsPlist)
{
    engine::Dictionary* sheet = engine::plist::dictionaryFromFile("WeaponMale_20.plist");
    ASSERT_NE(sheet, nullptr);
    auto* frames = dynamic_cast<engine::Dictionary*>(sheet->objectForKey("frames"));
    ASSERT_NE(frames, nullptr);
    ASSERT_GT(frames->count(), 0u);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (const std::string& name : frames->keys()) {
        EXPECT_EQ(cache->spriteFrameByName(name), nullptr) << name << " before";
    }
    Utility::addSpriteSheet("WeaponMale_20");
    for (const std::string& name : frames->keys()) {
        EXPECT_NE(cache->spriteFrameByName(name), nullptr) << name;
    }

    log().clear();
    Utility::addSpriteSheet("noSuchSheet");
    EXPECT_GE(log().countContaining("noSuchSheet"), 1u);
}

} // namespace
