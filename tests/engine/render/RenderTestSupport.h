#pragma once
// Shared set-up of the drawing tests: a headless renderer owned by the director, a scratch asset
// directory for pictures made at test time, and pixel probes in design coordinates (y up).

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace render_test {

inline std::string describe(const engine::Pixel& p)
{
    return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," +
           std::to_string(p.a) + ")";
}

inline bool near(const engine::Pixel& a, const engine::Pixel& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

/// A picture of four coloured quadrants: red top left, green top right, blue bottom left, white bottom right.
inline engine::Image quadrants(int width, int height)
{
    engine::Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool top = y < height / 2;
            const bool left = x < width / 2;
            engine::Pixel p = top ? (left ? engine::Pixel{255, 0, 0, 255} : engine::Pixel{0, 255, 0, 255})
                                  : (left ? engine::Pixel{0, 0, 255, 255} : engine::Pixel{255, 255, 255, 255});
            image.setPixel(x, y, p);
        }
    }
    return image;
}

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 200;

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path() /
                ("slicequiz-render-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                 std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        engine::FileUtils::getInstance()->setResourceRoot(m_dir.string());
        engine::FileUtils::getInstance()->setSearchResolutionsOrder({});
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(kWidth, kHeight);
        director->setDesignResolutionSize(kWidth, kHeight);
        auto renderer = engine::SdlRenderer::createHeadless(engine::Size(kWidth, kHeight), engine::Size(kWidth, kHeight));
        ASSERT_NE(renderer, nullptr);
        m_renderer = renderer.get();
        director->setRenderer(std::move(renderer));
    }

    void TearDown() override
    {
        engine::AutoreleasePool::getInstance().clear();
        engine::Director::reset();
        engine::SpriteFrameCache::reset();
        engine::LabelBMFont::purgeCachedData();
        engine::TextureCache::reset();
        engine::FileUtils::reset();
        engine::AutoreleasePool::getInstance().clear();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    /// Writes a picture into the scratch asset directory under the name.
    void writePicture(const std::string& name, const engine::Image& image)
    {
        std::filesystem::create_directories((m_dir / name).parent_path());
        ASSERT_TRUE(image.savePNG((m_dir / name).string())) << name;
    }

    void writeText(const std::string& name, const std::string& text);

    /// One frame of the node tree over the clear colour, read back.
    engine::Image renderFrame(engine::Node* root, engine::Color4B clear = engine::Color4B(0, 0, 0, 255))
    {
        m_renderer->beginFrame(clear);
        root->visit(m_renderer, engine::AffineTransform::identity());
        m_renderer->endFrame();
        return m_renderer->readPixels();
    }

    /// The pixel at a design point (y up) of a read-back frame.
    static engine::Pixel at(const engine::Image& frame, float x, float y)
    {
        return frame.getPixel(static_cast<int>(x), frame.getHeight() - 1 - static_cast<int>(y));
    }

    engine::SdlRenderer* m_renderer = nullptr;
    std::filesystem::path m_dir;
};

inline void RenderTest::writeText(const std::string& name, const std::string& text)
{
    std::filesystem::create_directories((m_dir / name).parent_path());
    FILE* f = std::fopen((m_dir / name).string().c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

/// A probe: a design point and the colour expected there.
struct Probe {
    engine::Vec2 point;
    engine::Pixel expected;
};

} // namespace render_test
