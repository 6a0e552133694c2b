#!/usr/bin/env python3
"""Draws one contact sheet per resource profile: every picture that profile loads, as a labelled thumbnail.

A picture belongs to a profile when the profile's directory lookup finds that very file. Sprite sheets are shown
as their page picture with their frame count, fonts as their glyph page. Transparency shows as a checkerboard.
Writes <out>/<profile>.png; the output directory must lie outside the searched asset directories.
"""
import argparse
import os
import plistlib
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "common"))
import layout  # noqa: E402

THUMB = 168
LABEL_H = 34
GAP = 10
COLUMNS = 10
TITLE_H = 56
BACKGROUND = (38, 34, 31)
LABEL_FONT = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"
TITLE_FONT = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"


def checkerboard(w, h, cell=8):
    board = Image.new("RGB", (w, h), (150, 150, 150))
    draw = ImageDraw.Draw(board)
    for y in range(0, h, cell):
        for x in range((y // cell) % 2 * cell, w, 2 * cell):
            draw.rectangle([x, y, x + cell - 1, y + cell - 1], fill=(112, 112, 112))
    return board


def fit(draw, text, font):
    """The text, cut with an ellipsis where it would run into the next thumbnail."""
    if draw.textlength(text, font=font) <= THUMB:
        return text
    while text and draw.textlength(text + "...", font=font) > THUMB:
        text = text[:-1]
    return text + "..."


def pictures_of(assets, profile):
    """(relative path, absolute path) of every picture the profile finds, sorted by directory and name."""
    found = []
    for dirpath, _, files in os.walk(assets):
        for name in files:
            if not name.lower().endswith((".png", ".jpg")):
                continue
            path = os.path.join(dirpath, name)
            if layout.lookup(assets, profile, name) == path:
                found.append((os.path.relpath(path, assets), path))
    return sorted(found, key=lambda item: (os.path.dirname(item[0]).lower(), item[0].lower()))


def describe(path, size):
    stem = os.path.splitext(path)[0]
    note = f"{size[0]}x{size[1]}"
    if os.path.isfile(stem + ".plist"):
        try:
            with open(stem + ".plist", "rb") as f:
                frames = plistlib.load(f).get("frames", {})
            note = f"sheet, {len(frames)} frames"
        except Exception:
            pass
    elif os.path.isfile(stem + ".fnt"):
        note = "font page"
    return note


def draw_profile(assets, profile, out_path, max_width=None):
    pictures = pictures_of(assets, profile)
    label_font = ImageFont.truetype(LABEL_FONT, 12)
    title_font = ImageFont.truetype(TITLE_FONT, 26)
    rows = max(1, (len(pictures) + COLUMNS - 1) // COLUMNS)
    cell_w, cell_h = THUMB + GAP, THUMB + LABEL_H + GAP
    sheet = Image.new("RGB", (GAP + COLUMNS * cell_w, TITLE_H + rows * cell_h + GAP), BACKGROUND)
    draw = ImageDraw.Draw(sheet)
    w, h = layout.PROFILES[profile]
    draw.text((GAP, 14), f"{profile} ({w} x {h}): {len(pictures)} pictures", font=title_font, fill=(240, 226, 200))
    for i, (rel, path) in enumerate(pictures):
        x = GAP + (i % COLUMNS) * cell_w
        y = TITLE_H + (i // COLUMNS) * cell_h
        with Image.open(path) as img:
            full_size = img.size  # before draft(), which lets a JPEG decode at a fraction of its size
            img.draft("RGB", (THUMB * 2, THUMB * 2))
            pic = img.convert("RGBA")
        pic.thumbnail((THUMB, THUMB), Image.LANCZOS)
        back = checkerboard(*pic.size)
        back.paste(pic, (0, 0), pic)
        sheet.paste(back, (x + (THUMB - pic.width) // 2, y + (THUMB - pic.height) // 2))
        draw.text((x, y + THUMB + 3), fit(draw, os.path.basename(rel), label_font), font=label_font,
                  fill=(240, 240, 240))
        draw.text((x, y + THUMB + 18), fit(draw, f"{describe(path, full_size)} - {os.path.dirname(rel) or '.'}",
                                           label_font), font=label_font, fill=(170, 160, 150))
    if max_width:
        # Small copies for the docs: scaled down and saved as JPEG, a tenth of the full sheet's size.
        if sheet.width > max_width:
            sheet = sheet.resize((max_width, round(sheet.height * max_width / sheet.width)), Image.LANCZOS)
        out_path = os.path.splitext(out_path)[0] + ".jpg"
        tmp = out_path + ".tmp"
        sheet.save(tmp, "JPEG", quality=85, optimize=True)
    else:
        tmp = out_path + ".tmp"
        sheet.save(tmp, "PNG")
    os.replace(tmp, out_path)
    return len(pictures)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--assets", required=True, help="assets directory")
    ap.add_argument("--out", required=True, help="directory for <profile>.png")
    ap.add_argument("--profile", action="append", help="only this profile (repeatable)")
    ap.add_argument("--max-width", type=int, help="small copies: <profile>.jpg scaled down to this width")
    args = ap.parse_args(argv)
    assets, out = os.path.abspath(args.assets), os.path.abspath(args.out)
    if out == assets or out.startswith(assets + os.sep):
        print(f"{args.out}: must lie outside the assets directory {args.assets}", file=sys.stderr)
        return 1
    os.makedirs(out, exist_ok=True)
    for profile in args.profile or list(layout.PROFILES):
        if profile not in layout.PROFILES:
            print(f"{profile}: not a resource profile", file=sys.stderr)
            return 1
        draw_profile(assets, profile, os.path.join(out, profile + ".png"), args.max_width)
    return 0


if __name__ == "__main__":
    sys.exit(main())
