"""Reads BMFont text files (.fnt) and measures text with them, the way the game's bitmap-font label lays it out.

Used by the font tests and by anything that must know whether a text fits (the question validator).
"""
import shlex


class Font:
    def __init__(self):
        self.info = {}
        self.common = {}
        self.pages = {}
        self.chars = {}
        self.kernings = {}
        self.declared_chars = None
        self.declared_kernings = None

    @property
    def line_height(self):
        return self.common["lineHeight"]

    def kerning(self, first, second):
        return self.kernings.get((first, second), 0)

    def width(self, text, scale=1.0):
        """Advance width of one line of text in pixels at the given scale (missing glyphs count 0)."""
        total, prev = 0, None
        for ch in text:
            code = ord(ch)
            glyph = self.chars.get(code)
            if glyph is None:
                prev = None
                continue
            if prev is not None:
                total += self.kerning(prev, code)
            total += glyph["xadvance"]
            prev = code
        return total * scale

    def wrap(self, text, max_width, scale=1.0):
        """Greedy word wrap at spaces; returns the lines (a word wider than the line stands alone)."""
        lines, current = [], ""
        for word in text.split():
            trial = word if not current else current + " " + word
            if current and self.width(trial, scale) > max_width:
                lines.append(current)
                current = word
            else:
                current = trial
        if current:
            lines.append(current)
        return lines


def _value(text):
    try:
        return int(text)
    except ValueError:
        if "," in text:
            try:
                return [int(v) for v in text.split(",")]
            except ValueError:
                pass
        return text


def parse(path):
    """Parses a .fnt file; raises ValueError("path:line: reason") on a malformed line."""
    font = Font()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = shlex.split(line)
            if not words:
                continue
            tag, fields = words[0], {}
            for word in words[1:]:
                if "=" not in word:
                    raise ValueError(f"{path}:{number}: field without a value: {word!r}")
                key, value = word.split("=", 1)
                fields[key] = _value(value)
            if tag == "info":
                font.info = fields
            elif tag == "common":
                font.common = fields
            elif tag == "page":
                font.pages[fields["id"]] = fields["file"]
            elif tag == "chars":
                font.declared_chars = fields["count"]
            elif tag == "char":
                font.chars[fields["id"]] = fields
            elif tag == "kernings":
                font.declared_kernings = fields["count"]
            elif tag == "kerning":
                font.kernings[(fields["first"], fields["second"])] = fields["amount"]
            else:
                raise ValueError(f"{path}:{number}: unknown line {tag!r}")
    return font
