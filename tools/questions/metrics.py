"""How much room question and answer texts take on screen.

Answers are drawn into the plate texture with a TTF label, questions into the question bar with the
bitmap font of the question label. Both labels wrap at a fixed width in their own (unscaled) units, so
a text fits when its greedy word wrap at that width needs few enough lines.
"""

import functools
import os

# Answer plate: TTF label "Arial" (Liberation Sans here) at font size 32, wrapped at 1.2 x the plate
# picture width; the smallest plate picture (phone profiles) is 208 px wide. The label is drawn at scale
# 0.75, which changes the size on screen but not where the lines break.
PLATE_FONT_PATH = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"
PLATE_FONT_SIZE = 32
PLATE_LABEL_SCALE = 0.75
PLATE_PICTURE_WIDTH = 208
PLATE_WRAP_FACTOR = 1.2
PLATE_WRAP_WIDTH = PLATE_WRAP_FACTOR * PLATE_PICTURE_WIDTH   # 249.6 label units
PLATE_MAX_LINES = 2

# Question bar: bitmap font "fontArialForQuestion.fnt" (Liberation Sans rendered at about 40 px),
# wrapped at 0.85 x the bar picture width. The bar picture is about W - 24 wide; the smallest profile
# has W = 960, so 936 px. The label is drawn at scale 0.7 (0.5 x 1.4), again without effect on the breaks.
QUESTION_FONT_FILE = os.path.join("fonts", "fontArialForQuestion.fnt")   # inside the assets directory
QUESTION_FALLBACK_FONT_PATH = PLATE_FONT_PATH   # measured with Pillow while the .fnt does not exist
QUESTION_FALLBACK_FONT_SIZE = 40
QUESTION_LABEL_SCALE = 0.7
QUESTION_BAR_WIDTH = 960 - 24
QUESTION_WRAP_FACTOR = 0.85
QUESTION_WRAP_WIDTH = QUESTION_WRAP_FACTOR * QUESTION_BAR_WIDTH   # 795.6 label units
QUESTION_MAX_LINES = 3


class FontError(Exception):
    pass


class PillowFont:
    """Advance widths of a TTF font at a pixel size, measured by Pillow's basic layout (no shaping)."""

    def __init__(self, path, size):
        from PIL import ImageFont
        self.name = "%s at %d px" % (os.path.basename(path), size)
        self._font = ImageFont.truetype(path, size, layout_engine=ImageFont.Layout.BASIC)
        self._advance = functools.lru_cache(maxsize=None)(self._font.getlength)
        self._kern = functools.lru_cache(maxsize=None)(self._pair)
        self.width = functools.lru_cache(maxsize=None)(self._width)

    def _pair(self, a, b):
        return self._font.getlength(a + b) - self._advance(a) - self._advance(b)

    def _width(self, text):
        # The basic layout is additive: advances plus pair kerning, so this equals getlength(text)
        # while measuring each character and pair only once.
        return (sum(self._advance(ch) for ch in text)
                + sum(self._kern(a, b) for a, b in zip(text, text[1:])))

    def missing(self, text):
        return []


class BMFont:
    """Advance widths from a bitmap font description in the text .fnt format (xadvance plus kerning)."""

    def __init__(self, path):
        self.name = os.path.basename(path)
        self.advance = {}
        self.kerning = {}
        try:
            with open(path, encoding="utf-8") as f:
                for line in f:
                    tag, _, rest = line.strip().partition(" ")
                    if tag not in ("char", "kerning"):
                        continue
                    fields = dict(item.split("=", 1) for item in rest.split() if "=" in item)
                    if tag == "char":
                        self.advance[chr(int(fields["id"]))] = int(fields["xadvance"])
                    else:
                        key = (chr(int(fields["first"])), chr(int(fields["second"])))
                        self.kerning[key] = int(fields["amount"])
        except (OSError, UnicodeDecodeError, KeyError, ValueError) as e:
            raise FontError("%s: not a readable text .fnt file (%s)" % (path, e))
        if not self.advance:
            raise FontError("%s: no characters" % path)
        self.width = functools.lru_cache(maxsize=None)(self._width)

    def _width(self, text):
        total = 0
        prev = None
        for ch in text:
            total += self.advance.get(ch, 0)
            if prev is not None:
                total += self.kerning.get((prev, ch), 0)
            prev = ch
        return total

    def missing(self, text):
        return sorted({ch for ch in text if ch not in self.advance})


def wrap(text, font, width):
    """Greedy word wrap at blanks; a word wider than the width gets a line of its own."""
    lines = []
    current = ""
    for word in text.split():
        candidate = word if not current else current + " " + word
        if current and font.width(candidate) > width:
            lines.append(current)
            current = word
        else:
            current = candidate
    if current:
        lines.append(current)
    return lines


class Metrics:
    def __init__(self, assets_dir=None):
        self.plate_font = PillowFont(PLATE_FONT_PATH, PLATE_FONT_SIZE)
        fnt = os.path.join(assets_dir, QUESTION_FONT_FILE) if assets_dir else None
        if fnt and os.path.isfile(fnt):
            self.question_font = BMFont(fnt)
        else:
            self.question_font = PillowFont(QUESTION_FALLBACK_FONT_PATH, QUESTION_FALLBACK_FONT_SIZE)

    def answer_problems(self, text):
        out = []
        for word in text.split():
            w = self.plate_font.width(word)
            if w > PLATE_WRAP_WIDTH:
                out.append("answer word %r is %.0f wide, the plate wraps at %.1f" % (word, w, PLATE_WRAP_WIDTH))
        lines = wrap(text, self.plate_font, PLATE_WRAP_WIDTH)
        if len(lines) > PLATE_MAX_LINES:
            out.append("answer needs %d lines on the plate, at most %d fit: %s"
                       % (len(lines), PLATE_MAX_LINES, " / ".join(lines)))
        return out

    def question_problems(self, text):
        out = []
        missing = self.question_font.missing(text)
        if missing:
            out.append("question font %s has no glyph for %s" % (self.question_font.name, ", ".join(map(repr, missing))))
        for word in text.split():
            if self.question_font.width(word) > QUESTION_WRAP_WIDTH:
                out.append("question word %r is wider than the question bar" % word)
        lines = wrap(text, self.question_font, QUESTION_WRAP_WIDTH)
        if len(lines) > QUESTION_MAX_LINES:
            out.append("question needs %d lines in the bar, at most %d fit: %s"
                       % (len(lines), QUESTION_MAX_LINES, " / ".join(lines)))
        return out
