"""Shared look of the game's art: palette, fonts, wood panels, rounded shapes, outlined text, bevel and shadow.

Both picture generators (screens and sprite sheets) import this module, so the function names and arguments
below are kept stable. Everything is deterministic: noise comes from seeded NumPy generators only.
"""

import functools
import os

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont


class ArtError(Exception):
    """A source problem the build must report as "file: reason"."""

    def __init__(self, file, reason):
        super().__init__(f"{file}: {reason}")
        self.file = file
        self.reason = reason


# ---------------------------------------------------------------- palette (RGB tuples)

WOOD = (0x8B, 0x5A, 0x2B)          # main board brown
WOOD_RED = (0xA0, 0x52, 0x2D)      # sienna, warmer boards
WOOD_LIGHT = (0xC0, 0x86, 0x4A)    # highlights, light planks
WOOD_DARK = (0x5C, 0x38, 0x18)     # deep grain, insets
OUTLINE = (0x3E, 0x24, 0x10)       # dark outline of boards and text
CREAM = (0xFF, 0xF3, 0xD6)         # button words
PARCHMENT = (0xF1, 0xE2, 0xBE)
INK = (0x2B, 0x1A, 0x0E)           # deep brown, dark text areas
JADE = (0x2E, 0x9E, 0x5B)          # positive / cleared
CRIMSON = (0xC0, 0x39, 0x2B)       # negative
GOLD = (0xE8, 0xB8, 0x3A)          # highlights, selected states
GOLD_LIGHT = (0xFF, 0xE0, 0x8A)
NIGHT = (0x10, 0x16, 0x2C)         # night sky
NIGHT_BLUE = (0x1E, 0x2A, 0x4A)
MOON = (0xF4, 0xEE, 0xD0)
BAMBOO = (0x3F, 0x7A, 0x3A)
BAMBOO_DARK = (0x1F, 0x3E, 0x24)
BLOSSOM = (0xF2, 0xA7, 0xBE)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)

# Wood tones by name, for wood_panel(tone=...)
TONES = {
    "oak": WOOD,
    "sienna": WOOD_RED,
    "light": WOOD_LIGHT,
    "dark": WOOD_DARK,
    "jade": (0x3A, 0x7E, 0x4E),
    "crimson": (0x8E, 0x34, 0x26),
    "gold": (0xB8, 0x86, 0x2E),
}

# ---------------------------------------------------------------- fonts

FONT_FILES = {
    "sans": "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "sans_regular": "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "gothic": "/usr/share/fonts/opentype/urw-base35/URWGothic-Demi.otf",
    "gothic_book": "/usr/share/fonts/opentype/urw-base35/URWGothic-Book.otf",
}


@functools.lru_cache(maxsize=256)
def font(size, face="sans"):
    """Truetype font of the given pixel size; face is a key of FONT_FILES."""
    path = FONT_FILES.get(face)
    if path is None:
        raise ArtError("style.py", f"unknown font face '{face}'")
    if not os.path.isfile(path):
        raise ArtError(path, "font file missing (install fonts-liberation / fonts-urw-base35)")
    return ImageFont.truetype(path, max(1, int(round(size))))


def text_size(text, size, face="sans", stroke=0):
    box = font(size, face).getbbox(text, stroke_width=stroke)
    return box[2] - box[0], box[3] - box[1]


def fit_size(text, max_w, max_h, face="sans", start=None, stroke_ratio=0.0):
    """Largest font size (pixels) at which text fits in max_w x max_h."""
    size = int(start or max_h)
    while size > 6:
        stroke = int(round(size * stroke_ratio))
        w, h = text_size(text, size, face, stroke)
        if w <= max_w and h <= max_h:
            return size
        size -= 1
    return 6


# ---------------------------------------------------------------- shapes

SS = 4  # supersampling factor of mask drawing


def rounded_mask(w, h, r, inset=0):
    """Anti-aliased 'L' mask of a rounded rectangle filling w x h (minus inset on every side)."""
    w, h = int(w), int(h)
    r = max(0.0, float(r) - inset)
    hx, hy = w / 2.0 - inset, h / 2.0 - inset
    if hx <= 0 or hy <= 0:
        return Image.new("L", (w, h), 0)
    r = min(r, hx, hy)
    # Signed distance to the rounded box, sampled at pixel centres.
    qx = np.abs(np.arange(w, dtype=np.float32) + 0.5 - w / 2.0) - (hx - r)
    qy = np.abs(np.arange(h, dtype=np.float32) + 0.5 - h / 2.0) - (hy - r)
    ax, ay = np.maximum(qx, 0)[None, :], np.maximum(qy, 0)[:, None]
    outside = np.sqrt(ax * ax + ay * ay)
    inside = np.minimum(np.maximum(qx[None, :], qy[:, None]), 0)
    sd = outside + inside - r
    cov = np.clip(0.5 - sd, 0, 1)
    return Image.fromarray((cov * 255 + 0.5).astype(np.uint8), "L")


def shape_mask(w, h, draw_fn):
    """Anti-aliased 'L' mask drawn by draw_fn(draw, s) at SS times the size; s is the scale to apply to coordinates."""
    big = Image.new("L", (int(w) * SS, int(h) * SS), 0)
    draw_fn(ImageDraw.Draw(big), SS)
    return big.reduce(SS)


def fill_mask(size, mask, color):
    """RGBA image of the given size: color where mask is set (color may be RGB or RGBA)."""
    img = Image.new("RGBA", size, tuple(color[:3]) + (0,))
    solid = Image.new("RGBA", size, tuple(color[:3]) + (255,))
    alpha = mask if len(color) < 4 else mask.point(lambda v: v * color[3] // 255)
    img.paste(solid, (0, 0), alpha)
    img.putalpha(alpha)
    return img


def rounded_rect(img, box, r, fill=None, outline=None, width=0):
    """Draws an anti-aliased rounded rectangle on img (RGBA) in box (x0, y0, x1, y1)."""
    x0, y0, x1, y1 = [int(round(v)) for v in box]
    w, h = x1 - x0, y1 - y0
    if w <= 0 or h <= 0:
        return img
    if outline is not None and width > 0:
        layer = fill_mask((w, h), rounded_mask(w, h, r), outline)
        img.alpha_composite(layer, (x0, y0))
        if fill is not None:
            inner = fill_mask((w, h), rounded_mask(w, h, r, inset=width), fill)
            img.alpha_composite(inner, (x0, y0))
    elif fill is not None:
        img.alpha_composite(fill_mask((w, h), rounded_mask(w, h, r), fill), (x0, y0))
    return img


# ---------------------------------------------------------------- wood

def _smooth_noise(rng, h, w, cell_y, cell_x):
    """Value noise, bilinear between random lattice points spaced cell_y x cell_x."""
    gy, gx = h // cell_y + 2, w // cell_x + 2
    grid = rng.random((gy, gx)).astype(np.float32)
    ys = np.arange(h, dtype=np.float32) / cell_y
    xs = np.arange(w, dtype=np.float32) / cell_x
    y0 = ys.astype(np.int32)
    x0 = xs.astype(np.int32)
    fy = (ys - y0)[:, None]
    fx = (xs - x0)[None, :]
    fy = fy * fy * (3 - 2 * fy)
    fx = fx * fx * (3 - 2 * fx)
    a = grid[y0][:, x0]
    b = grid[y0][:, x0 + 1]
    c = grid[y0 + 1][:, x0]
    d = grid[y0 + 1][:, x0 + 1]
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy


@functools.lru_cache(maxsize=64)
def _grain_field(w, h, seed, vertical):
    """Grain intensity in [0, 1] for a w x h board; cached because many pictures share sizes and seeds."""
    rng = np.random.default_rng(seed)
    if vertical:
        w, h = h, w
    # Long horizontal fibres: the row coordinate is warped by slow noise, then banded.
    warp = _smooth_noise(rng, h, w, max(8, h // 3), max(16, w // 3)) * 18.0
    warp += _smooth_noise(rng, h, w, 24, 90) * 5.0
    y = np.arange(h, dtype=np.float32)[:, None] + warp
    rings = np.sin(y * 0.55 + _smooth_noise(rng, h, w, 40, 160) * 6.0) * 0.5 + 0.5
    rings = rings ** 3
    fibres = _smooth_noise(rng, h, w, 2, 60)
    field = 0.55 * rings + 0.45 * fibres
    # A few knots, each computed in its own small window.
    for _ in range(max(1, (w * h) // 90000)):
        ky, kx = rng.random() * h, rng.random() * w
        rad = 4 + rng.random() * 8
        wy, wx = int(rad * 6), int(rad * 14)
        y0, y1 = max(0, int(ky) - wy), min(h, int(ky) + wy)
        x0, x1 = max(0, int(kx) - wx), min(w, int(kx) + wx)
        if y1 <= y0 or x1 <= x0:
            continue
        yy, xx = np.mgrid[y0:y1, x0:x1].astype(np.float32)
        dist = np.sqrt(((yy - ky) * 2.2) ** 2 + (xx - kx) ** 2 * 0.25)
        field[y0:y1, x0:x1] += np.exp(-dist / rad) * 0.8 * np.sin(dist * 0.9) ** 2
    field = np.clip(field, 0, 1.3) / 1.3
    if vertical:
        field = field.T
    return np.ascontiguousarray(field)


def wood_texture(w, h, seed=1, tone="oak", vertical=False, planks=0):
    """Opaque RGBA wood texture w x h. tone: a key of TONES or an RGB tuple. planks: number of plank seams."""
    w, h = int(w), int(h)
    base = np.array(TONES.get(tone, tone) if isinstance(tone, str) else tone, dtype=np.float32)
    field = _grain_field(w, h, int(seed), bool(vertical))
    light = 1.12 - 0.42 * field[..., None]
    rgb = base[None, None, :] * light
    if planks > 0:
        n = planks + 1
        length = h if not vertical else w
        for k in range(1, n):
            p = int(length * k / n)
            if not vertical:
                rgb[max(0, p - 1):p + 1, :, :] *= 0.45
                rgb[p + 1:p + 3, :, :] *= 1.12
            else:
                rgb[:, max(0, p - 1):p + 1, :] *= 0.45
                rgb[:, p + 1:p + 3, :] *= 1.12
    rgb = np.clip(rgb, 0, 255).astype(np.uint8)
    alpha = np.full((h, w, 1), 255, np.uint8)
    return Image.fromarray(np.concatenate([rgb, alpha], axis=2), "RGBA")


def bevel(img, depth=4, strength=0.35):
    """Lights the top-left rim and darkens the bottom-right rim of the opaque part of img (in place, returns it)."""
    alpha = img.getchannel("A")
    depth = max(1, int(depth))
    blurred = alpha.filter(ImageFilter.GaussianBlur(depth))
    a = np.asarray(blurred, dtype=np.float32) / 255.0
    gy, gx = np.gradient(a)
    shade = -(gx + gy) * depth * 1.6  # positive on top-left rims
    shade = np.clip(shade, -1, 1)[..., None]
    rgb = np.asarray(img.convert("RGBA"), dtype=np.float32)
    col = rgb[..., :3]
    col = np.where(shade > 0, col + (255 - col) * shade * strength, col * (1 + shade * strength * 1.4))
    rgb[..., :3] = np.clip(col, 0, 255)
    out = Image.fromarray(rgb.astype(np.uint8), "RGBA")
    img.paste(out, (0, 0))
    img.putalpha(alpha)
    return img


def drop_shadow(img, offset=(0, 4), blur=5, opacity=0.55, color=(0, 0, 0)):
    """Returns img (same size) with a soft shadow of its shape under it; leave a margin for it in the drawing."""
    alpha = img.getchannel("A")
    sh = Image.new("L", img.size, 0)
    sh.paste(alpha, (int(offset[0]), int(offset[1])))
    if blur > 0:
        sh = sh.filter(ImageFilter.GaussianBlur(blur))
    sh = sh.point(lambda v: int(v * opacity))
    out = fill_mask(img.size, sh, color)
    out.alpha_composite(img)
    return out


def glow(img, color=GOLD, radius=10, strength=1.6):
    """Returns img with a coloured halo around its opaque shape (selected states)."""
    alpha = img.getchannel("A")
    g = alpha.filter(ImageFilter.MaxFilter(3)).filter(ImageFilter.GaussianBlur(radius))
    g = g.point(lambda v: min(255, int(v * strength)))
    out = fill_mask(img.size, g, color)
    out.alpha_composite(img)
    return out


def brighten(img, factor=1.18):
    """Multiplies the colours of img (keeping alpha)."""
    arr = np.asarray(img.convert("RGBA"), dtype=np.float32)
    arr[..., :3] = np.clip(arr[..., :3] * factor, 0, 255)
    return Image.fromarray(arr.astype(np.uint8), "RGBA")


def wood_panel(w, h, seed=1, tone="oak", radius=None, outline=OUTLINE, border=None, bevel_depth=None,
               vertical=False, planks=0, inset_frame=True):
    """A rounded wooden board w x h (RGBA): grain, dark outline, bevel and a faint inner frame line.

    The board fills the whole image; callers add drop_shadow() with a margin when they want one.
    """
    w, h = int(w), int(h)
    if radius is None:
        radius = max(4, min(w, h) // 6)
    if border is None:
        border = max(2, int(round(min(w, h) / 40)) + 1)
    tex = wood_texture(w, h, seed, tone, vertical, planks)
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    img.alpha_composite(fill_mask((w, h), rounded_mask(w, h, radius), outline))
    inner = rounded_mask(w, h, radius, inset=border)
    tex.putalpha(inner)
    img.alpha_composite(tex)
    bevel(img, depth=bevel_depth or max(2, min(w, h) // 14), strength=0.45)
    if inset_frame and min(w, h) > 40:
        k = border + max(3, min(w, h) // 16)
        line = ImageChops.subtract(rounded_mask(w, h, max(2, radius - k), inset=k),
                                   rounded_mask(w, h, max(2, radius - k - 1), inset=k + 1.5))
        img.alpha_composite(fill_mask((w, h), line, (0, 0, 0, 70)))
        line2 = ImageChops.subtract(rounded_mask(w, h, max(2, radius - k), inset=k + 1.5),
                                    rounded_mask(w, h, max(2, radius - k - 1), inset=k + 3))
        img.alpha_composite(fill_mask((w, h), line2, (255, 230, 190, 45)))
    return img


# ---------------------------------------------------------------- text

def outlined_text(img, xy, text, size, fill=CREAM, outline=OUTLINE, stroke=None, face="sans", anchor="mm",
                  shadow=True, spacing=None, align="center"):
    """Draws text with a dark outline (and a soft drop shadow) on img at xy; anchor as in Pillow ("mm" = centre)."""
    f = font(size, face)
    if stroke is None:
        stroke = max(2, int(round(size / 9)))
    multiline = "\n" in text
    kwargs = dict(font=f, anchor=anchor, stroke_width=stroke)
    if multiline:
        kwargs.update(spacing=spacing if spacing is not None else int(size * 0.2), align=align)
    if shadow:
        layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
        d = ImageDraw.Draw(layer)
        off = max(1, size // 14)
        fn = d.multiline_text if multiline else d.text
        fn((xy[0], xy[1] + off + 1), text, fill=(0, 0, 0, 150), stroke_fill=(0, 0, 0, 150), **kwargs)
        layer = layer.filter(ImageFilter.GaussianBlur(max(1, size // 18)))
        img.alpha_composite(layer)
    d = ImageDraw.Draw(img)
    fn = d.multiline_text if multiline else d.text
    fn(xy, text, fill=tuple(fill), stroke_fill=tuple(outline), **kwargs)
    return img


def fitted_text(img, box, text, fill=CREAM, outline=OUTLINE, face="sans", max_size=None, stroke_ratio=0.11,
                shadow=True):
    """Largest outlined text that fits box (x0, y0, x1, y1), centred in it. Returns the size used."""
    x0, y0, x1, y1 = box
    bw, bh = x1 - x0, y1 - y0
    size = fit_size(text, bw, bh, face, start=max_size or bh, stroke_ratio=stroke_ratio)
    outlined_text(img, ((x0 + x1) / 2, (y0 + y1) / 2), text, size, fill, outline,
                  stroke=max(1, int(round(size * stroke_ratio))), face=face, anchor="mm", shadow=shadow)
    return size


def plain_text(img, xy, text, size, fill=INK, face="sans", anchor="la", spacing=None, align="left"):
    d = ImageDraw.Draw(img)
    if "\n" in text:
        d.multiline_text(xy, text, font=font(size, face), fill=tuple(fill), anchor=anchor,
                         spacing=spacing if spacing is not None else int(size * 0.25), align=align)
    else:
        d.text(xy, text, font=font(size, face), fill=tuple(fill), anchor=anchor)
    return img


def wrap(text, size, max_w, face="sans"):
    """Greedy word wrap to lines no wider than max_w pixels; returns the lines."""
    words = text.split()
    lines, cur = [], ""
    for wd in words:
        t = (cur + " " + wd).strip()
        if text_size(t, size, face)[0] <= max_w or not cur:
            cur = t
        else:
            lines.append(cur)
            cur = wd
    if cur:
        lines.append(cur)
    return lines


# ---------------------------------------------------------------- glyphs of right and wrong

def _local_glyph(img, cx, cy, size, draw_line, width, color, outline):
    """Paints a line glyph (outline, then fill) in a local box around (cx, cy)."""
    half = int(size * 0.5 + width * 2 + 4)
    x0, y0 = int(cx) - half, int(cy) - half
    n = 2 * half
    m_out = shape_mask(n, n, lambda d, s: draw_line(d, s, x0, y0, width + max(2, width * 0.45)))
    m_in = shape_mask(n, n, lambda d, s: draw_line(d, s, x0, y0, width))
    layer = fill_mask((n, n), m_out, outline)
    layer.alpha_composite(fill_mask((n, n), m_in, color))
    # Clip the box to the picture before compositing.
    sx0, sy0 = max(0, x0), max(0, y0)
    sx1, sy1 = min(img.size[0], x0 + n), min(img.size[1], y0 + n)
    if sx1 > sx0 and sy1 > sy0:
        img.alpha_composite(layer.crop((sx0 - x0, sy0 - y0, sx1 - x0, sy1 - y0)), (sx0, sy0))
    return img


def tick(img, cx, cy, size, color=JADE, outline=OUTLINE, width=None):
    """A bold check mark centred at (cx, cy), about size pixels across, with a dark outline."""
    width = width or max(3, int(size * 0.2))
    pts = [(-size * 0.42, size * 0.02), (-size * 0.12, size * 0.32), (size * 0.45, -size * 0.36)]

    def draw(d, s, x0, y0, wd):
        q = [((cx + x - x0) * s, (cy + y - y0) * s) for x, y in pts]
        d.line(q, fill=255, width=int(wd * s), joint="curve")
        for x, y in (q[0], q[2]):
            r = wd * s / 2
            d.ellipse((x - r, y - r, x + r, y + r), fill=255)

    return _local_glyph(img, cx, cy, size, draw, width, color, outline)


def cross(img, cx, cy, size, color=CRIMSON, outline=OUTLINE, width=None):
    """A bold X centred at (cx, cy), about size pixels across, with a dark outline."""
    width = width or max(3, int(size * 0.2))
    a = size * 0.36
    segs = [((-a, -a), (a, a)), ((-a, a), (a, -a))]

    def draw(d, s, x0, y0, wd):
        for p, q in segs:
            pa = ((cx + p[0] - x0) * s, (cy + p[1] - y0) * s)
            pb = ((cx + q[0] - x0) * s, (cy + q[1] - y0) * s)
            d.line([pa, pb], fill=255, width=int(wd * s))
            for x, y in (pa, pb):
                r = wd * s / 2
                d.ellipse((x - r, y - r, x + r, y + r), fill=255)

    return _local_glyph(img, cx, cy, size, draw, width, color, outline)


def vertical_gradient(w, h, stops):
    """Opaque RGBA vertical gradient; stops is a list of (t in [0,1], RGB)."""
    t = np.linspace(0, 1, int(h), dtype=np.float32)
    ts = np.array([s[0] for s in stops], np.float32)
    cols = np.array([s[1][:3] for s in stops], np.float32)
    rgb = np.stack([np.interp(t, ts, cols[:, k]) for k in range(3)], axis=1)
    arr = np.repeat(rgb[:, None, :], int(w), axis=1)
    alpha = np.full((int(h), int(w), 1), 255, np.float32)
    return Image.fromarray(np.concatenate([arr, alpha], axis=2).astype(np.uint8), "RGBA")


def lerp(a, b, t):
    """Colour between a and b (t = 0 gives a)."""
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))
