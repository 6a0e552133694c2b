#pragma once
// A text label drawn from a bitmap font (BMFont text ".fnt" plus its page pictures).

#include "engine/base/RefPtr.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Shares the parsed font with other labels of the same file and retains its page textures. Anchor (0.5, 0.5);
/// content size is the laid-out text in font pixels (before the node's scale). Lines wrap at the width, given in
/// the same unscaled units. A missing or broken font logs its name once and the label shows nothing.
class LabelBMFont : public Node {
public:
    static LabelBMFont* create();
    static LabelBMFont* create(const std::string& text, const std::string& fntFile);
    /// width > 0 wraps lines at that width; alignment places each line within the widest one.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width,
                               TextAlignment alignment);

    bool initWithString(const std::string& text, const std::string& fntFile, float width, TextAlignment alignment);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return m_fntFile; }
    void setWidth(float width);
    float getWidth() const { return m_width; }
    void setAlignment(TextAlignment alignment);
    TextAlignment getAlignment() const { return m_alignment; }
    /// Number of lines after wrapping.
    int getLineCount() const { return m_layout.lineCount; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    /// Forgets the parsed fonts (tests).
    static void purgeCachedData();

private:
    LabelBMFont() = default;
    void relayout();
    /// The bounds of the picture the glyphs make; false when they cannot make one (too big, pages of mixed alpha).
    bool measureBake();
    /// Composes the laid-out glyphs into one picture at the font's size; false when it cannot.
    bool bake();
    /// The picture at the drawn size (when the label is only scaled and moved), composed from glyphs resampled to
    /// that size once per font page and scale.
    Texture2D* scaledPicture(float scaleX, float scaleY);
    /// Calls place(page texture, placed glyph) for every glyph on a page of the label.
    template <typename Place>
    void composeGlyphs(Place place);
    /// Forgets the glyphs resampled to drawn sizes.
    static void purgeScaledGlyphs();
    void drawGlyphs(Renderer& renderer, const AffineTransform& nodeToWorld, const Color4B& color);

    std::string m_text;
    std::string m_fntFile;
    float m_width = 0;
    TextAlignment m_alignment = TextAlignment::Left;
    std::shared_ptr<const BMFontConfiguration> m_config;
    std::vector<RefPtr<Texture2D>> m_pages;
    std::vector<int> m_pageIds;
    BMFontLayout m_layout;
    /// The text as one picture, drawn as one quad: a software renderer copies it at once instead of glyph
    /// by glyph. Made again after every change of the layout.
    RefPtr<Texture2D> m_baked;
    Rect m_bakedBounds;
    bool m_bakeDirty = true;
    bool m_bakeable = false;
    RefPtr<Texture2D> m_scaled;
    float m_scaledX = 0;
    float m_scaledY = 0;
};

} // namespace engine
