#pragma once
// A text label set in a TrueType font: wrapped at a width, aligned, tinted by the node colour.

#include "engine/render/TextAlignment.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace engine {

/// Owns the texture its text is rendered into (re-rendered when text, font or layout change).
/// The glyphs are white; the node colour gives the text colour. Font "Arial" is Liberation Sans; other names
/// are font files found through FileUtils (".ttf" added when missing). A missing font logs its name once and
/// the label shows nothing.
class LabelTTF : public Sprite {
public:
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    /// dimensions.width > 0 wraps at that width; dimensions.height 0 lets the height follow the text.
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextAlignment hAlignment);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextAlignment hAlignment, VerticalTextAlignment vAlignment);

    bool initWithString(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                        TextAlignment hAlignment, VerticalTextAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_dimensions; }
    void setHorizontalAlignment(TextAlignment alignment);
    TextAlignment getHorizontalAlignment() const { return m_hAlignment; }
    void setVerticalAlignment(VerticalTextAlignment alignment);
    VerticalTextAlignment getVerticalAlignment() const { return m_vAlignment; }

    /// The font file a font name resolves to, or empty.
    static std::string resolveFontFile(const std::string& fontName);

private:
    LabelTTF() = default;
    void updateTexture();

    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 12;
    Size m_dimensions;
    TextAlignment m_hAlignment = TextAlignment::Center;
    VerticalTextAlignment m_vAlignment = VerticalTextAlignment::Top;
};

} // namespace engine
