"""Building blocks of the screen pictures: wooden buttons, round icon buttons, boards, glyph stamping."""

import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import style as st  # noqa: E402

SS = st.SS


def canvas(w, h, color=(0, 0, 0, 0)):
    return Image.new("RGBA", (int(w), int(h)), color)


def dilate(mask, r):
    """Grows an 'L' mask by about r pixels (round pen)."""
    if r <= 0:
        return mask
    if r <= 3:
        return mask.filter(ImageFilter.MaxFilter(2 * int(round(r)) + 1))
    g = mask.filter(ImageFilter.GaussianBlur(r * 0.5))
    g = g.filter(ImageFilter.MaxFilter(2 * int(r * 0.6) + 1))
    return g.point(lambda v: 255 if v > 40 else v * 6)


def mask_of(w, h, fn):
    """'L' mask drawn by fn(draw, P, s) where P(x, y) maps picture pixels to the supersampled canvas and s is the
    supersampling factor (for line widths). Only the box the drawing covers is supersampled."""
    w, h = int(w), int(h)
    probe = Image.new("L", (w, h), 0)
    fn(ImageDraw.Draw(probe), lambda x, y: (x, y), 1)
    box = probe.getbbox()
    if box is None:
        return probe
    pad = 4 + max(box[2] - box[0], box[3] - box[1]) // 10
    x0, y0 = max(0, box[0] - pad), max(0, box[1] - pad)
    x1, y1 = min(w, box[2] + pad), min(h, box[3] + pad)
    big = Image.new("L", ((x1 - x0) * SS, (y1 - y0) * SS), 0)
    fn(ImageDraw.Draw(big), lambda x, y: ((x - x0) * SS, (y - y0) * SS), SS)
    out = Image.new("L", (w, h), 0)
    out.paste(big.reduce(SS), (x0, y0))
    return out


def stamp(img, mask, fill=st.CREAM, outline=st.OUTLINE, width=3, shadow=True):
    """Paints a glyph mask in fill with an outline of the given width and a soft shadow (only around the glyph)."""
    box = mask.getbbox()
    if box is None:
        return img
    pad = int(width * 3 + 6)
    x0, y0 = max(0, box[0] - pad), max(0, box[1] - pad)
    x1, y1 = min(img.size[0], box[2] + pad), min(img.size[1], box[3] + pad)
    m = mask.crop((x0, y0, x1, y1))
    size = m.size
    local = Image.new("RGBA", size, (0, 0, 0, 0))
    out_mask = dilate(m, width) if width > 0 else m
    if shadow:
        sh = Image.new("L", size, 0)
        off = max(1, int(width * 0.8))
        sh.paste(out_mask, (0, off))
        sh = sh.filter(ImageFilter.GaussianBlur(max(1, width))).point(lambda v: v * 120 // 255)
        local.alpha_composite(st.fill_mask(size, sh, (0, 0, 0)))
    if width > 0:
        local.alpha_composite(st.fill_mask(size, out_mask, outline))
    local.alpha_composite(st.fill_mask(size, m, fill))
    img.alpha_composite(local, (x0, y0))
    return img


def selected(img, margin_color=st.GOLD, radius=None):
    """Selected look: brighter wood, a gold ring hugging the shape and a soft gold halo inside the margin."""
    w, h = img.size
    radius = radius or max(4, min(w, h) // 18)
    body = img.getchannel("A").point(lambda v: 255 if v > 200 else 0)  # the shape without its soft shadow
    bright = st.brighten(img, 1.16)
    ring = dilate(body, max(2, radius // 3))
    halo = dilate(body, max(2, radius // 2)).filter(ImageFilter.GaussianBlur(radius * 0.45))
    out = st.fill_mask((w, h), halo, margin_color)
    out.alpha_composite(st.fill_mask((w, h), ring, st.GOLD_LIGHT))
    out.alpha_composite(bright)
    return out


def pad_shadow(img, margin, offset=None, blur=None, opacity=0.55):
    """Places img on a larger transparent canvas with a drop shadow; returns the new image."""
    w, h = img.size
    m = int(margin)
    big = canvas(w + 2 * m, h + 2 * m)
    big.alpha_composite(img, (m, m))
    off = offset if offset is not None else (0, max(2, m // 2))
    return st.drop_shadow(big, off, blur if blur is not None else max(2, m // 2), opacity)


def inner_shadow(img, box, r, strength=120, width=6):
    """Dark inner shadow along the top-left edges of a rounded area (for insets)."""
    x0, y0, x1, y1 = [int(v) for v in box]
    w, h = x1 - x0, y1 - y0
    area = st.rounded_mask(w, h, r)
    shifted = Image.new("L", (w, h), 0)
    shifted.paste(area, (width // 2, width // 2))
    rim = Image.eval(shifted, lambda v: 255 - v)
    rim = Image.composite(rim, Image.new("L", (w, h), 0), area).filter(ImageFilter.GaussianBlur(width / 2))
    rim = Image.composite(rim, Image.new("L", (w, h), 0), area).point(lambda v: v * strength // 255)
    img.alpha_composite(st.fill_mask((w, h), rim, (0, 0, 0)), (x0, y0))
    return img


def inset(img, box, r, color, alpha=255, border=None, border_color=st.OUTLINE, shade=True):
    """A flat inset area (parchment or dark) with an optional dark rim and inner shadow."""
    x0, y0, x1, y1 = [int(round(v)) for v in box]
    col = tuple(color[:3]) + (alpha,)
    if border:
        st.rounded_rect(img, (x0 - border, y0 - border, x1 + border, y1 + border), r + border,
                        fill=tuple(border_color[:3]) + (255,))
    layer = canvas(img.size[0], img.size[1])
    st.rounded_rect(layer, (x0, y0, x1, y1), r, fill=col)
    img.alpha_composite(layer)
    if shade:
        inner_shadow(img, (x0, y0, x1, y1), r, strength=110, width=max(4, (y1 - y0) // 10))
    return img


def parchment(w, h, seed=3, base=st.PARCHMENT):
    """Opaque parchment texture."""
    import numpy as np
    rng = np.random.default_rng(seed)
    n = st._smooth_noise(rng, int(h), int(w), max(4, int(h) // 6), max(4, int(w) // 10))
    f = st._smooth_noise(rng, int(h), int(w), 3, 3)
    light = 0.93 + 0.09 * n[..., None] + 0.03 * f[..., None]
    rgb = np.clip(np.array(base, np.float32)[None, None, :] * light, 0, 255).astype(np.uint8)
    a = np.full((int(h), int(w), 1), 255, np.uint8)
    return Image.fromarray(np.concatenate([rgb, a], 2), "RGBA")


def paste_masked(img, tex, box, r):
    x0, y0, x1, y1 = [int(round(v)) for v in box]
    w, h = x1 - x0, y1 - y0
    t = tex.resize((w, h)) if tex.size != (w, h) else tex.copy()
    t.putalpha(st.rounded_mask(w, h, r))
    img.alpha_composite(t, (x0, y0))


# ---------------------------------------------------------------- buttons

def word_button(w, h, text, seed=11, tone="oak", icon=None, face="sans", text_color=st.CREAM, margin=None):
    """A rounded wooden plank button with a word (and an optional icon drawn by icon(img, box))."""
    w, h = int(w), int(h)
    m = margin if margin is not None else max(4, h // 12)
    img = canvas(w, h)
    bw, bh = w - 2 * m, h - 2 * m
    panel = st.wood_panel(bw, bh, seed=seed, tone=tone, radius=bh // 3)
    img.alpha_composite(panel, (m, m))
    img = st.drop_shadow(img, (0, max(2, m // 2)), max(2, m // 2), 0.6)
    pad_x = bh * 0.32
    x0 = m + pad_x
    if icon is not None:
        isz = bh * 0.72
        ibox = (m + bh * 0.22, m + (bh - isz) / 2, m + bh * 0.22 + isz, m + (bh + isz) / 2)
        icon(img, ibox)
        x0 = ibox[2] + bh * 0.12
    st.fitted_text(img, (x0, m + bh * 0.18, m + bw - pad_x, m + bh * 0.82), text, fill=text_color, face=face,
                   stroke_ratio=0.12)
    return img


def round_button(d, glyph, seed=21, tone="oak", ring=st.GOLD, margin=None):
    """A round wooden disc with a gold-brown rim and a cream glyph; glyph(img, cx, cy, r) draws on it."""
    d = int(d)
    m = margin if margin is not None else max(3, d // 14)
    img = canvas(d, d)
    D = d - 2 * m
    disc = st.wood_texture(D, D, seed, tone)
    mask = st.shape_mask(D, D, lambda dr, s: dr.ellipse((0, 0, D * s - 1, D * s - 1), fill=255))
    outer = st.fill_mask((D, D), mask, st.OUTLINE)
    b = max(2, D // 22)
    rim_mask = st.shape_mask(D, D, lambda dr, s: dr.ellipse((b * s, b * s, (D - b) * s, (D - b) * s), fill=255))
    outer.alpha_composite(st.fill_mask((D, D), rim_mask, st.lerp(ring, st.WOOD_DARK, 0.35)))
    b2 = b + max(2, D // 16)
    in_mask = st.shape_mask(D, D, lambda dr, s: dr.ellipse((b2 * s, b2 * s, (D - b2) * s, (D - b2) * s), fill=255))
    disc.putalpha(in_mask)
    outer.alpha_composite(disc)
    st.bevel(outer, depth=max(2, D // 12), strength=0.5)
    img.alpha_composite(outer, (m, m))
    img = st.drop_shadow(img, (0, max(1, m // 2)), max(2, m // 2), 0.6)
    glyph(img, d / 2, d / 2, (D / 2 - b2) * 0.72)
    return img


def board(w, h, title=None, seed=31, tone="oak", title_w=None, inner=None, inner_color=None, inner_alpha=235,
          margin=None, planks=3):
    """A big wooden board with an optional title plaque at its top and an inset area.

    inner: (x0, y0, x1, y1) in fractions of the board, for the inset; inner_color its colour
    ("parchment" for a light text area).
    """
    w, h = int(w), int(h)
    m = margin if margin is not None else max(8, min(w, h) // 40)
    img = canvas(w, h)
    bw, bh = w - 2 * m, h - 2 * m
    r = max(12, min(bw, bh) // 12)
    panel = st.wood_panel(bw, bh, seed=seed, tone=tone, radius=r, planks=planks)
    img.alpha_composite(panel, (m, m))
    # Corner brackets of dark iron, drawn once for the top-left corner and mirrored.
    k = max(10, min(bw, bh) // 9)
    o = r * 0.3
    S = int(k + o + 4)
    t = k * 0.28
    pts = [(o, o), (k + o, o), (k + o, o + t), (o + t, o + t), (o + t, k + o), (o, k + o)]
    br = st.fill_mask((S, S), poly_mask((S, S), pts), (58, 44, 36))
    nr = max(1.5, k * 0.07)
    for nx, ny in ((o + k * 0.55, o + k * 0.14), (o + k * 0.14, o + k * 0.55)):
        br.alpha_composite(st.fill_mask((S, S), ellipse_mask((S, S), (nx - nr, ny - nr, nx + nr, ny + nr)), st.GOLD))
    for fx, fy in ((False, False), (True, False), (False, True), (True, True)):
        piece = br
        if fx:
            piece = piece.transpose(Image.FLIP_LEFT_RIGHT)
        if fy:
            piece = piece.transpose(Image.FLIP_TOP_BOTTOM)
        img.alpha_composite(piece, (m + bw - S if fx else m, m + bh - S if fy else m))
    if inner is not None:
        x0, y0, x1, y1 = inner
        box = (w * x0, h * y0, w * x1, h * y1)
        ir = max(8, int(min(box[2] - box[0], box[3] - box[1]) // 14))
        if inner_color == "parchment":
            st.rounded_rect(img, (box[0] - 4, box[1] - 4, box[2] + 4, box[3] + 4), ir + 4, fill=st.OUTLINE + (255,))
            paste_masked(img, parchment(box[2] - box[0], box[3] - box[1], seed + 1), box, ir)
            inner_shadow(img, box, ir, strength=120, width=max(6, int(h // 40)))
        else:
            inset(img, box, ir, inner_color or st.INK, alpha=inner_alpha, border=3)
    img = st.drop_shadow(img, (0, m // 2), m // 2, 0.6)
    if title:
        # Low and high on the board, so a back button in the top left corner stays clear of it.
        title_plaque(img, title, w / 2, h * 0.012, title_w or bw * 0.62, seed + 7, th=h * 0.115)
    return img


def title_plaque(img, text, cx, top, tw, seed=41, tone="sienna", th=None, text_color=st.GOLD_LIGHT):
    """A raised sienna plaque with a heading, centred at cx, its top at `top`."""
    tw = int(tw)
    th = int(th or max(30, min(img.size[1] * 0.14, tw * 0.2)))
    p = st.wood_panel(tw, th, seed=seed, tone=tone, radius=th // 3)
    p = pad_shadow(p, max(3, th // 10), opacity=0.6)
    pm = (p.size[0] - tw) // 2
    img.alpha_composite(p, (int(cx - tw / 2 - pm), int(top - pm)))
    st.fitted_text(img, (cx - tw * 0.44, top + th * 0.16, cx + tw * 0.44, top + th * 0.84), text, fill=text_color,
                   face="gothic", stroke_ratio=0.1)
    return th


# ---------------------------------------------------------------- small glyph helpers (unit box drawing)

def poly_mask(size, pts):
    w, h = size
    return mask_of(w, h, lambda dr, P, s: dr.polygon([P(x, y) for x, y in pts], fill=255))


def ellipse_mask(size, box):
    w, h = size
    return mask_of(w, h, lambda dr, P, s: dr.ellipse((*P(box[0], box[1]), *P(box[2], box[3])), fill=255))


def arrow_pts(cx, cy, r, direction=1):
    """Points of a chunky arrow pointing right (direction 1) or left (-1), about 2r wide."""
    d = direction
    pts = [(-0.9, -0.28), (0.05, -0.28), (0.05, -0.7), (0.95, 0.0), (0.05, 0.7), (0.05, 0.28), (-0.9, 0.28)]
    return [(cx + d * x * r, cy + y * r) for x, y in pts]


def star_pts(cx, cy, r, n=5, inner=0.45, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        rr = r if i % 2 == 0 else r * inner
        a = rot + i * math.pi / n
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts
