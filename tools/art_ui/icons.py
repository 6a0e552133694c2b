"""Glyphs painted on the round buttons: each is glyph(img, cx, cy, r) and stamps cream with a dark outline."""

import math

from PIL import ImageDraw

import style as st
from ui import mask_of, stamp, star_pts, arrow_pts


def _ow(r):
    return max(2, int(r * 0.13))


def _stamp_fn(img, fn, fill=st.CREAM, r=10):
    w, h = img.size
    stamp(img, mask_of(w, h, fn), fill=fill, width=_ow(r))


def _circle(dr, P, cx, cy, rr, fill=255):
    a = P(cx - rr, cy - rr)
    b = P(cx + rr, cy + rr)
    dr.ellipse((a[0], a[1], b[0], b[1]), fill=fill)


def gear(img, cx, cy, r):
    def fn(dr, P, s):
        n = 8
        pts = []
        for i in range(n * 4):
            a = i * math.pi * 2 / (n * 4) + math.pi / (n * 4)
            rr = r * (0.98 if (i % 4) in (1, 2) else 0.72)
            pts.append(P(cx + rr * math.cos(a), cy + rr * math.sin(a)))
        dr.polygon(pts, fill=255)
        _circle(dr, P, cx, cy, r * 0.3, fill=0)
    _stamp_fn(img, fn, r=r)


def trophy(img, cx, cy, r):
    def fn(dr, P, s):
        # cup
        dr.pieslice((*P(cx - r * 0.55, cy - r * 1.05), *P(cx + r * 0.55, cy + r * 0.25)), 0, 180, fill=255)
        dr.rectangle((*P(cx - r * 0.55, cy - r * 0.75), *P(cx + r * 0.55, cy - r * 0.4)), fill=255)
        # handles
        for sx in (-1, 1):
            a = P(cx + sx * r * 0.5 - r * 0.28, cy - r * 0.62)
            b = P(cx + sx * r * 0.5 + r * 0.28, cy - r * 0.06)
            dr.ellipse((min(a[0], b[0]), a[1], max(a[0], b[0]), b[1]), outline=255, width=int(r * 0.13 * s))
        dr.rectangle((*P(cx - r * 0.1, cy + r * 0.2), *P(cx + r * 0.1, cy + r * 0.55)), fill=255)
        dr.rounded_rectangle((*P(cx - r * 0.42, cy + r * 0.5), *P(cx + r * 0.42, cy + r * 0.78)), radius=r * 0.08 * s,
                             fill=255)
    _stamp_fn(img, fn, fill=st.GOLD_LIGHT, r=r)
    # a star on the cup
    w, h = img.size
    m = mask_of(w, h, lambda dr, P, s: dr.polygon([P(x, y) for x, y in star_pts(cx, cy - r * 0.45, r * 0.24)],
                                                 fill=255))
    img.alpha_composite(st.fill_mask((w, h), m, st.WOOD_RED))


def question(img, cx, cy, r):
    st.outlined_text(img, (cx, cy + r * 0.04), "?", int(r * 1.9), fill=st.CREAM, outline=st.OUTLINE,
                     stroke=_ow(r), face="sans", shadow=True)


def speaker(img, cx, cy, r, off=False):
    def fn(dr, P, s):
        x = cx - r * 0.35
        dr.rectangle((*P(x - r * 0.5, cy - r * 0.25), *P(x - r * 0.05, cy + r * 0.25)), fill=255)
        dr.polygon([P(x - r * 0.1, cy - r * 0.25), P(x + r * 0.35, cy - r * 0.7), P(x + r * 0.35, cy + r * 0.7),
                    P(x - r * 0.1, cy + r * 0.25)], fill=255)
        if not off:
            for k, rr in enumerate((0.45, 0.8)):
                a = P(x + r * 0.3 - rr * r, cy - rr * r)
                b = P(x + r * 0.3 + rr * r, cy + rr * r)
                dr.arc((a[0], a[1], b[0], b[1]), -45, 45, fill=255, width=int(r * 0.14 * s))
    _stamp_fn(img, fn, r=r)
    if off:
        st.cross(img, cx + r * 0.45, cy + r * 0.05, r * 0.85, color=st.CRIMSON)


def note(img, cx, cy, r, off=False):
    def fn(dr, P, s):
        x0, x1 = cx - r * 0.35, cx + r * 0.45
        for x in (x0, x1):
            _circle(dr, P, x - r * 0.18, cy + r * 0.5, r * 0.24)
            dr.rectangle((*P(x - r * 0.02, cy - r * 0.62), *P(x + r * 0.08, cy + r * 0.5)), fill=255)
        dr.polygon([P(x0 - r * 0.02, cy - r * 0.62), P(x1 + r * 0.08, cy - r * 0.82), P(x1 + r * 0.08, cy - r * 0.55),
                    P(x0 - r * 0.02, cy - r * 0.35)], fill=255)
    _stamp_fn(img, fn, r=r)
    if off:
        st.cross(img, cx + r * 0.35, cy + r * 0.25, r * 0.85, color=st.CRIMSON)


def play_triangle(img, cx, cy, r, fill=st.CREAM):
    def fn(dr, P, s):
        dr.polygon([P(cx - r * 0.45, cy - r * 0.7), P(cx + r * 0.75, cy), P(cx - r * 0.45, cy + r * 0.7)], fill=255)
    _stamp_fn(img, fn, fill=fill, r=r)


def tube(img, cx, cy, r):
    """Video page: a crimson rounded screen with a cream play triangle."""
    w, h = img.size
    m = mask_of(w, h, lambda dr, P, s: dr.rounded_rectangle((*P(cx - r * 0.9, cy - r * 0.62),
                                                             *P(cx + r * 0.9, cy + r * 0.62)), radius=r * 0.3 * s,
                                                            fill=255))
    stamp(img, m, fill=st.CRIMSON, width=_ow(r))
    play_triangle(img, cx + r * 0.05, cy, r * 0.55)


def letter_f(img, cx, cy, r):
    """Social page: a lowercase f in a rounded square."""
    w, h = img.size
    m = mask_of(w, h, lambda dr, P, s: dr.rounded_rectangle((*P(cx - r * 0.8, cy - r * 0.8),
                                                             *P(cx + r * 0.8, cy + r * 0.8)), radius=r * 0.25 * s,
                                                            fill=255))
    stamp(img, m, fill=(0x3A, 0x5B, 0x8C), width=_ow(r))
    st.outlined_text(img, (cx + r * 0.08, cy + r * 0.12), "f", int(r * 1.7), fill=st.CREAM, outline=st.OUTLINE,
                     stroke=max(1, _ow(r) - 1), face="sans", shadow=False)


def bird(img, cx, cy, r):
    """Social page: a small round bird of our own (body, wing, beak, tail)."""
    w, h = img.size
    col = (0x6C, 0xB8, 0xE0)

    def fn(dr, P, s):
        _circle(dr, P, cx + r * 0.05, cy + r * 0.1, r * 0.5)
        _circle(dr, P, cx + r * 0.42, cy - r * 0.3, r * 0.28)
        dr.polygon([P(cx + r * 0.62, cy - r * 0.38), P(cx + r * 0.95, cy - r * 0.3), P(cx + r * 0.62, cy - r * 0.18)],
                   fill=255)
        dr.polygon([P(cx - r * 0.3, cy - r * 0.05), P(cx - r * 0.95, cy - r * 0.35), P(cx - r * 0.7, cy + r * 0.25),
                    P(cx - r * 0.3, cy + r * 0.35)], fill=255)
    stamp(img, mask_of(w, h, fn), fill=col, width=_ow(r))
    m2 = mask_of(w, h, lambda dr, P, s: dr.chord((*P(cx - r * 0.35, cy - r * 0.15), *P(cx + r * 0.35, cy + r * 0.45)),
                                                 200, 340, fill=255))
    img.alpha_composite(st.fill_mask((w, h), m2, st.CREAM))
    m3 = mask_of(w, h, lambda dr, P, s: _circle(dr, P, cx + r * 0.46, cy - r * 0.35, r * 0.06))
    img.alpha_composite(st.fill_mask((w, h), m3, st.OUTLINE))


def pin_p(img, cx, cy, r):
    """Social page: a letter P whose stem ends in a pin point, on a crimson disc."""
    w, h = img.size
    m = mask_of(w, h, lambda dr, P, s: _circle(dr, P, cx, cy, r * 0.85))
    stamp(img, m, fill=st.CRIMSON, width=_ow(r))

    def fn(dr, P, s):
        dr.ellipse((*P(cx - r * 0.35, cy - r * 0.6), *P(cx + r * 0.45, cy + r * 0.15)), outline=255,
                   width=int(r * 0.2 * s))
        dr.polygon([P(cx - r * 0.35, cy - r * 0.5), P(cx - r * 0.15, cy - r * 0.5), P(cx - r * 0.2, cy + r * 0.45),
                    P(cx - r * 0.32, cy + r * 0.7)], fill=255)
    stamp(img, mask_of(w, h, fn), fill=st.CREAM, width=max(1, _ow(r) - 1), shadow=False)


def house(img, cx, cy, r):
    def fn(dr, P, s):
        dr.polygon([P(cx - r * 0.95, cy - r * 0.05), P(cx, cy - r * 0.9), P(cx + r * 0.95, cy - r * 0.05),
                    P(cx + r * 0.7, cy - r * 0.05), P(cx + r * 0.7, cy + r * 0.75), P(cx - r * 0.7, cy + r * 0.75),
                    P(cx - r * 0.7, cy - r * 0.05)], fill=255)
        dr.rectangle((*P(cx - r * 0.18, cy + r * 0.25), *P(cx + r * 0.18, cy + r * 0.75)), fill=0)
    _stamp_fn(img, fn, r=r)


def bars(img, cx, cy, r):
    def fn(dr, P, s):
        for k in (-1, 0, 1):
            y = cy + k * r * 0.5
            dr.rounded_rectangle((*P(cx - r * 0.75, y - r * 0.14), *P(cx + r * 0.75, y + r * 0.14)),
                                 radius=r * 0.12 * s, fill=255)
    _stamp_fn(img, fn, r=r)


def swords(img, cx, cy, r):
    """Two crossed swords: steel blades, gold guards, dark wrapped grips."""
    w, h = img.size
    ow = _ow(r)
    r = r * 1.2
    for sgn in (1, -1):
        a = math.radians(45 * sgn)
        ux, uy = math.sin(a), -math.cos(a)      # along the blade, towards the tip
        px, py = -uy, ux
        tip = (cx + ux * r * 1.0, cy + uy * r * 1.0)
        guard = (cx - ux * r * 0.42, cy - uy * r * 0.42)
        end = (cx - ux * r * 0.95, cy - uy * r * 0.95)
        hw = r * 0.1

        def blade(dr, P, s):
            dr.polygon([P(guard[0] + px * hw, guard[1] + py * hw), P(tip[0] + px * hw * 0.2, tip[1] + py * hw * 0.2),
                        P(tip[0] + ux * r * 0.05, tip[1] + uy * r * 0.05),
                        P(guard[0] - px * hw, guard[1] - py * hw)], fill=255)

        def grip(dr, P, s):
            dr.line([P(*guard), P(*end)], fill=255, width=max(1, int(r * 0.17 * s)))

        def tsuba(dr, P, s):
            gl = r * 0.26
            dr.line([P(guard[0] + px * gl, guard[1] + py * gl), P(guard[0] - px * gl, guard[1] - py * gl)],
                    fill=255, width=max(1, int(r * 0.12 * s)))
        stamp(img, mask_of(w, h, blade), fill=(0xDD, 0xE2, 0xEA), width=ow)
        stamp(img, mask_of(w, h, grip), fill=(0x8E, 0x2A, 0x24), width=ow, shadow=False)
        stamp(img, mask_of(w, h, tsuba), fill=st.GOLD, width=max(1, ow - 1), shadow=False)


def close_x(img, cx, cy, r):
    st.cross(img, cx, cy, r * 1.45, color=st.CREAM, width=max(3, int(r * 0.32)))


def refresh(img, cx, cy, r):
    def fn(dr, P, s):
        dr.arc((*P(cx - r * 0.68, cy - r * 0.68), *P(cx + r * 0.68, cy + r * 0.68)), 40, 320, fill=255,
               width=int(r * 0.26 * s))
        a = math.radians(320)
        ex, ey = cx + r * 0.68 * math.cos(a), cy + r * 0.68 * math.sin(a)
        dr.polygon([P(ex - r * 0.42, ey - r * 0.05), P(ex + r * 0.3, ey - r * 0.42), P(ex + r * 0.22, ey + r * 0.38)],
                   fill=255)
    _stamp_fn(img, fn, r=r)


def chevrons(img, cx, cy, r):
    def fn(dr, P, s):
        for dx in (-0.32, 0.28):
            x = cx + dx * r
            dr.polygon([P(x - r * 0.35, cy - r * 0.7), P(x + r * 0.05, cy - r * 0.7), P(x + r * 0.5, cy),
                        P(x + r * 0.05, cy + r * 0.7), P(x - r * 0.35, cy + r * 0.7), P(x + r * 0.1, cy)], fill=255)
    _stamp_fn(img, fn, r=r)


def arrow(img, cx, cy, r, direction=1, fill=st.CREAM):
    w, h = img.size
    stamp(img, mask_of(w, h, lambda dr, P, s: dr.polygon([P(x, y) for x, y in arrow_pts(cx, cy, r, direction)],
                                                         fill=255)), fill=fill, width=_ow(r))


def pause_bars(img, cx, cy, r):
    def fn(dr, P, s):
        for dx in (-0.32, 0.32):
            dr.rounded_rectangle((*P(cx + dx * r - r * 0.17, cy - r * 0.62), *P(cx + dx * r + r * 0.17, cy + r * 0.62)),
                                 radius=r * 0.08 * s, fill=255)
    _stamp_fn(img, fn, r=r)


def shuriken(img, cx, cy, r, fill=(0xC8, 0xCC, 0xD4)):
    def fn(dr, P, s):
        pts = star_pts(cx, cy, r, n=4, inner=0.32, rot=math.radians(20))
        dr.polygon([P(x, y) for x, y in pts], fill=255)
        _circle(dr, P, cx, cy, r * 0.14, fill=0)
    _stamp_fn(img, fn, fill=fill, r=r)


def mask_face(img, cx, cy, r):
    """Armory: a ninja hood with an eye slit."""
    w, h = img.size
    stamp(img, mask_of(w, h, lambda dr, P, s: _circle(dr, P, cx, cy, r * 0.85)), fill=(0x2A, 0x2A, 0x38),
          width=_ow(r))
    m = mask_of(w, h, lambda dr, P, s: dr.rounded_rectangle((*P(cx - r * 0.7, cy - r * 0.3),
                                                             *P(cx + r * 0.7, cy + r * 0.08)), radius=r * 0.15 * s,
                                                            fill=255))
    img.alpha_composite(st.fill_mask((w, h), m, (0xE8, 0xC0, 0x98)))
    for ex in (-0.3, 0.3):
        me = mask_of(w, h, lambda dr, P, s, ex=ex: dr.ellipse((*P(cx + ex * r - r * 0.14, cy - r * 0.2),
                                                               *P(cx + ex * r + r * 0.14, cy - r * 0.02)), fill=255))
        img.alpha_composite(st.fill_mask((w, h), me, st.OUTLINE))
    band = mask_of(w, h, lambda dr, P, s: dr.rectangle((*P(cx - r * 0.84, cy - r * 0.62), *P(cx + r * 0.84,
                                                                                          cy - r * 0.44)), fill=255))
    img.alpha_composite(st.fill_mask((w, h), band, st.CRIMSON))


def coin(img, cx, cy, r):
    """The coin purse: a gold coin with a raised rim and a square hole."""
    w, h = img.size
    stamp(img, mask_of(w, h, lambda dr, P, s: _circle(dr, P, cx, cy, r * 0.92)), fill=st.GOLD, width=_ow(r))
    rim = mask_of(w, h, lambda dr, P, s: _circle(dr, P, cx, cy, r * 0.68))
    img.alpha_composite(st.fill_mask((w, h), rim, st.GOLD_LIGHT))
    inner = mask_of(w, h, lambda dr, P, s: _circle(dr, P, cx, cy, r * 0.56))
    img.alpha_composite(st.fill_mask((w, h), inner, st.GOLD))
    hole = mask_of(w, h, lambda dr, P, s: dr.rectangle((*P(cx - r * 0.2, cy - r * 0.2), *P(cx + r * 0.2, cy + r * 0.2)),
                                                      fill=255))
    img.alpha_composite(st.fill_mask((w, h), hole, st.OUTLINE))


def flag(img, cx, cy, r, fill=st.CREAM):
    """The study list's flag: a pole with a pennant that waves to the right."""
    def fn(dr, P, s):
        dr.rectangle((*P(cx - r * 0.62, cy - r * 0.9), *P(cx - r * 0.44, cy + r * 0.92)), fill=255)
        dr.polygon([P(cx - r * 0.46, cy - r * 0.86), P(cx + r * 0.2, cy - r * 0.98), P(cx + r * 0.74, cy - r * 0.62),
                    P(cx + r * 0.2, cy - r * 0.2), P(cx - r * 0.46, cy - r * 0.08)], fill=255)
    _stamp_fn(img, fn, fill=fill, r=r)


def list_marks(img, cx, cy, r):
    """The mistakes button's sign: three lines of a list, the first ticked and the second crossed."""
    w, h = img.size
    for i, dy in enumerate((-0.55, 0.0, 0.55)):
        m = mask_of(w, h, lambda dr, P, s, dy=dy: dr.rounded_rectangle(
            (*P(cx - r * 0.15, cy + dy * r - r * 0.11), *P(cx + r * 0.95, cy + dy * r + r * 0.11)),
            radius=r * 0.08 * s, fill=255))
        stamp(img, m, fill=st.CREAM, width=_ow(r) // 2 + 1, shadow=False)
    st.tick(img, cx - r * 0.55, cy - r * 0.55, r * 0.62, color=st.JADE)
    st.cross(img, cx - r * 0.55, cy, r * 0.58, color=st.CRIMSON)


def bar_chart(img, cx, cy, r):
    """The progress button's sign: three rising bars on a base line."""
    w, h = img.size
    for i, top in enumerate((0.25, -0.2, -0.75)):
        x = cx - r * 0.75 + i * r * 0.56
        m = mask_of(w, h, lambda dr, P, s, x=x, top=top: dr.rectangle((*P(x, cy + top * r), *P(x + r * 0.38,
                                                                                               cy + r * 0.8)),
                                                                        fill=255))
        stamp(img, m, fill=(st.GOLD_LIGHT, st.GOLD, st.JADE)[i], width=_ow(r) // 2 + 1, shadow=False)
