// Regression: a sheet whose frames were dropped as unused must load again when it is asked for again
// (a second level with the same ninja found no frames of its sheets).
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Headless.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

TEST(SpriteFrameCacheReload, ASheetWhoseFramesWereDroppedLoadsAgain)
{
    engine::Headless headless;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(SLICEQUIZ_ASSETS_DIR);
    files->setSearchResolutionsOrder({"iPad/Ninja/Face"});
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->removeSpriteFrames();

    cache->addSpriteFramesWithFile("Face.plist");
    ASSERT_NE(cache->spriteFrameByName("face_1.png"), nullptr);
    engine::AutoreleasePool::getInstance().clear();
    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(cache->count(), 0u);

    cache->addSpriteFramesWithFile("Face.plist");
    EXPECT_NE(cache->spriteFrameByName("face_1.png"), nullptr);
    cache->removeSpriteFramesFromFile("Face.plist");
    EXPECT_EQ(cache->count(), 0u);
    cache->removeSpriteFrames();
}
