// BMFont text format reader ("info", "common", "page", "char", "kerning" lines) and word-wrapping layout.

#include "engine/render/BMFontConfiguration.h"

#include <algorithm>
#include <sstream>

namespace engine {

namespace {

// Splits `key=value key="quoted value"` pairs; the first word is the line's tag.
std::map<std::string, std::string> readPairs(const std::string& line, std::string& tag)
{
    std::map<std::string, std::string> pairs;
    std::size_t i = 0;
    auto skipSpace = [&]() {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
    };
    skipSpace();
    const std::size_t tagStart = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        ++i;
    }
    tag = line.substr(tagStart, i - tagStart);
    while (true) {
        skipSpace();
        if (i >= line.size()) {
            break;
        }
        const std::size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        std::string key = line.substr(keyStart, i - keyStart);
        std::string value;
        // A key without '=' is kept with an empty value. At a stray '=' the key is empty; stepping
        // over it keeps the loop moving, and the pair is dropped below.
        if (i < line.size() && line[i] == '=') {
            ++i;
            if (i < line.size() && line[i] == '"') {
                // In `info face="A B"` the quotes are at 10 and 14, so 14 - 10 - 1 = 3 characters
                // are taken and i moves to 15. Without a closing quote the value runs to the end
                // of the line.
                const std::size_t end = line.find('"', i + 1);
                value = line.substr(i + 1, (end == std::string::npos ? line.size() : end) - i - 1);
                i = end == std::string::npos ? line.size() : end + 1;
            } else {
                const std::size_t valueStart = i;
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                    ++i;
                }
                value = line.substr(valueStart, i - valueStart);
            }
        }
        if (!key.empty()) {
            pairs[key] = value;
        }
    }
    return pairs;
}

// A missing key, text that isn't a number and a number too large for int all give 0. stoi stops at
// the first non-digit, so "12px" gives 12.
int toInt(const std::map<std::string, std::string>& pairs, const char* key)
{
    const auto it = pairs.find(key);
    if (it == pairs.end()) {
        return 0;
    }
    try {
        return std::stoi(it->second);
    } catch (...) {
        return 0;
    }
}

// Decodes UTF-8 into code points; a broken sequence yields U+FFFD for its first byte.
std::vector<int> codePoints(const std::string& text)
{
    std::vector<int> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the sequence length; 0 marks a byte that can't start
        // one, such as a stray continuation byte.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For C3 A9 the mask 0x1F gives 3, and (3 << 6) |
        // 0x29 is 0xE9.
        int cp = len == 1 ? c : c & (0xFF >> (len + 1));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = ok && (cc >> 6) == 2;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // Only one byte of a broken sequence is skipped, so C3 41 gives U+FFFD and then 'A'.
        i += ok ? static_cast<std::size_t>(len) : 1;
    }
    return out;
}

} // namespace

// Takes the lines in any order and ignores unknown tags. The result is empty without a common
// line, at least one glyph and a positive line height.
std::optional<BMFontConfiguration> BMFontConfiguration::parse(const std::string& text)
{
    BMFontConfiguration config;
    bool haveCommon = false;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::string tag;
        const auto pairs = readPairs(line, tag);
        if (tag == "info") {
            config.m_fontSize = std::abs(toInt(pairs, "size"));
        } else if (tag == "common") {
            config.m_lineHeight = toInt(pairs, "lineHeight");
            config.m_base = toInt(pairs, "base");
            haveCommon = true;
        } else if (tag == "page") {
            const auto file = pairs.find("file");
            if (file != pairs.end()) {
                config.m_pages[toInt(pairs, "id")] = file->second;
            }
        } else if (tag == "char") {
            BMFontGlyph g;
            g.id = toInt(pairs, "id");
            g.x = toInt(pairs, "x");
            g.y = toInt(pairs, "y");
            g.width = std::max(0, toInt(pairs, "width"));
            g.height = std::max(0, toInt(pairs, "height"));
            g.xOffset = toInt(pairs, "xoffset");
            g.yOffset = toInt(pairs, "yoffset");
            g.xAdvance = toInt(pairs, "xadvance");
            g.page = toInt(pairs, "page");
            config.m_glyphs[g.id] = g;
            // Counts lines, not glyphs: a repeated id replaces the earlier glyph but still counts.
            ++config.m_charLines;
        } else if (tag == "kerning") {
            config.m_kernings[{toInt(pairs, "first"), toInt(pairs, "second")}] = toInt(pairs, "amount");
            ++config.m_kerningLines;
        } else if (tag == "chars") {
            config.m_charsDeclared = std::max(0, toInt(pairs, "count"));
        } else if (tag == "kernings") {
            config.m_kerningsDeclared = std::max(0, toInt(pairs, "count"));
        }
    }
    if (!haveCommon || config.m_glyphs.empty() || config.m_lineHeight <= 0) {
        return std::nullopt;
    }
    return config;
}

// The pointer leads into this configuration and is valid only while that lives; layout() puts
// these pointers into its result.
const BMFontGlyph* BMFontConfiguration::findGlyph(int id) const
{
    const auto it = m_glyphs.find(id);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

int BMFontConfiguration::kerning(int first, int second) const
{
    const auto it = m_kernings.find({first, second});
    return it == m_kernings.end() ? 0 : it->second;
}

// Works in three passes: splits the code points into lines, measures each line, then places the
// glyphs with y pointing up and the bottom of the block at 0.
BMFontLayout BMFontConfiguration::layout(const std::string& text, float wrapWidth, TextAlignment alignment) const
{
    const std::vector<int> cps = codePoints(text);

    // Advance of a run of code points, with kerning inside the run.
    auto runWidth = [&](std::size_t from, std::size_t to) {
        // Has to add advances and kerning just as the placing loop below does, or aligned lines
        // would be off. A code point without a glyph takes no room, and the glyphs on either side
        // of it are kerned as neighbours.
        float w = 0;
        int prev = -1;
        for (std::size_t i = from; i < to; ++i) {
            const BMFontGlyph* g = findGlyph(cps[i]);
            if (g == nullptr) {
                continue;
            }
            if (prev >= 0) {
                w += static_cast<float>(kerning(prev, cps[i]));
            }
            w += static_cast<float>(g->xAdvance);
            prev = cps[i];
        }
        return w;
    };

    // Break into lines of [begin, end) ranges: at '\n', and before a word that would pass the wrap width.
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    std::size_t lineStart = 0;
    std::size_t i = 0;
    // Goes one step past the last code point, where the end acts as a line break and closes the
    // last line. Empty text thus gives one empty line.
    while (i <= cps.size()) {
        if (i == cps.size() || cps[i] == '\n') {
            lines.emplace_back(lineStart, i);
            lineStart = i + 1;
            ++i;
            continue;
        }
        if (wrapWidth > 0 && cps[i] != ' ') {
            std::size_t wordEnd = i;
            while (wordEnd < cps.size() && cps[wordEnd] != ' ' && cps[wordEnd] != '\n') {
                ++wordEnd;
            }
            // A word at the start of its line stays there even when wider than wrapWidth. With 10
            // per character and a width of 50, "aaa bbb" measures 70 at the second word, so the
            // lines are [0, 3) and [4, 7).
            if (i > lineStart && runWidth(lineStart, wordEnd) > wrapWidth) {
                std::size_t end = i;
                while (end > lineStart && cps[end - 1] == ' ') {
                    --end;
                }
                lines.emplace_back(lineStart, end);
                lineStart = i;
            }
            i = wordEnd;
            continue;
        }
        ++i;
    }

    BMFontLayout result;
    result.lineCount = static_cast<int>(lines.size());
    std::vector<float> widths;
    for (const auto& [from, to] : lines) {
        widths.push_back(runWidth(from, to));
    }
    result.width = widths.empty() ? 0.0f : *std::max_element(widths.begin(), widths.end());
    result.height = static_cast<float>(m_lineHeight) * static_cast<float>(lines.size());

    for (std::size_t l = 0; l < lines.size(); ++l) {
        float pen = 0;
        // Lines are aligned within the widest line, not within wrapWidth: with widths 100 and 60
        // the shorter starts at 20 when centered and at 40 when right-aligned.
        if (alignment == TextAlignment::Center) {
            pen = (result.width - widths[l]) / 2.0f;
        } else if (alignment == TextAlignment::Right) {
            pen = result.width - widths[l];
        }
        // With two lines of height 20 the second has its top at 20; a glyph there with yOffset 3
        // and height 10 gets its bottom edge at 7.
        const float lineTop = result.height - static_cast<float>(m_lineHeight) * static_cast<float>(l);
        int prev = -1;
        for (std::size_t k = lines[l].first; k < lines[l].second; ++k) {
            const BMFontGlyph* g = findGlyph(cps[k]);
            if (g == nullptr) {
                continue;
            }
            if (prev >= 0) {
                pen += static_cast<float>(kerning(prev, cps[k]));
            }
            // A glyph without area, commonly the space, moves the pen but adds nothing to the
            // result.
            if (g->width > 0 && g->height > 0) {
                result.glyphs.push_back({g, pen + static_cast<float>(g->xOffset),
                                         lineTop - static_cast<float>(g->yOffset + g->height)});
            }
            pen += static_cast<float>(g->xAdvance);
            prev = cps[k];
        }
    }
    return result;
}

} // namespace engine
