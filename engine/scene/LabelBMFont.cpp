// Bitmap-font labels: font files parsed once per process, glyph quads batched per page texture.

#include "engine/scene/LabelBMFont.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturedQuad.h"

#include <map>
#include <set>

namespace engine {

namespace {

// Loads bitmap fonts into a process-wide cache, lays text out with them and draws the result.
// Setters feed relayout(), which refreshes the layout and content size and marks the label's
// pictures stale. The next draw() measures the text again and then picks one of three ways: a
// picture made for the current scale, one made at font size, or separate glyph quads when no
// picture can be had. Labels share the parsed configuration through a shared_ptr, while each holds
// its own page textures and pictures.
struct LoadedFont {
    std::shared_ptr<const BMFontConfiguration> config;
    std::map<int, std::string> pageFiles;
};

std::map<std::string, LoadedFont>& fontCache()
{
    static std::map<std::string, LoadedFont> cache;
    return cache;
}

std::set<std::string>& failedFonts()
{
    static std::set<std::string> failed;
    return failed;
}

// Successes and failures are both remembered under the name as given, so a bad font is not
// searched for again until purgeCachedData(). The returned pointer leads into the map: later
// inserts leave it valid, but a purge ends it.
const LoadedFont* loadFont(const std::string& fntFile)
{
    if (fntFile.empty()) {
        return nullptr;
    }
    if (auto it = fontCache().find(fntFile); it != fontCache().end()) {
        return &it->second;
    }
    if (failedFonts().count(fntFile) != 0) {
        return nullptr;
    }
    const std::string full = FileUtils::getInstance()->fullPathForFilename(fntFile);
    std::optional<BMFontConfiguration> parsed;
    if (!full.empty()) {
        parsed = BMFontConfiguration::parse(FileUtils::getInstance()->getStringFromFile(full));
    }
    if (!parsed) {
        failedFonts().insert(fntFile);
        logWarning("LabelBMFont: font \"%s\" %s", fntFile.c_str(), full.empty() ? "not found" : "cannot be read");
        return nullptr;
    }
    if (!parsed->isComplete()) {
        // Still usable, but the glyphs or kerning pairs past the cut are missing.
        logWarning("LabelBMFont: font \"%s\" is cut short (%d of %d glyphs, %d of %d kerning pairs)", fntFile.c_str(),
                   parsed->getCharLines(), parsed->getCharsDeclared(), parsed->getKerningLines(),
                   parsed->getKerningsDeclared());
    }
    LoadedFont font;
    // Keeps the trailing slash, so "fonts/a.fnt" gives "fonts/". Without a slash, npos + 1 wraps
    // to 0 and the directory is empty.
    const std::string dir = full.substr(0, full.find_last_of('/') + 1);
    for (const auto& [id, file] : parsed->getPages()) {
        // Pages sit beside the .fnt; fall back to the search path.
        font.pageFiles[id] = FileUtils::getInstance()->isFileExist(dir + file) ? dir + file : file;
    }
    // Moves the parse result away, so the pages have to be read before this.
    font.config = std::make_shared<const BMFontConfiguration>(std::move(*parsed));
    return &fontCache().emplace(fntFile, std::move(font)).first->second;
}

} // namespace

LabelBMFont* LabelBMFont::create()
{
    return create("", "", 0, TextAlignment::Left);
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile)
{
    return create(text, fntFile, 0, TextAlignment::Left);
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment)
{
    auto* label = new LabelBMFont();
    if (!label->initWithString(text, fntFile, width, alignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment)
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_text = text;
    m_width = width;
    m_alignment = alignment;
    // Comes last because it runs relayout(), which reads the text, width and alignment set above.
    // A font that cannot be loaded does not make init fail.
    setFntFile(fntFile);
    return true;
}

void LabelBMFont::setFntFile(const std::string& fntFile)
{
    m_fntFile = fntFile;
    // The old font goes before the new one is tried, so a failed load leaves the label without a
    // font instead of showing the former one.
    m_config.reset();
    m_pages.clear();
    m_pageIds.clear();
    if (const LoadedFont* font = loadFont(fntFile)) {
        m_config = font->config;
        for (const auto& [id, file] : font->pageFiles) {
            if (Texture2D* texture = TextureCache::getInstance()->addImage(file)) {
                // m_pageIds and m_pages run in parallel, index for index. A page whose texture
                // fails to load enters neither, and its glyphs are then skipped when drawing.
                m_pageIds.push_back(id);
                m_pages.emplace_back(texture);
            }
        }
    }
    relayout();
}

void LabelBMFont::setString(const std::string& text)
{
    if (text != m_text) {
        m_text = text;
        relayout();
    }
}

void LabelBMFont::setWidth(float width)
{
    if (width != m_width) {
        m_width = width;
        relayout();
    }
}

void LabelBMFont::setAlignment(TextAlignment alignment)
{
    if (alignment != m_alignment) {
        m_alignment = alignment;
        relayout();
    }
}

void LabelBMFont::relayout()
{
    m_layout = m_config ? m_config->layout(m_text, m_width, m_alignment) : BMFontLayout();
    setContentSize(Size(m_layout.width, m_layout.height));
    // The pictures wait for the next draw(), so several setters in a row cost one rebuild.
    m_bakeDirty = true;
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (!m_config || m_layout.glyphs.empty()) {
        return;
    }
    const Color4B color(getColor(), getOpacity());
    if (m_bakeDirty) {
        m_bakeDirty = false;
        m_baked.reset();
        // Must be dropped here: scaledPicture() compares only the scales and would otherwise
        // return the picture of the former text.
        m_scaled.reset();
        // Also sets m_bakedBounds, which bake(), scaledPicture() and the quads below rely on.
        m_bakeable = measureBake();
    }
    if (!m_bakeable) {
        drawGlyphs(renderer, nodeToWorld, color);
        return;
    }
    const AffineTransform& t = nodeToWorld;
    // Rotated, skewed or mirrored labels, and those at scale 1, pass on to the font-size picture.
    if (t.b == 0 && t.c == 0 && t.a > 0 && t.d > 0 && (t.a != 1 || t.d != 1)) {
        // Only scaled and moved: draw a picture made at the drawn size, copied texel for texel.
        if (Texture2D* scaled = scaledPicture(t.a, t.d)) {
            // The y axis points up here, so the top left corner is (minX, maxY) and the rectangle
            // is hung h below it. Its size comes from the picture, not from the scaled bounds: 101
            // units at scale 0.5 make a picture 51 texels wide, drawn 51 wide and not 50.5.
            const Vec2 topLeft = t.applyToPoint(Vec2(m_bakedBounds.getMinX(), m_bakedBounds.getMaxY()));
            const float w = static_cast<float>(scaled->getPixelsWide());
            const float h = static_cast<float>(scaled->getPixelsHigh());
            drawTexturedQuad(renderer, scaled, AffineTransform::identity(), Rect(topLeft.x, topLeft.y - h, w, h),
                             color);
            return;
        }
    }
    if (!m_baked && !bake()) {
        // Stops further attempts until relayout() marks the label stale again; until then unscaled
        // or rotated draws go straight to the glyph quads.
        m_bakeable = false;
        drawGlyphs(renderer, nodeToWorld, color);
        return;
    }
    drawTexturedQuad(renderer, m_baked.get(), nodeToWorld, m_bakedBounds, color);
}

void LabelBMFont::drawGlyphs(Renderer& renderer, const AffineTransform& nodeToWorld, const Color4B& color)
{
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
    // One batch per page, since a drawTriangles() call takes a single texture.
    for (std::size_t p = 0; p < m_pages.size(); ++p) {
        Texture2D* texture = m_pages[p].get();
        const float texW = static_cast<float>(texture->getPixelsWide());
        const float texH = static_cast<float>(texture->getPixelsHigh());
        vertices.clear();
        indices.clear();
        for (const BMFontPlacedGlyph& placed : m_layout.glyphs) {
            const BMFontGlyph& g = *placed.glyph;
            if (g.page != m_pageIds[p]) {
                continue;
            }
            const float x0 = placed.left;
            const float y0 = placed.bottom;
            const float x1 = x0 + static_cast<float>(g.width);
            const float y1 = y0 + static_cast<float>(g.height);
            const float u0 = static_cast<float>(g.x) / texW;
            const float u1 = static_cast<float>(g.x + g.width) / texW;
            // Texture rows count downwards while node y counts upwards, so the lower corners take
            // v1. A glyph at row 32, 16 high, on a page of 256 gets v0 = 0.125 and v1 = 0.1875.
            const float v0 = static_cast<float>(g.y) / texH;
            const float v1 = static_cast<float>(g.y + g.height) / texH;
            const int base = static_cast<int>(vertices.size());
            vertices.push_back({nodeToWorld.applyToPoint(Vec2(x0, y0)), color, Vec2(u0, v1)});
            vertices.push_back({nodeToWorld.applyToPoint(Vec2(x1, y0)), color, Vec2(u1, v1)});
            vertices.push_back({nodeToWorld.applyToPoint(Vec2(x0, y1)), color, Vec2(u0, v0)});
            vertices.push_back({nodeToWorld.applyToPoint(Vec2(x1, y1)), color, Vec2(u1, v0)});
            indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
        }
        // The page's pixels decide the blend mode, as one label may mix pages of both alpha kinds;
        // measureBake() refuses such a label, which brings it here.
        const BlendMode blend = texture->hasPremultipliedAlpha() ? BlendMode::Premultiplied : BlendMode::Straight;
        renderer.drawTriangles(texture, vertices, indices, blend);
    }
}

void LabelBMFont::purgeCachedData()
{
    // Existing labels keep working, as each holds its own share of the configuration and its
    // textures.
    fontCache().clear();
    failedFonts().clear();
    purgeScaledGlyphs();
}

} // namespace engine
