// Textures: premultiplied and straight alpha blend alike, the default pixel format switch quantises new
// textures, and textures come back after a lost graphics context (render textures included).

#include "RenderTestSupport.h"

#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

using engine::Pixel;

// Makes textures from single-colour images, generated files and memory, and checks both what they
// draw and what the log says. The tests follow a texture through its life: blending, loading, a
// cut file, the pixel format, a lost graphics context, sharing in TextureCache, and giving up its
// pixels in memory. Several of them depend on order: a LogCapture starts before the load it
// watches, and the autorelease pool is cleared before the cache is swept. The default pixel format
// is shared by new textures, so the test that changes it sets it back.
engine::Image filled(int w, int h, Pixel p)
{
    engine::Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y, p);
        }
    }
    return image;
}

class TextureTest : public render_test::RenderTest {};

// Half red over white gives 128 + 127 = 255 in red and 127 in green and blue, whether the 128 is
// worked out by the blend or already stored. At opacity 128 the alpha falls to 128 * 128 / 255,
// about 64. For the premultiplied texture the opacity must scale the colour as well, or red would
// stay at 128.
TEST_F(TextureTest, PremultipliedAndStraightHalfRedBlendTheSame)
{
    const struct {
        const char* name;
        Pixel stored;
        bool premultiplied;
    } rows[] = {{"straight", {255, 0, 0, 128}, false}, {"premultiplied", {128, 0, 0, 128}, true}};
    for (const auto& row : rows) {
        engine::Texture2D* texture = engine::Texture2D::createWithImage(filled(20, 20, row.stored), row.premultiplied);
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        EXPECT_EQ(sprite->getBlendMode(),
                  row.premultiplied ? engine::BlendMode::Premultiplied : engine::BlendMode::Straight);
        sprite->setPosition(100, 100);
        // The second argument is the colour behind the sprite, which decides how much the
        // transparent half contributes.
        Pixel got = at(renderFrame(sprite, engine::Color4B(255, 255, 255, 255)), 100, 100);
        EXPECT_TRUE(render_test::near(got, {255, 127, 127, 255}, 3)) << row.name << " over white: " << render_test::describe(got);
        sprite->setOpacity(128);
        got = at(renderFrame(sprite, engine::Color4B(0, 0, 0, 255)), 100, 100);
        EXPECT_TRUE(render_test::near(got, {64, 0, 0, 255}, 3)) << row.name << " at half opacity: " << render_test::describe(got);
    }
}

TEST_F(TextureTest, JpegPicturesLoadLikePng)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 40, 90, 200, 255));
    ASSERT_EQ(IMG_SaveJPG(surface, (m_dir / "bg_1.jpg").string().c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    engine::Sprite* sprite = engine::Sprite::create("bg_1.jpg");
    EXPECT_EQ(sprite->getContentSize(), engine::Size(32, 32));
    sprite->setPosition(100, 100);
    const Pixel got = at(renderFrame(sprite), 100, 100);
    // JPEG is lossy, so the tolerance is wider than for the PNG pictures.
    EXPECT_TRUE(render_test::near(got, {40, 90, 200, 255}, 6)) << render_test::describe(got);
}

TEST_F(TextureTest, APictureCutShortStillShowsAndIsNamedInTheLog)
{
    // A picture with detail in every row, so that the cut falls in the middle of its image data.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const SDL_Rect dot{x, y, 1, 1};
            // The product is at most 255 * 255 = 65025, and shifted right by 8 that is 254, so it
            // fits a byte.
            SDL_FillRect(surface, &dot, SDL_MapRGBA(surface->format, static_cast<Uint8>(x), static_cast<Uint8>(y),
                                                    static_cast<Uint8>((x * y) >> 8), 255));
        }
    }
    ASSERT_EQ(IMG_SaveJPG(surface, (m_dir / "whole.jpg").string().c_str(), 95), 0) << IMG_GetError();
    ASSERT_EQ(IMG_SavePNG(surface, (m_dir / "whole.png").string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    for (const char* name : {"whole.jpg", "whole.png"}) {
        std::ifstream in(m_dir / name, std::ios::binary);
        // The extra parentheses round the first iterator keep this from being read as a function
        // declaration.
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(engine::Image::endsWhole(bytes)) << name;
        // Two thirds of the file keeps the header, with the picture's size, and loses the end that
        // endsWhole looks for.
        bytes.resize(bytes.size() * 2 / 3);
        EXPECT_FALSE(engine::Image::endsWhole(bytes)) << name << " cut";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a sprite loads it.
        std::ofstream(m_dir / (std::string("cut-") + name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    engine::LogCapture capture;
    engine::Sprite* whole = engine::Sprite::create("whole.jpg");
    engine::Sprite* cut = engine::Sprite::create("cut-whole.jpg");
    // The sprite itself is not needed; loading it is what puts the PNG's name in the log.
    engine::Sprite::create("cut-whole.png");
    // "whole.jpg" is also part of "cut-whole.jpg", so this count takes in both files. A warning
    // about the whole picture would make it 2.
    EXPECT_EQ(capture.countWarningsContaining("whole.jpg"), 1u) << "the cut JPEG is named once";
    EXPECT_EQ(capture.countWarningsContaining("\"cut-whole.jpg\" is cut short"), 1u);
    EXPECT_EQ(capture.countWarningsContaining("cut-whole.png"), 1u) << "a cut PNG is named too (cut short or undecodable)";
    EXPECT_EQ(cut->getContentSize(), whole->getContentSize()) << "what was read still shows";
}

// With 4 bits a channel moves to the nearest multiple of 17: 100 becomes 6 * 17 = 102 and 150
// becomes 9 * 17 = 153. In RGB565 the 5-bit value for 100 is 12, which widens to 99. The formats
// without alpha read back as opaque, 255 instead of 100.
TEST_F(TextureTest, DefaultPixelFormatQuantisesNewTextures)
{
    const Pixel source{100, 150, 200, 100};
    const struct {
        engine::PixelFormat format;
        Pixel expected;
    } rows[] = {
        {engine::PixelFormat::RGBA8888, {100, 150, 200, 100}},
        {engine::PixelFormat::RGBA4444, {102, 153, 204, 102}},
        {engine::PixelFormat::RGB565, {99, 150, 198, 255}},
        {engine::PixelFormat::RGB888, {100, 150, 200, 255}},
    };
    for (const auto& row : rows) {
        // Must come before the texture is made, as the format is applied on creation.
        engine::Texture2D::setDefaultAlphaPixelFormat(row.format);
        engine::Texture2D* texture = engine::Texture2D::createWithImage(filled(2, 2, source));
        EXPECT_EQ(texture->getPixelFormat(), row.format);
        const Pixel got = texture->getImage().getPixel(1, 1);
        EXPECT_TRUE(render_test::near(got, row.expected, 1) && std::abs(got.a - row.expected.a) <= 1)
            << static_cast<int>(row.format) << ": " << render_test::describe(got);
    }
    // The default is a static setting of Texture2D and would otherwise outlast this test. The
    // EXPECT checks above do not return early, so a mismatch still reaches this line.
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
}

TEST_F(TextureTest, TexturesComeBackAfterALostContext)
{
    writePicture("tile.png", filled(20, 20, {0, 200, 0, 255}));
    engine::Node* root = engine::Node::create();
    engine::Sprite* sprite = engine::Sprite::create("tile.png");
    sprite->setPosition(50, 100);
    root->addChild(sprite);
    engine::RenderTexture* rt = engine::RenderTexture::create(20, 20);
    // Nothing is drawn between begin and end, so the clear colour, opaque blue, is the whole
    // content.
    rt->beginWithClear(0, 0, 1, 1);
    rt->end();
    rt->setPosition(150, 100);
    root->addChild(rt);
    // Drawing once before the loss makes sure the textures have been in use on the device.
    EXPECT_EQ(at(renderFrame(root), 50, 100), (Pixel{0, 200, 0, 255}));

    m_renderer->invalidateTextures();
    engine::Image frame = renderFrame(root);
    EXPECT_EQ(at(frame, 50, 100), (Pixel{0, 200, 0, 255}));
    EXPECT_EQ(at(frame, 150, 100), (Pixel{0, 0, 255, 255})) << "render texture content survives";

    // Reloading reads the files again (the context came back with the content as it is now).
    writePicture("tile.png", filled(20, 20, {200, 0, 200, 255}));
    engine::TextureCache::getInstance()->reloadAllTextures();
    frame = renderFrame(root);
    EXPECT_EQ(at(frame, 50, 100), (Pixel{200, 0, 200, 255}));
    // The render texture has no file to read again, so reloading must leave its blue as it was.
    EXPECT_EQ(at(frame, 150, 100), (Pixel{0, 0, 255, 255}));
}

TEST_F(TextureTest, CacheSharesTexturesAndDropsUnusedOnes)
{
    writePicture("tile.png", filled(4, 4, {0, 200, 0, 255}));
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::Texture2D* first = cache->addImage("tile.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache->addImage("tile.png"), first);
    // The holder keeps the sprite alive and the sprite keeps the texture. Once the pool is
    // cleared, that is the one use left outside the cache.
    engine::RefPtr<engine::Sprite> holder = engine::Sprite::create("tile.png");
    engine::AutoreleasePool::getInstance().clear();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->count(), 1u) << "a sprite still uses it";
    // Frees the sprite and with it the last outside use, so the next sweep may drop the texture.
    holder = nullptr;
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->count(), 0u);
}

TEST_F(TextureTest, RendererStretchesTheDesignSizeOntoTheOutputExactly)
{
    // Design 100 x 50 stretched onto the 200 x 200 output: 2 x horizontally, 4 x vertically.
    m_renderer->setDesignSize(engine::Size(100, 50));
    // 50 x 25 design units become 100 x 100 output pixels from the bottom left corner. The probes
    // sit 2 pixels either side of that edge; a uniform scale of 2 would make the layer just 50
    // high and leave (98,98) black.
    engine::LayerColor* layer = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 50, 25);
    const engine::Image frame = renderFrame(layer);
    EXPECT_EQ(at(frame, 98, 98), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(at(frame, 102, 98), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(at(frame, 98, 102), (Pixel{0, 0, 0, 255}));
}

} // namespace

TEST_F(TextureTest, APictureFromAFileLetsItsPixelsGoOnceTheDeviceHoldsThemAndReadsThemBackWhenAsked)
{
    const Pixel green{0, 200, 0, 255};
    writePicture("tile.png", filled(6, 4, green));
    engine::TextureCache* cache = engine::TextureCache::getInstance();

    // Only the renderer has read it: the pixels go, the size stays, and a later read brings them back for good.
    engine::Texture2D* unread = cache->addImage("tile.png");
    ASSERT_NE(unread, nullptr);
    // Plays the renderer's part: pixelsToUpload is its read, and letPixelsGo follows once the
    // device has a copy.
    unread->pixelsToUpload();
    unread->letPixelsGo();
    EXPECT_FALSE(unread->holdsPixels());
    EXPECT_EQ(unread->getContentSize(), engine::Size(6, 4));
    EXPECT_EQ(unread->getPixelsWide(), 6);
    unread->pixelsToUpload();
    EXPECT_TRUE(unread->holdsPixels()) << "the renderer's read (a new device) brings them back";
    unread->letPixelsGo();
    EXPECT_FALSE(unread->holdsPixels()) << "and the renderer's read alone does not keep them";
    // getImage counts as a read by someone else. It finds the pixels gone and fetches them from
    // the file again; (5,3) is the last pixel of the 6 x 4 picture.
    EXPECT_EQ(unread->getImage().getPixel(5, 3), green);
    unread->letPixelsGo();
    EXPECT_TRUE(unread->holdsPixels()) << "a picture someone else reads keeps its pixels from then on";

    // Read before the device took it (as a font page is), or made in memory: kept.
    writePicture("page.png", filled(4, 4, green));
    engine::Texture2D* read = cache->addImage("page.png");
    ASSERT_NE(read, nullptr);
    // The picture returned is not used; asking for it is what marks the texture to keep its
    // pixels.
    read->getImage();
    // This texture has no file behind it, so pixels let go could not be fetched back.
    engine::Texture2D* made = engine::Texture2D::createWithImage(filled(4, 4, green));
    for (engine::Texture2D* kept : {read, made}) {
        kept->letPixelsGo();
        EXPECT_TRUE(kept->holdsPixels());
    }

    // Its file gone meanwhile: the read gives a see-through picture of its size and says so once.
    writePicture("gone.png", filled(3, 3, green));
    engine::Texture2D* gone = cache->addImage("gone.png");
    ASSERT_NE(gone, nullptr);
    // The pixels must go while the file still exists and the file must vanish before getImage, so
    // that the read has nothing to fall back on.
    gone->letPixelsGo();
    std::filesystem::remove(m_dir / "gone.png");
    engine::LogCapture capture;
    const engine::Image& image = gone->getImage();
    EXPECT_EQ(image.getWidth(), 3);
    // Alpha 0 with the width still 3: callers get an image of the size they expect, not an empty
    // one.
    EXPECT_EQ(image.getPixel(1, 1).a, 0);
    EXPECT_EQ(capture.countContaining("gone.png\" cannot be read again"), 1u);
}
