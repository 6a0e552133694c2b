// TTF labels: the rasterised text becomes the sprite's own texture.

#include "engine/scene/LabelTTF.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TtfRasterizer.h"

#include <filesystem>
#include <set>
#include <utility>

namespace engine {

namespace {

// Turns a string, a font name and layout settings into a texture that the sprite then draws. The
// create overloads end in initWithString, which stores the settings and calls updateTexture; a
// setter calls it again only when its value differs. updateTexture resolves the font name to a
// file, has the rasteriser draw the text into an image and makes the texture from that. A font
// that cannot be resolved or rendered leaves the label without a texture but does not make
// creation fail.
constexpr const char* kLiberationSans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// insert() reports true only for a name not yet in the set, so a label that re-renders often with
// the same missing font logs a single line. The static set lasts for the whole run and is shared
// by all labels.
void reportOnce(const std::string& fontName)
{
    static std::set<std::string> reported;
    if (reported.insert(fontName).second) {
        logWarning("LabelTTF: font \"%s\" not found", fontName.c_str());
    }
}

} // namespace

std::string LabelTTF::resolveFontFile(const std::string& fontName)
{
    if (fontName == "Arial" || fontName == "Arial.ttf") {
        // The content ships no Arial; Liberation Sans has the same metrics.
        const std::string bundled = FileUtils::getInstance()->fullPathForFilename("LiberationSans-Regular.ttf");
        // The copy found through FileUtils wins; the system path is tried only without it.
        if (!bundled.empty()) {
            return bundled;
        }
        // With an error_code, exists() returns false on a file system error instead of throwing,
        // so that case also gives an empty result.
        std::error_code ec;
        return std::filesystem::exists(kLiberationSans, ec) ? kLiberationSans : std::string();
    }
    if (fontName.empty()) {
        return {};
    }
    std::string path = FileUtils::getInstance()->fullPathForFilename(fontName);
    // The suffix is tried only for names without a dot: "Title" is looked up as "Title" and then
    // "Title.ttf", while "Title.otf" gets one lookup.
    if (path.empty() && fontName.find('.') == std::string::npos) {
        path = FileUtils::getInstance()->fullPathForFilename(fontName + ".ttf");
    }
    return path;
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize)
{
    return create(text, fontName, fontSize, Size(), TextAlignment::Center, VerticalTextAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextAlignment hAlignment)
{
    return create(text, fontName, fontSize, dimensions, hAlignment, VerticalTextAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextAlignment hAlignment, VerticalTextAlignment vAlignment)
{
    auto* label = new LabelTTF();
    if (!label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextAlignment hAlignment, VerticalTextAlignment vAlignment)
{
    // The sprite must be set up first, because updateTexture sets a texture, a rectangle and a
    // size on it.
    if (!Sprite::init()) {
        return false;
    }
    m_text = text;
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    updateTexture();
    return true;
}

void LabelTTF::setString(const std::string& text)
{
    // Setting the same text again costs only a comparison, so callers may do it every frame.
    if (text != m_text) {
        m_text = text;
        updateTexture();
    }
}

void LabelTTF::setFontName(const std::string& fontName)
{
    if (fontName != m_fontName) {
        m_fontName = fontName;
        updateTexture();
    }
}

void LabelTTF::setFontSize(float size)
{
    if (size != m_fontSize) {
        m_fontSize = size;
        updateTexture();
    }
}

void LabelTTF::setDimensions(const Size& dimensions)
{
    if (dimensions != m_dimensions) {
        m_dimensions = dimensions;
        updateTexture();
    }
}

void LabelTTF::setHorizontalAlignment(TextAlignment alignment)
{
    if (alignment != m_hAlignment) {
        m_hAlignment = alignment;
        updateTexture();
    }
}

void LabelTTF::setVerticalAlignment(VerticalTextAlignment alignment)
{
    if (alignment != m_vAlignment) {
        m_vAlignment = alignment;
        updateTexture();
    }
}

void LabelTTF::updateTexture()
{
    const std::string fontFile = resolveFontFile(m_fontName);
    Image image;
    // The empty check comes first, so the rasteriser is never called without a file.
    if (fontFile.empty() || !TtfRasterizer::render(m_text, fontFile, m_fontSize, m_dimensions.width,
                                                   m_dimensions.height, m_hAlignment, m_vAlignment, image)) {
        reportOnce(m_fontName);
        setTexture(nullptr);
        setTextureRect(Rect(0, 0, 0, 0));
        // The requested box is kept even with nothing to draw: a label made with 200 x 50 still
        // reports that size to layout code.
        setContentSize(Size(m_dimensions.width, m_dimensions.height));
        return;
    }
    // The size has to be read before the image is moved into the texture on the next line.
    const Size size(static_cast<float>(image.getWidth()), static_cast<float>(image.getHeight()));
    setTexture(image.isEmpty() ? nullptr : Texture2D::createWithImage(std::move(image)));
    setTextureRect(Rect(Vec2(), size));
}

} // namespace engine
