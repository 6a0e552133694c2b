#!/usr/bin/env python3
"""Renders the game's bitmap fonts (BMFont text .fnt + one page .png each) into <out>/fonts/.

What each font looks like is in content/fonts/fonts.yaml: source font file, pixel size, glyph colour,
optional soft outline, and the code point ranges it must cover. A requested code point that the source
font does not hold fails the run with "file: reason".
"""
import argparse
import os
import sys

import numpy as np
import yaml
from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DEFAULT_CONFIG = os.path.join(ROOT, "content", "fonts", "fonts.yaml")

SPACING = 2  # empty pixels between two glyph rectangles on the page
# Power-of-two pages, smallest first; the first that holds every glyph is used, so each font has one page.
PAGE_SIZES = [(256, 256), (512, 256), (512, 512), (1024, 512), (1024, 1024), (2048, 1024), (2048, 2048)]
# Ligatures would make a pair's measured width differ for reasons other than kerning.
PAIR_FEATURES = ["kern", "-liga", "-clig", "-calt", "-dlig"]
# Drawn with another character's outline: the layout engine leaves the soft hyphen out, but a label that
# shows one (the game breaks lines only at spaces) should show a hyphen, as Latin-1 fonts draw it.
DRAW_AS = {0xAD: "-"}


class FontError(Exception):
    pass


def check_entry(name, entry, config_path):
    for key in ("source", "size", "fill", "ranges"):
        if key not in entry:
            raise FontError(f"{config_path}: {name}: missing \"{key}\"")
    if not os.path.isfile(entry["source"]):
        raise FontError(f"{config_path}: {name}: source font {entry['source']} not found")


def code_points(entry):
    codes = []
    for lo, hi in entry["ranges"]:
        codes.extend(range(lo, hi + 1))
    return sorted(set(codes))


def check_coverage(name, entry, codes, config_path):
    cmap = TTFont(entry["source"], lazy=True).getBestCmap()
    missing = [c for c in codes if c not in cmap]
    if missing:
        listed = ", ".join(f"U+{c:04X}" for c in missing[:8]) + (" ..." if len(missing) > 8 else "")
        raise FontError(f"{config_path}: {name}: {os.path.basename(entry['source'])} has no glyph for {listed}")


def disk_dilate(mask, radius):
    """Grows an alpha mask by a round pen of the given radius (in pixels)."""
    if radius <= 0:
        return mask
    a = np.asarray(mask, dtype=np.uint8)
    out = a.copy()
    r = int(np.ceil(radius))
    h, w = a.shape
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            if dx * dx + dy * dy > radius * radius + 0.25 or (dx == 0 and dy == 0):
                continue
            shifted = np.zeros_like(a)
            ys, yd = (slice(0, h - dy), slice(dy, h)) if dy >= 0 else (slice(-dy, h), slice(0, h + dy))
            xs, xd = (slice(0, w - dx), slice(dx, w)) if dx >= 0 else (slice(-dx, w), slice(0, w + dx))
            shifted[yd, xd] = a[ys, xs]
            np.maximum(out, shifted, out=out)
    return Image.fromarray(out, "L")


def render_glyph(font, ch, entry, pad):
    """Returns (RGBA image or None, xoffset, yoffset) with offsets from the pen position on the baseline."""
    left, top, right, bottom = font.getbbox(ch, anchor="ls")
    if right <= left or bottom <= top:
        return None, 0, 0
    w, h = right - left + 2 * pad, bottom - top + 2 * pad
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).text((pad - left, pad - top), ch, font=font, fill=255, anchor="ls")
    if mask.getbbox() is None:
        return None, 0, 0
    fill = np.array(entry["fill"], dtype=np.float32)
    a_fill = np.asarray(mask, dtype=np.float32) / 255.0
    outline = entry.get("outline")
    if outline:
        grown = disk_dilate(mask, outline["width"])
        if outline.get("softness", 0) > 0:
            grown = grown.filter(ImageFilter.GaussianBlur(outline["softness"]))
        a_line = np.asarray(grown, dtype=np.float32) / 255.0 * outline.get("opacity", 1.0)
        line = np.array(outline["color"], dtype=np.float32)
        alpha = a_fill + a_line * (1.0 - a_fill)
        safe = np.where(alpha > 0, alpha, 1.0)[..., None]
        rgb = (fill * a_fill[..., None] + line * (a_line * (1.0 - a_fill))[..., None]) / safe
        # Fully transparent pixels keep the outline colour so that filtering never brings in a light fringe.
        rgb = np.where(alpha[..., None] > 0, rgb, line)
    else:
        alpha = a_fill
        rgb = np.broadcast_to(fill, a_fill.shape + (3,))
    rgba = np.dstack([np.clip(rgb, 0, 255), np.clip(alpha * 255.0, 0, 255)]).round().astype(np.uint8)
    return Image.fromarray(rgba, "RGBA"), left - pad, top - pad


def pack(sizes):
    """Shelf packing, tallest first, into the smallest power-of-two page that holds every rectangle."""
    order = sorted(sizes, key=lambda k: (-sizes[k][1], -sizes[k][0], k))
    for page_w, page_h in PAGE_SIZES:
        places, x, y, shelf = {}, SPACING, SPACING, 0
        fits = True
        for key in order:
            w, h = sizes[key]
            if x + w + SPACING > page_w:
                x, y, shelf = SPACING, y + shelf + SPACING, 0
            if w + 2 * SPACING > page_w or y + h + SPACING > page_h:
                fits = False
                break
            places[key] = (x, y)
            x += w + SPACING
            shelf = max(shelf, h)
        if fits:
            return (page_w, page_h), places
    raise FontError("glyphs do not fit a 2048 x 2048 page")


def kerning_pairs(font, codes, advances):
    """Pairs whose laid-out width differs from the sum of the two advances, rounded to whole pixels."""
    exact = {c: font.getlength(chr(c), features=PAIR_FEATURES) for c in codes}
    pairs = []
    printable = [c for c in codes if c in advances and c not in (32, 160, 173)]
    for a in printable:
        for b in printable:
            amount = round(font.getlength(chr(a) + chr(b), features=PAIR_FEATURES) - exact[a] - exact[b])
            if amount:
                pairs.append((a, b, amount))
    return pairs


def build_font(name, entry, out_dir, config_path):
    check_entry(name, entry, config_path)
    codes = code_points(entry)
    check_coverage(name, entry, codes, config_path)
    font = ImageFont.truetype(entry["source"], entry["size"], layout_engine=ImageFont.Layout.RAQM)
    outline = entry.get("outline")
    pad = int(np.ceil(outline["width"] + 2 * outline.get("softness", 0))) if outline else 1
    ascent, descent = font.getmetrics()
    # Some fonts declare an ascent below their own brackets and bars; the line must hold every ASCII glyph.
    for c in range(33, 127):
        if c in codes:
            _, top, _, bottom = font.getbbox(chr(c), anchor="ls")
            ascent, descent = max(ascent, -top), max(descent, bottom)

    glyphs, advances = {}, {}
    for c in codes:
        ch = DRAW_AS.get(c, chr(c))
        image, xoff, yoff = render_glyph(font, ch, entry, pad)
        glyphs[c] = (image, xoff, yoff + ascent if image is not None else 0)
        advances[c] = round(font.getlength(ch, features=PAIR_FEATURES))

    sizes = {c: g[0].size for c, g in glyphs.items() if g[0] is not None}
    (page_w, page_h), places = pack(sizes)
    page = Image.new("RGBA", (page_w, page_h), tuple(entry["fill"]) + (0,))
    for c, (x, y) in places.items():
        page.paste(glyphs[c][0], (x, y))

    family = " ".join(font.getname()).strip()
    png_name = name + ".png"
    lines = [
        f'info face="{family}" size={entry["size"]} bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 '
        f'aa=1 padding={pad},{pad},{pad},{pad} spacing={SPACING},{SPACING} outline=0',
        f"common lineHeight={ascent + descent} base={ascent} scaleW={page_w} scaleH={page_h} pages=1 packed=0",
        f'page id=0 file="{png_name}"',
        f"chars count={len(codes)}",
    ]
    for c in codes:
        image, xoff, yoff = glyphs[c]
        x, y = places.get(c, (0, 0))
        w, h = image.size if image is not None else (0, 0)
        lines.append(f"char id={c:<5} x={x:<5} y={y:<5} width={w:<5} height={h:<5} xoffset={xoff:<5} "
                     f"yoffset={yoff:<5} xadvance={advances[c]:<5} page=0  chnl=15")
    pairs = kerning_pairs(font, codes, advances)
    lines.append(f"kernings count={len(pairs)}")
    lines.extend(f"kerning first={a:<4} second={b:<4} amount={k}" for a, b, k in pairs)

    fonts_dir = os.path.join(out_dir, "fonts")
    os.makedirs(fonts_dir, exist_ok=True)
    # Written beside and renamed, so a failed run never leaves half a font in place.
    png_path, fnt_path = os.path.join(fonts_dir, png_name), os.path.join(fonts_dir, name + ".fnt")
    page.save(png_path + ".tmp.png", optimize=False)
    with open(fnt_path + ".tmp", "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(png_path + ".tmp.png", png_path)
    os.replace(fnt_path + ".tmp", fnt_path)


def load_config(path):
    try:
        with open(path, encoding="utf-8") as f:
            config = yaml.safe_load(f)
    except (OSError, yaml.YAMLError) as e:
        raise FontError(f"{path}: cannot read: {e}")
    if not isinstance(config, dict) or not config:
        raise FontError(f"{path}: expected a mapping of font names")
    return config


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", required=True, help="assets directory")
    ap.add_argument("--config", default=DEFAULT_CONFIG, help="font table (YAML)")
    args = ap.parse_args(argv)
    try:
        config = load_config(args.config)
        for name, entry in config.items():
            build_font(name, entry, args.out, args.config)
    except FontError as e:
        print(e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
