"""Answer plates ("iconWoodenPlate.png", "iconCorrectPlate.png", "iconWrongPlate.png") and their physics shape.

Why the pictures are square with the wood in the bottom part only:
  play cuts a plate polygon between the body-local heights 0 and 7 metres (0 and 224 px at 32 px a metre) and
  maps the texture with u = x / texture width, v = 1 - y / texture width. With a square picture of side S, a
  body-local point (x, y) shows picture pixel (x, S - y): the body origin is the picture's bottom-left corner and
  the wood drawn in rows S - PLATE_H .. S is exactly what the plate polygon covers. A piece reaching up to 7 m
  only adds fully transparent texels above the wood (clamped above S on the phones, whose S is 208).

Column check (plates stand with the body origin at x = 0.01, 0.26, 0.51, 0.755 W and y = 0.68 H):
  iPad     1024 x 768: side 224; column width 0.25 W = 256 >= 224; last plate 773.1 + 224 = 997.1 <= 1024;
           gap between neighbours 256 - 224 = 32; wood top 522.2 + 98 = 620.2 < 768.
  iPhone5  1136 x 640: side 208; column width 284 >= 208; last plate 857.7 + 208 = 1065.7 <= 1136;
           gap 76; wood top 435.2 + 90 = 525.2 < 640.
  iPhoneHD  960 x 640: side 208; column width 240 >= 208; last plate 724.8 + 208 = 932.8 <= 960;
           gap 32; wood top 525.2 < 640.
Text: the game centres the answer at 19% of the picture height from the bottom (42.6 px on iPad, 39.5 px on the
  phones) in white at 24 px (32 x 0.75), wrapped at 0.9 x the side; two lines (about 56 px) span 15..71 px on
  iPad and 12..68 px on the phones, inside the dark inset band drawn from 6 to 74 px (iPad) / 5 to 70 px
  (phones) above the bottom.
"""

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import style

# side of the square picture, height of the visible wood, chamfer of its corners (pixels, y up from the bottom)
PLATE_GEOMETRY = {
    "iPad": (224, 98, 6),
    "phone": (208, 90, 6),
}
# The wood stays under 100 px high: a tap casts a 100 px vertical ray through the touch point, and a ray only
# reports a plate whose edge it crosses, so a lower plate is cut by a tap anywhere on it.
# Dark text band (y up from the bottom) and the height of the strip above it for nails and badges.
TEXT_BAND = {"iPad": (6, 74), "phone": (5, 70)}


def plate_key(profile):
    return "iPad" if profile == "iPad" else "phone"


def plate_polygon(side, height, chamfer):
    """Outline of the visible wood in body-local pixels, y up, counter-clockwise (6 vertices).

    The top corners stay square: a cut runs from the bottom edge up to 7 m, far above the wood, and a piece
    keeps the two top corners of its side; with chamfered top corners that piece would not be convex and the
    cut would be refused.
    """
    c = chamfer
    return [(0, c), (c, 0), (side - c, 0), (side, c), (side, height), (0, height)]


def _octagon_mask(w, h, c, inset=0.0):
    def draw(d, s):
        i = inset
        pts = [(i, c + i * 0.4), (c + i * 0.4, i), (w - c - i * 0.4, i), (w - i, c + i * 0.4),
               (w - i, h - c - i * 0.4), (w - c - i * 0.4, h - i), (c + i * 0.4, h - i), (i, h - c - i * 0.4)]
        d.polygon([(x * s, y * s) for x, y in pts], fill=255)
    return style.shape_mask(w, h, draw)


KINDS = {
    # name: (wood tone, inset colour (dark, calm), grain seed)
    "iconWoodenPlate.png": ("oak", (0x3A, 0x22, 0x10), 11),
    "iconCorrectPlate.png": ("jade", (0x14, 0x48, 0x2B), 12),
    "iconWrongPlate.png": ("crimson", (0x5A, 0x16, 0x10), 13),
}


def _nail(img, cx, cy, r):
    d = ImageDraw.Draw(img)
    d.ellipse((cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1), fill=style.OUTLINE + (255,))
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(0xB8, 0x86, 0x2E, 255))
    d.ellipse((cx - r * 0.55, cy - r * 0.65, cx + r * 0.1, cy - r * 0.05), fill=style.GOLD_LIGHT + (255,))


def draw_plate(name, profile):
    side, ph, ch = PLATE_GEOMETRY[plate_key(profile)]
    tone, inset_col, seed = KINDS[name]
    ss = 2  # drawn at twice the size, then reduced, for smooth edges of the inset and badges
    W, H = side * ss, ph * ss
    wood = style.wood_texture(W, H, seed=seed, tone=tone)
    plate = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    outer = _octagon_mask(W, H, ch * ss)
    plate.alpha_composite(style.fill_mask((W, H), outer, style.OUTLINE))
    wood.putalpha(_octagon_mask(W, H, ch * ss, inset=3 * ss))
    plate.alpha_composite(wood)
    style.bevel(plate, depth=5 * ss, strength=0.45)

    # Dark inset band for the white answer text, lower part of the wood (picture rows, y down).
    band_lo, band_hi = TEXT_BAND[plate_key(profile)]
    band_top = int(round((ph - band_hi) * ss))
    band_bot = int(round((ph - band_lo) * ss))
    bx0, bx1 = 9 * ss, W - 9 * ss
    bw, bh = bx1 - bx0, band_bot - band_top
    grain = style.wood_texture(bw, bh, seed=seed + 40, tone=inset_col)
    arr = np.asarray(grain, dtype=np.float32)
    mean = arr[..., :3].mean(axis=(0, 1), keepdims=True)
    arr[..., :3] = mean + (arr[..., :3] - mean) * 0.45  # calm grain under the text
    grain = Image.fromarray(arr.astype(np.uint8), "RGBA")
    band_mask = style.rounded_mask(bw, bh, 10 * ss)
    rim = Image.new("RGBA", (bw + 4 * ss, bh + 4 * ss), (0, 0, 0, 0))
    rim.alpha_composite(style.fill_mask(rim.size, style.rounded_mask(rim.size[0], rim.size[1], 12 * ss),
                                        (255, 235, 200, 70)), (0, 0))
    plate.alpha_composite(rim, (bx0 - 2 * ss, band_top - 1 * ss))
    grain.putalpha(band_mask)
    plate.alpha_composite(grain, (bx0, band_top))
    # Inner shadow along the band's top edge: it reads as carved into the board.
    shade = Image.new("L", (bw, bh), 0)
    ImageDraw.Draw(shade).rectangle((0, 0, bw, 5 * ss), fill=150)
    shade = shade.filter(ImageFilter.GaussianBlur(3 * ss))
    shade = Image.fromarray((np.asarray(shade, np.float32) * np.asarray(band_mask, np.float32) / 255).astype(np.uint8))
    plate.alpha_composite(style.fill_mask((bw, bh), shade, (0, 0, 0)), (bx0, band_top))

    # Upper strip: nails and, on the judged plates, the badge at the upper right corner.
    strip_mid = int(round((ph - band_hi) * 0.5 * ss))
    _nail(plate, 18 * ss, strip_mid, 4 * ss)
    if name == "iconWoodenPlate.png":
        _nail(plate, W - 18 * ss, strip_mid, 4 * ss)
    else:
        r = int((ph - band_hi) * 0.36 * ss)
        cx, cy = W - 26 * ss, strip_mid
        d = ImageDraw.Draw(plate)
        d.ellipse((cx - r - 2 * ss, cy - r - 2 * ss, cx + r + 2 * ss, cy + r + 2 * ss), fill=style.OUTLINE + (255,))
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=style.CREAM + (255,))
        if name == "iconCorrectPlate.png":
            style.tick(plate, cx, cy + 1 * ss, r * 1.45, color=style.JADE)
        else:
            style.cross(plate, cx, cy, r * 1.5, color=style.CRIMSON)

    plate = plate.resize((side, ph), Image.LANCZOS)
    out = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    out.paste(plate, (0, side - ph))
    return out


def physics_plist(profile):
    side, ph, ch = PLATE_GEOMETRY[plate_key(profile)]
    poly = ["{%d,%d}" % p for p in plate_polygon(side, ph, ch)]
    return {
        "metadata": {"format": 1, "ptm_ratio": 32.0},
        "bodies": {
            "iconWoodenPlate": {
                "anchorpoint": "{0,0}",
                "fixtures": [{
                    "density": 1.0,
                    "friction": 0.5,
                    "restitution": 0.2,
                    "filter_categoryBits": 1,
                    "filter_maskBits": 65535,
                    "filter_groupIndex": 0,
                    "isSensor": False,
                    "userdataCbValue": "",
                    "fixture_type": "POLYGON",
                    "polygons": [poly],
                }],
            },
        },
    }
