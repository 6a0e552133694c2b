// Pictures decoded ahead of their use on the loader's workers: the texture cache takes them as it would have
// decoded them itself, and a missing or damaged picture says the same one line when it is used.
#include "RenderTestSupport.h"

#include "engine/base/Log.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using engine::ImageLoader;
using engine::Pixel;

// Asks the loader to decode pictures by name, then requests the same names from the texture cache,
// where a finished picture or a failure comes to light. The files are written into the test's own
// directory first. The loader is one shared instance with worker threads, so teardown resets it
// before the base fixture's teardown, and no request carries over into the next test.
class ImageLoaderTest : public render_test::RenderTest {
protected:
    void TearDown() override
    {
        ImageLoader::reset();
        RenderTest::TearDown();
    }

    void writeSquare(const std::string& name, Pixel colour)
    {
        engine::Image image(64, 48);
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                image.setPixel(x, y, colour);
            }
        }
        writePicture(name, image);
    }
};

TEST_F(ImageLoaderTest, APrefetchedPictureIsTakenByTheCacheAsItWouldHaveDecodedIt)
{
    writeSquare("ahead.png", {30, 140, 220, 255});
    writeSquare("inline.png", {30, 140, 220, 255});
    ImageLoader* loader = ImageLoader::getInstance();
    // The same name twice in one request makes one pending job, hence the count of 1 below.
    loader->prefetch({"ahead.png", "ahead.png"});
    EXPECT_EQ(loader->waiting(), 1u) << "asked for once";
    engine::Texture2D* ahead = engine::TextureCache::getInstance()->addImage("ahead.png");
    // This name was never prefetched, so the cache decodes it on the spot and supplies the
    // reference to compare with.
    engine::Texture2D* inline_ = engine::TextureCache::getInstance()->addImage("inline.png");
    ASSERT_NE(ahead, nullptr);
    ASSERT_NE(inline_, nullptr);
    EXPECT_EQ(loader->waiting(), 0u) << "taken by the cache";
    EXPECT_EQ(ahead->getImage().getWidth(), inline_->getImage().getWidth());
    EXPECT_EQ(ahead->getImage().getHeight(), inline_->getImage().getHeight());
    EXPECT_EQ(ahead->getImage().getPixel(10, 10).b, inline_->getImage().getPixel(10, 10).b);
    // A cached picture is not decoded again.
    loader->prefetch({"ahead.png"});
    EXPECT_EQ(loader->waiting(), 0u);
    engine::Sprite* sprite = engine::Sprite::create("ahead.png");
    sprite->setPosition(100, 100);
    EXPECT_TRUE(render_test::near(at(renderFrame(sprite), 100, 100), {30, 140, 220, 255}, 2));
}

TEST_F(ImageLoaderTest, MissingAndDamagedPicturesSayTheirOneLineWhenUsed)
{
    // The file exists and starts like a PNG but holds no picture, so it fails in decoding and not
    // in lookup. The temporary stream closes at the end of the statement, so the bytes are written
    // before the prefetch.
    std::ofstream(m_dir / "damaged.png", std::ios::binary) << "\x89PNG this is no picture";
    engine::LogCapture capture;
    ImageLoader::getInstance()->prefetch({"absent.png", "damaged.png"});
    EXPECT_EQ(capture.lines().size(), 0u) << "asking ahead says nothing";
    // Both rounds must return null, while the counts of 1 below show that the second round adds no
    // further line.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(engine::TextureCache::getInstance()->addImage("absent.png"), nullptr);
        EXPECT_EQ(engine::TextureCache::getInstance()->addImage("damaged.png"), nullptr);
    }
    EXPECT_EQ(capture.countContaining("\"absent.png\" not found"), 1u);
    EXPECT_EQ(capture.countContaining("\"damaged.png\" cannot be decoded"), 1u);
}

TEST_F(ImageLoaderTest, AWorkerThatMetADamagedPictureLeavesNothingBehindWhenItEnds)
{
    std::ofstream(m_dir / "damaged.png", std::ios::binary) << "\x89PNG this is no picture";
    ImageLoader* loader = ImageLoader::getInstance();
    loader->prefetch({"damaged.png"});
    // Long enough for a worker to take it up: then the cache waits for that worker's result.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Capturing starts after the wait, so the warning counted below has to be logged when the
    // cache asks, not when the worker fails.
    engine::LogCapture capture;
    EXPECT_EQ(engine::TextureCache::getInstance()->addImage("damaged.png"), nullptr);
    EXPECT_EQ(capture.countWarningsContaining("\"damaged.png\" cannot be decoded"), 1u);
    EXPECT_EQ(capture.countContaining("(decoded ahead)"), 1u) << "a worker decoded it";
    ImageLoader::reset(); // the workers end
#if defined(__SANITIZE_ADDRESS__)
    // Comes after the reset because what is kept per thread is given back when the thread ends. A
    // nonzero result means leaks were found; this form of the check does not end the process.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "what SDL kept for the worker's error is given back";
#endif
}

TEST_F(ImageLoaderTest, StoppingJoinsTheWorkersWithPicturesStillAskedFor)
{
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        names.push_back("many" + std::to_string(i) + ".png");
        writeSquare(names.back(), {200, 10, 10, 255});
    }
    ImageLoader::getInstance()->prefetch(names);
    ImageLoader::reset(); // must neither hang nor leave a thread behind
    EXPECT_EQ(ImageLoader::getInstance()->waiting(), 0u);
    // The last of the forty names: a request dropped by the reset must not keep the cache from
    // loading the picture.
    EXPECT_NE(engine::TextureCache::getInstance()->addImage("many39.png"), nullptr) << "decoded here instead";
}

} // namespace
