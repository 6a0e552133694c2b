"""The generated bitmap fonts: coverage, page layout, glyph pixels, colours, and rejection of bad input."""
import os
import tempfile
import unittest

import contentenv
import bmfont
import yaml
from PIL import Image

FONTS = {
    # name: (what the fill must be, whether a dark outline surrounds it)
    "fontArialForQuestion.fnt": ("light", True),
    "fontArial.fnt": ((62, 36, 16), False),
    "MontserratFont.fnt": ((255, 255, 255), True),
}
REQUIRED = list(range(32, 127)) + list(range(160, 256))
BLANK = {32, 160}  # the only glyphs allowed to have no pixels


def load(name):
    path = os.path.join(contentenv.ASSETS, "fonts", name)
    font = bmfont.parse(path)
    page = Image.open(os.path.join(os.path.dirname(path), font.pages[0])).convert("RGBA")
    return font, page


def luminance(rgb):
    return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]


class FontFiles(unittest.TestCase):
    def test_header_and_counts(self):
        for name in FONTS:
            with self.subTest(font=name):
                font, page = load(name)
                self.assertEqual(font.common["pages"], 1)
                self.assertEqual(list(font.pages), [0])
                w, h = font.common["scaleW"], font.common["scaleH"]
                self.assertEqual(page.size, (w, h))
                for side in (w, h):
                    self.assertEqual(side & (side - 1), 0, f"page side {side} is not a power of two")
                self.assertGreater(font.common["lineHeight"], 0)
                self.assertLessEqual(font.common["base"], font.common["lineHeight"])
                self.assertEqual(len(font.info["padding"]), 4)
                self.assertEqual(len(font.info["spacing"]), 2)
                self.assertEqual(font.declared_chars, len(font.chars))
                self.assertEqual(font.declared_kernings, len(font.kernings))

    def test_coverage(self):
        for name in FONTS:
            with self.subTest(font=name):
                font, _ = load(name)
                missing = [c for c in REQUIRED if c not in font.chars]
                self.assertEqual(missing, [], f"{name} lacks code points {missing}")
                for c in REQUIRED:
                    self.assertGreater(font.chars[c]["xadvance"], 0, f"{name}: U+{c:04X} has no advance")

    def test_rects_inside_page_and_disjoint(self):
        for name in FONTS:
            with self.subTest(font=name):
                font, page = load(name)
                w, h = page.size
                rects = []
                for c, g in font.chars.items():
                    if g["width"] == 0 and g["height"] == 0:
                        continue
                    self.assertGreaterEqual(g["x"], 0, f"{name}: U+{c:04X}")
                    self.assertGreaterEqual(g["y"], 0, f"{name}: U+{c:04X}")
                    self.assertLessEqual(g["x"] + g["width"], w, f"{name}: U+{c:04X} leaves the page")
                    self.assertLessEqual(g["y"] + g["height"], h, f"{name}: U+{c:04X} leaves the page")
                    rects.append((g["x"], g["y"], g["x"] + g["width"], g["y"] + g["height"], c))
                rects.sort()
                for i, a in enumerate(rects):
                    for b in rects[i + 1:]:
                        if b[0] >= a[2]:
                            break
                        overlap = b[1] < a[3] and a[1] < b[3]
                        self.assertFalse(overlap, f"{name}: U+{a[4]:04X} and U+{b[4]:04X} overlap")

    def test_visible_glyphs_have_pixels(self):
        for name in FONTS:
            with self.subTest(font=name):
                font, page = load(name)
                alpha = page.getchannel("A")
                for c in REQUIRED:
                    g = font.chars[c]
                    box = (g["x"], g["y"], g["x"] + g["width"], g["y"] + g["height"])
                    has_pixels = g["width"] > 0 and alpha.crop(box).getbbox() is not None
                    self.assertEqual(has_pixels, c not in BLANK, f"{name}: U+{c:04X} ({chr(c)!r})")

    def test_glyph_colours(self):
        # The most opaque pixels are the glyph's own fill; an outlined font has dark opaque pixels around them.
        for name, (fill, outlined) in FONTS.items():
            with self.subTest(font=name):
                font, page = load(name)
                pixels = list(page.getdata())
                solid = [p for p in pixels if p[3] == 255]
                self.assertTrue(solid, f"{name}: no opaque pixel")
                lightest = max(solid, key=luminance)
                if fill == "light":
                    self.assertGreater(luminance(lightest), 220)
                else:
                    for got, want in zip(lightest[:3], fill):
                        self.assertLessEqual(abs(got - want), 3, f"{name}: fill {lightest} is not {fill}")
                dark_edges = sum(1 for p in pixels if p[3] > 128 and luminance(p) < 60)
                if outlined:
                    self.assertGreater(dark_edges, 1000, f"{name}: no dark outline")
                if not outlined:
                    # No outline: every visible pixel has the fill colour, only its coverage varies.
                    off = [p for p in pixels if p[3] > 0 and max(abs(a - b) for a, b in zip(p[:3], fill)) > 3]
                    self.assertEqual(off, [], f"{name}: pixels of another colour")

    def test_kerning_where_the_font_has_it(self):
        pairs = {  # (font, first, second): expected sign of the amount
            ("fontArial.fnt", "A", "V"): -1,
            ("fontArial.fnt", "L", "T"): -1,
            ("fontArialForQuestion.fnt", "A", "T"): -1,
            ("MontserratFont.fnt", "A", "V"): -1,
            ("MontserratFont.fnt", "T", "o"): -1,
        }
        for (name, a, b), sign in pairs.items():
            with self.subTest(font=name, pair=a + b):
                font, _ = load(name)
                amount = font.kerning(ord(a), ord(b))
                self.assertEqual((amount > 0) - (amount < 0), sign, f"{name}: kerning {a}{b} = {amount}")
                self.assertLess(font.width(a + b), font.width(a) + font.width(b))
        for name in FONTS:
            font, _ = load(name)
            self.assertNotIn(0, font.kernings.values(), f"{name} lists a zero kerning")


class BadInput(unittest.TestCase):
    GOOD = {"source": "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", "size": 20,
            "fill": [0, 0, 0], "ranges": [[65, 70]]}
    CASES = [
        # (what is wrong, font entry, words the message must hold)
        ("glyph missing from the font", {"ranges": [[65, 70], [0x4E00, 0x4E00]]}, ["LiberationSans-Regular.ttf", "U+4E00"]),
        ("source font missing", {"source": "/nonexistent/Nothing.ttf"}, ["Nothing.ttf", "not found"]),
        ("size missing", {"size": None}, ["missing", "size"]),
    ]

    def test_bad_config_fails_with_file_and_reason(self):
        for what, change, words in self.CASES:
            with self.subTest(case=what), tempfile.TemporaryDirectory() as tmp:
                entry = dict(self.GOOD)
                entry.update(change)
                entry = {k: v for k, v in entry.items() if v is not None}
                config = os.path.join(tmp, "fonts.yaml")
                with open(config, "w") as f:
                    yaml.safe_dump({"broken": entry}, f)
                out = os.path.join(tmp, "out")
                code, err = contentenv.run_tool("tools/fonts/generate.py", "--out", out, "--config", config)
                self.assertNotEqual(code, 0)
                self.assertTrue(err.startswith(config + ":"), err)
                for word in words:
                    self.assertIn(word, err)
                self.assertFalse(os.path.exists(os.path.join(out, "fonts", "broken.fnt")))


if __name__ == "__main__":
    unittest.main()
