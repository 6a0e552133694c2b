"""Drawing functions of the screen pictures. Each takes (w, h, s, profile, **args) and returns an image.

w x h is the picture's pixel size, s the art scale of the profile (1 for 768 points of height).
"""

import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import icons
import scenes
import style as st
import ui
from ui import canvas


# ---------------------------------------------------------------- backgrounds

def arena(w, h, s, profile, n):
    return scenes.ARENAS[n](w, h)


def front_bg(w, h, s, profile):
    return scenes.dojo_wall(w, h, warm=0.7, seed=61)


def armory_room(w, h, s, profile):
    img = scenes.dojo_wall(w, h, warm=0.8, seed=62).convert("RGBA")
    # Warm light behind the stand, where the chosen item is shown.
    lay = canvas(w // 4, h // 4)
    ImageDraw.Draw(lay).ellipse((w * 0.7 / 4 - h * 0.09, h * 0.62 / 4 - h * 0.09, w * 0.7 / 4 + h * 0.09,
                                 h * 0.62 / 4 + h * 0.09), fill=(255, 200, 120, 150))
    img.alpha_composite(lay.filter(ImageFilter.GaussianBlur(h / 40)).resize((w, h), Image.BILINEAR))
    # Two hanging scrolls with a brushed circle, either side of the stand.
    for k, fx in enumerate((0.55, 0.86)):
        sw, sh = int(h * 0.11), int(h * 0.3)
        x, y = int(w * fx - sw / 2), int(h * 0.3)
        d = ImageDraw.Draw(img)
        d.line([(x + sw / 2, y - h * 0.05), (x + sw * 0.1, y), (x + sw * 0.9, y), (x + sw / 2, y - h * 0.05)],
               fill=(40, 26, 16, 255), width=max(1, int(2 * s)))
        paper = ui.parchment(sw, sh, 600 + k, base=(226, 210, 172))
        img.alpha_composite(ui.pad_shadow(paper, 4, opacity=0.5), (x - 4, y - 4))
        for yy in (y, y + sh - int(6 * s)):
            st.rounded_rect(img, (x - 4 * s, yy - 3 * s, x + sw + 4 * s, yy + 6 * s), 3, fill=(60, 34, 20, 255))
        cx, cy, r = x + sw / 2, y + sh * 0.42, sw * 0.32
        ring = ui.mask_of(w, h, lambda dr, P, sc, cx=cx, cy=cy, r=r: dr.arc(
            (*P(cx - r, cy - r), *P(cx + r, cy + r)), 110 + 40 * k, 420 + 40 * k, fill=255,
            width=max(1, int(r * 0.22 * sc))))
        img.alpha_composite(st.fill_mask((w, h), ring, (30, 20, 16, 230)))
    return img.convert("RGB")


def main_menu_bg(w, h, s, profile):
    img = scenes.menu_night(w, h).convert("RGBA")
    # Title "SLICE QUIZ" above the play button, with a sword stroke across.
    cy = h * 0.28
    tw = min(w * 0.8, h * 1.05)
    plank = st.wood_panel(int(tw), int(h * 0.2), seed=81, tone="sienna", radius=int(h * 0.05), planks=1)
    plank = ui.pad_shadow(plank, int(10 * s), opacity=0.7)
    # Hanging ropes.
    d = ImageDraw.Draw(img)
    for fx in (0.3, 0.7):
        x = w / 2 + (fx - 0.5) * tw
        d.line([(x, 0), (x, cy)], fill=(60, 44, 30, 255), width=max(2, int(5 * s)))
    img.alpha_composite(plank, (int(w / 2 - plank.size[0] / 2), int(cy - plank.size[1] / 2)))
    st.fitted_text(img, (w / 2 - tw * 0.44, cy - h * 0.075, w / 2 + tw * 0.44, cy + h * 0.075), "SLICE QUIZ",
                   fill=st.GOLD_LIGHT, face="gothic", stroke_ratio=0.08)
    # Slash.
    lay = canvas(w, h)
    ld = ImageDraw.Draw(lay)
    ld.line([(w / 2 - tw * 0.5, cy + h * 0.06), (w / 2 + tw * 0.5, cy - h * 0.06)], fill=(255, 255, 255, 200),
            width=max(2, int(5 * s)))
    glow = lay.filter(ImageFilter.GaussianBlur(6 * s))
    img.alpha_composite(glow)
    img.alpha_composite(lay)
    st.outlined_text(img, (w / 2, cy + h * 0.13), "A NINJA SCIENCE QUIZ", int(30 * s), fill=st.CREAM,
                     face="gothic")
    return img


def black(w, h, s, profile):
    return Image.new("RGBA", (w, h), (0, 0, 0, 255))


def tint_layer(w, h, s, profile):
    """Darkens the left half behind the item list, fading out to the right."""
    a = np.zeros((h, w), np.float32) + 150
    ramp = np.clip((w - np.arange(w)) / (w * 0.12), 0, 1)
    a = a * ramp[None, :]
    img = Image.new("RGBA", (w, h), (16, 10, 6, 0))
    img.putalpha(Image.fromarray(a.astype(np.uint8), "L"))
    return img


# ---------------------------------------------------------------- play screen

def question_bar(w, h, s, profile):
    img = canvas(w, h)
    m = max(3, int(4 * s))
    bw, bh = w - 2 * m, h - 2 * m
    panel = st.wood_panel(bw, bh, seed=91, tone="oak", radius=int(bh * 0.3), inset_frame=False)
    img.alpha_composite(panel, (m, m))
    img = st.drop_shadow(img, (0, m // 2 + 1), m, 0.6)
    # Calm dark reading area right of the pause corner.
    x0 = int(w * 0.118)
    # Tall enough for three lines of the question font.
    bx = (x0, m + bh * 0.06, w - m - bh * 0.14, m + bh * 0.94)
    lay = canvas(w, h)
    st.rounded_rect(lay, (bx[0] - 3, bx[1] - 3, bx[2] + 3, bx[3] + 3), int(bh * 0.2) + 3, fill=(200, 150, 90, 150))
    st.rounded_rect(lay, bx, int(bh * 0.2), fill=st.INK + (220,))
    img.alpha_composite(lay)
    ui.inner_shadow(img, bx, int(bh * 0.2), strength=140, width=max(4, int(bh * 0.12)))
    # Pause corner: a darker round socket where the pause button sits.
    return img


def score_bar(w, h, s, profile, left_w, right_x):
    """The strip along the bottom: a plaque for SCORE/LIVES at the left and one for NEEDED/REMAINING at the
    right; the middle stays clear so the ninja's ground shows."""
    img = canvas(w, h)
    for k, (x0, x1) in enumerate(((0, left_w), (right_x, w))):
        pw = int(x1 - x0)
        p = st.wood_panel(pw - 8, h - 8, seed=101 + k, tone="oak", radius=int(h * 0.28))
        inner = canvas(pw - 8, h - 8)
        ui.inset(inner, (10, 9, pw - 18, h - 17), int(h * 0.18), st.INK, alpha=200, border=0)
        p.alpha_composite(inner)
        p = ui.pad_shadow(p, 4, offset=(0, 2), blur=3)
        img.alpha_composite(p, (int(x0), 0))
    return img


def throw_button(w, h, s, profile):
    img = canvas(w, h)
    d = min(w, h)
    disc = ui.round_button(d, lambda im, cx, cy, r: None, seed=111, tone="dark", ring=st.GOLD)
    img.alpha_composite(disc, ((w - d) // 2, (h - d) // 2))
    # Count badge socket in the upper right corner, where the game writes the count.
    r = d * 0.15
    cx, cy = w - r * 1.45, r * 1.35
    m = ui.ellipse_mask((w, h), (cx - r, cy - r, cx + r, cy + r))
    ui.stamp(img, m, fill=(40, 24, 12), outline=st.GOLD, width=2, shadow=False)
    return img


def pause_button(w, h, s, profile):
    return ui.round_button(w, icons.pause_bars, seed=121, tone="oak")


def hand(w, h, s, profile):
    """A pointing hand of our own: index finger up, soft skin colour, dark outline."""
    img = canvas(w, h)
    skin = (246, 214, 178)

    def fn(dr, P, sc):
        # palm
        dr.rounded_rectangle((*P(w * 0.2, h * 0.45), *P(w * 0.86, h * 0.9)), radius=w * 0.2 * sc, fill=255)
        # index finger
        dr.rounded_rectangle((*P(w * 0.22, h * 0.06), *P(w * 0.42, h * 0.62)), radius=w * 0.1 * sc, fill=255)
        # folded fingers
        for k, x in enumerate((0.42, 0.58, 0.72)):
            dr.rounded_rectangle((*P(w * x, h * (0.4 + k * 0.03)), *P(w * (x + 0.17), h * 0.7)), radius=w * 0.08 * sc,
                                 fill=255)
        # thumb
        dr.polygon([P(w * 0.22, h * 0.58), P(w * 0.06, h * 0.46), P(w * 0.04, h * 0.54), P(w * 0.2, h * 0.76)],
                   fill=255)
        dr.ellipse((*P(w * 0.02, h * 0.44), *P(w * 0.14, h * 0.56)), fill=255)
        # cuff
        dr.rounded_rectangle((*P(w * 0.26, h * 0.86), *P(w * 0.84, h * 0.99)), radius=w * 0.04 * sc, fill=255)
    m = ui.mask_of(w, h, fn)
    ui.stamp(img, m, fill=skin, outline=st.OUTLINE, width=max(2, int(3 * s)))
    cuff = ui.mask_of(w, h, lambda dr, P, sc: dr.rounded_rectangle((*P(w * 0.26, h * 0.86), *P(w * 0.84, h * 0.99)),
                                                                   radius=w * 0.04 * sc, fill=255))
    img.alpha_composite(st.fill_mask((w, h), cuff, (40, 40, 60)))
    # knuckle lines
    d = ImageDraw.Draw(img)
    for x in (0.58, 0.72):
        d.line([(w * x, h * 0.5), (w * x, h * 0.66)], fill=(170, 120, 90, 255), width=max(1, int(2 * s)))
    d.arc((w * 0.25, h * 0.08, w * 0.39, h * 0.2), 200, 340, fill=(255, 240, 225, 255), width=max(1, int(2 * s)))
    return img


def streak_line(w, h, s, profile):
    """Motion streak texture: white, opaque in the middle columns, fading to the left and right edges."""
    x = (np.arange(w) + 0.5) / w * 2 - 1
    a = np.clip(1 - np.abs(x) ** 1.6, 0, 1) * 255
    alpha = np.repeat(a[None, :], h, axis=0).astype(np.uint8)
    img = Image.new("RGBA", (w, h), (255, 255, 255, 0))
    img.putalpha(Image.fromarray(alpha, "L"))
    return img


# ---------------------------------------------------------------- round buttons

GLYPHS = {
    "gear": icons.gear, "trophy": icons.trophy, "question": icons.question,
    "sound": icons.speaker, "sound_off": lambda im, cx, cy, r: icons.speaker(im, cx, cy, r, off=True),
    "music": icons.note, "music_off": lambda im, cx, cy, r: icons.note(im, cx, cy, r, off=True),
    "home": icons.house, "menu": icons.bars, "armory": icons.swords, "play": icons.play_triangle,
    "close": icons.close_x, "refresh": icons.refresh, "next": icons.chevrons,
    "tube": icons.tube, "f": icons.letter_f, "bird": icons.bird, "pin": icons.pin_p,
}


def round_icon(w, h, s, profile, glyph, tone="oak", seed=131):
    ring = st.CRIMSON if glyph == "close" else st.GOLD
    return ui.round_button(min(w, h), GLYPHS[glyph], seed=seed, tone="crimson" if glyph == "close" else tone,
                           ring=ring)


# ---------------------------------------------------------------- word buttons

def _icon_fn(kind):
    def fn(img, box):
        x0, y0, x1, y1 = box
        cx, cy, r = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2
        if kind == "left":
            icons.arrow(img, cx, cy, r * 0.9, -1)
        elif kind == "right":
            icons.arrow(img, cx, cy, r * 0.9, 1)
        elif kind == "play":
            icons.play_triangle(img, cx, cy, r * 0.95)
        elif kind == "coin":
            icons.coin(img, cx, cy, r)
        elif kind == "list":
            icons.list_marks(img, cx, cy, r * 0.9)
        elif kind == "chart":
            icons.bar_chart(img, cx, cy, r * 0.9)
        elif kind == "flag":
            icons.flag(img, cx, cy, r * 0.9)
        elif kind in SUBJECT_ICONS:
            SUBJECT_ICONS[kind](img, cx, cy, r)
    return fn


def _leaf(img, cx, cy, r):
    w, h = img.size

    def fn(dr, P, s):
        dr.ellipse((*P(cx - r * 0.55, cy - r * 0.9), *P(cx + r * 0.55, cy + r * 0.7)), fill=255)
    ui.stamp(img, ui.mask_of(w, h, fn), fill=(0x5C, 0xB8, 0x6E), width=max(2, int(r * 0.12)))
    d = ImageDraw.Draw(img)
    d.line([(cx, cy - r * 0.7), (cx, cy + r * 0.95)], fill=st.OUTLINE + (255,), width=max(2, int(r * 0.1)))
    for k in (-0.3, 0.05, 0.4):
        d.line([(cx, cy + k * r), (cx - r * 0.35, cy + (k - 0.3) * r)], fill=st.OUTLINE + (255,), width=max(1, int(r * 0.07)))
        d.line([(cx, cy + k * r), (cx + r * 0.35, cy + (k - 0.3) * r)], fill=st.OUTLINE + (255,), width=max(1, int(r * 0.07)))


def _atom(img, cx, cy, r):
    w, h = img.size

    def fn(dr, P, s):
        for a in (0, 60, 120):
            ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
            pts = []
            for i in range(49):
                t = i / 48 * 2 * math.pi
                ex, ey = math.cos(t) * r * 0.95, math.sin(t) * r * 0.34
                pts.append(P(cx + ex * ca - ey * sa, cy + ex * sa + ey * ca))
            dr.line(pts, fill=255, width=max(1, int(r * 0.13 * s)), joint="curve")
        dr.ellipse((*P(cx - r * 0.2, cy - r * 0.2), *P(cx + r * 0.2, cy + r * 0.2)), fill=255)
    ui.stamp(img, ui.mask_of(w, h, fn), fill=(0x7C, 0xC8, 0xF0), width=max(2, int(r * 0.1)))


def _brain(img, cx, cy, r):
    w, h = img.size

    def fn(dr, P, s):
        for dx, dy, rr in ((-0.35, -0.2, 0.45), (0.3, -0.25, 0.45), (-0.4, 0.25, 0.4), (0.35, 0.25, 0.42),
                           (0, -0.45, 0.38), (0, 0.15, 0.45)):
            dr.ellipse((*P(cx + (dx - rr) * r, cy + (dy - rr) * r), *P(cx + (dx + rr) * r, cy + (dy + rr) * r)),
                       fill=255)
    ui.stamp(img, ui.mask_of(w, h, fn), fill=(0xF0, 0xA8, 0xB8), width=max(2, int(r * 0.1)))
    d = ImageDraw.Draw(img)
    d.line([(cx, cy - r * 0.75), (cx, cy + r * 0.6)], fill=(150, 70, 90, 255), width=max(1, int(r * 0.08)))
    d.arc((cx - r * 0.7, cy - r * 0.5, cx - r * 0.1, cy + r * 0.1), 180, 330, fill=(150, 70, 90, 255),
          width=max(1, int(r * 0.07)))
    d.arc((cx + r * 0.1, cy - r * 0.1, cx + r * 0.7, cy + r * 0.5), 0, 160, fill=(150, 70, 90, 255),
          width=max(1, int(r * 0.07)))


def _flask(img, cx, cy, r):
    w, h = img.size

    def fn(dr, P, s):
        dr.polygon([P(cx - r * 0.18, cy - r * 0.9), P(cx + r * 0.18, cy - r * 0.9), P(cx + r * 0.18, cy - r * 0.3),
                    P(cx + r * 0.75, cy + r * 0.8), P(cx - r * 0.75, cy + r * 0.8), P(cx - r * 0.18, cy - r * 0.3)],
                   fill=255)
    ui.stamp(img, ui.mask_of(w, h, fn), fill=(0xE8, 0xF0, 0xF0), width=max(2, int(r * 0.1)))
    m = ui.poly_mask((w, h), [(cx - r * 0.45, cy + r * 0.25), (cx + r * 0.45, cy + r * 0.25),
                              (cx + r * 0.7, cy + r * 0.75), (cx - r * 0.7, cy + r * 0.75)])
    img.alpha_composite(st.fill_mask((w, h), m, st.JADE))


def _apple(img, cx, cy, r):
    w, h = img.size
    ui.stamp(img, ui.ellipse_mask((w, h), (cx - r * 0.8, cy - r * 0.6, cx + r * 0.8, cy + r * 0.85)),
             fill=(0xE0, 0x5A, 0x40), width=max(2, int(r * 0.1)))
    d = ImageDraw.Draw(img)
    d.line([(cx, cy - r * 0.5), (cx + r * 0.15, cy - r * 0.95)], fill=st.OUTLINE + (255,), width=max(2, int(r * 0.12)))


def _books(img, cx, cy, r):
    w, h = img.size
    for k, col in enumerate(((0xC0, 0x39, 0x2B), (0x2E, 0x9E, 0x5B), (0x3A, 0x5B, 0x8C))):
        y = cy + r * (0.5 - k * 0.45)
        m = ui.poly_mask((w, h), [(cx - r * 0.8, y - r * 0.2), (cx + r * 0.8, y - r * 0.2), (cx + r * 0.8, y + r * 0.2),
                                  (cx - r * 0.8, y + r * 0.2)])
        ui.stamp(img, m, fill=col, width=max(2, int(r * 0.08)), shadow=False)


def _star(img, cx, cy, r):
    m = ui.poly_mask(img.size, ui.star_pts(cx, cy, r * 0.95))
    ui.stamp(img, m, fill=st.GOLD, width=max(2, int(r * 0.1)))


SUBJECT_ICONS = {"bio": _leaf, "atom": _atom, "brain": _brain, "flask": _flask, "apple": _apple, "books": _books,
                 "star": _star}


def word(w, h, s, profile, text, icon=None, tone="oak", seed=141, selected=False, face="sans"):
    m = max(6, int(h * 0.12))
    img = ui.word_button(w - 2 * m, h - 2 * m, text, seed=seed, tone=tone, icon=_icon_fn(icon) if icon else None,
                         face=face)
    out = canvas(w, h)
    out.alpha_composite(img, (m, m))
    if selected:
        out = ui.selected(out, radius=max(6, m))
    return out


def coin_picture(w, h, s, profile):
    """The purse's coin, alone on a transparent square."""
    img = canvas(w, h)
    icons.coin(img, w / 2, h / 2, min(w, h) / 2 - 2)
    return img


# ---------------------------------------------------------------- boards

def panel_board(w, h, s, profile, title, inner=None, inner_color=None, seed=151, title_w=0.6):
    return ui.board(w, h, title=title, seed=seed, inner=inner, inner_color=inner_color, title_w=w * title_w)


def result_board(w, h, s, profile, won):
    title = "LEVEL CLEARED!" if won else "GAME OVER"
    img = ui.board(w, h, title=None, seed=161 if won else 162, tone="oak")
    # Score strip: light parchment band behind "SCORE: n" (drawn by the game at 0.68 of the height).
    sy = h * (1 - 0.68)
    ui.paste_masked(img, ui.parchment(w * 0.62, h * 0.12, 7), (w * 0.12, sy - h * 0.06, w * 0.74, sy + h * 0.06),
                    int(h * 0.04))
    ui.inner_shadow(img, (w * 0.12, sy - h * 0.06, w * 0.74, sy + h * 0.06), int(h * 0.04), strength=90)
    # Result badge at the right of the score strip.
    bx, by, br = w * 0.84, sy, h * 0.085
    m = ui.ellipse_mask((w, h), (bx - br, by - br, bx + br, by + br))
    ui.stamp(img, m, fill=st.JADE if won else st.CRIMSON, outline=st.OUTLINE, width=max(3, int(4 * s)))
    if won:
        st.tick(img, bx, by, br * 1.3, color=st.CREAM)
    else:
        st.cross(img, bx, by, br * 1.3, color=st.CREAM)
    # Heading banner.
    # Narrow enough to leave the top right corner to the close button.
    ui.title_plaque(img, title, w * 0.47, h * 0.035, w * 0.54, seed=171, tone="jade" if won else "crimson",
                    th=h * 0.15, text_color=st.CREAM)
    # Social row shelf (the game puts three buttons at 0.234 of the height).
    ry = h * (1 - 0.234)
    st.rounded_rect(img, (w * 0.27, ry - h * 0.075, w * 0.72, ry + h * 0.075), int(h * 0.05), fill=(40, 24, 12, 110))
    st.outlined_text(img, (w * 0.16, ry), "SHARE", int(24 * s), fill=st.CREAM, face="gothic")
    return img


def practice_board(w, h, s, profile):
    """The board closing a practice round: a title plaque, the score strip (drawn by the game at 0.68 of the
    height) and a second strip for the day the next questions come due (at 0.4)."""
    img = ui.board(w, h, title=None, seed=163, tone="oak")
    for fy in (0.68, 0.4):
        sy = h * (1 - fy)
        box = (w * 0.1, sy - h * 0.06, w * 0.9, sy + h * 0.06)
        ui.paste_masked(img, ui.parchment(w * 0.8, h * 0.12, 9), box, int(h * 0.04))
        ui.inner_shadow(img, box, int(h * 0.04), strength=90)
    ui.title_plaque(img, "PRACTICE", w * 0.47, h * 0.035, w * 0.54, seed=172, tone="sienna", th=h * 0.15,
                    text_color=st.CREAM)
    return img


def flag_toggle(w, h, s, profile, on):
    """The flag toggle of a row of the mistakes list: a cream flag on wood, raised on a crimson disc when set."""
    return ui.round_button(min(w, h), icons.flag, seed=133, tone="crimson" if on else "oak",
                           ring=st.GOLD if on else st.WOOD_LIGHT)


def answer_mark(w, h, s, profile, right):
    """A small badge before an answer in the mistakes list: a tick on jade, or a cross on crimson."""
    img = canvas(w, h)
    r = min(w, h) / 2 - 2
    m = ui.ellipse_mask((w, h), (w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r))
    ui.stamp(img, m, fill=st.JADE if right else st.CRIMSON, outline=st.OUTLINE, width=max(2, int(r * 0.12)),
             shadow=False)
    (st.tick if right else st.cross)(img, w / 2, h / 2, r * 1.25, color=st.CREAM)
    return img


def count_badge(w, h, s, profile):
    """The round crimson badge behind the number of questions due on the practice button."""
    img = canvas(w, h)
    r = min(w, h) / 2 - 2
    m = ui.ellipse_mask((w, h), (w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r))
    ui.stamp(img, m, fill=st.CRIMSON, outline=st.CREAM, width=max(2, int(r * 0.14)), shadow=True)
    return img


def answer_board(w, h, s, profile):
    """Board of the key facts and the terms: a light parchment page for dark text, a wide wooden frame."""
    return ui.board(w, h, title=None, seed=181, inner=(0.045, 0.06, 0.955, 0.94), inner_color="parchment")


def _hint(img, text, fy, s):
    """A short engraved hint near the bottom of a board."""
    w, h = img.size
    st.outlined_text(img, (w / 2, h * fy), text, int(22 * s), fill=(0xF6, 0xE2, 0xB4), outline=st.OUTLINE,
                     face="gothic", stroke=max(2, int(3 * s)))
    return img


def gender_board(w, h, s, profile):
    img = ui.board(w, h, title="CHOOSE YOUR NINJA", seed=191, title_w=w * 0.56)
    return _hint(img, "TAP A NINJA TO PLAY AS IT", 0.9, s)


def arena_board(w, h, s, profile):
    img = ui.board(w, h, title="CHOOSE YOUR ARENA", seed=201, title_w=w * 0.46)
    return _hint(img, "TAP AN ARENA TO FIGHT IN IT", 0.87, s)


def armory_board(w, h, s, profile):
    img = ui.board(w, h, title="ARMORY", seed=211, title_w=w * 0.34)
    return _hint(img, "PICK YOUR WEAPON, YOUR MASK AND YOUR THROWING WEAPON", 0.89, s)


def pause_panel(w, h, s, profile):
    img = ui.board(w, h, title=None, seed=221)
    ui.title_plaque(img, "PAUSED", w / 2, h * 0.05, w * 0.4, seed=222, th=h * 0.22)
    return img


def setting_board(w, h, s, profile):
    img = ui.board(w, h, title=None, seed=231)
    ui.title_plaque(img, "SETTINGS", w / 2, h * 0.05, w * 0.46, seed=232, th=h * 0.2)
    return img


def quit_board(w, h, s, profile):
    """The desktop's quit question: a board with a plaque; the question and the buttons are laid on it."""
    img = ui.board(w, h, title=None, seed=241)
    ui.title_plaque(img, "QUIT?", w / 2, h * 0.05, w * 0.36, seed=242, th=h * 0.22)
    return img


def level_title(w, h, s, profile):
    """Title plaque of level selection: dark centre for the gold group name."""
    img = canvas(w, h)
    m = max(4, int(6 * s))
    p = st.wood_panel(w - 2 * m, h - 2 * m, seed=241, tone="sienna", radius=(h - 2 * m) // 3)
    img.alpha_composite(p, (m, m))
    img = st.drop_shadow(img, (0, m // 2), m // 2, 0.6)
    ui.inset(img, (w * 0.1, h * 0.22, w * 0.9, h * 0.78), int(h * 0.14), st.INK, alpha=220, border=0)
    for sx in (1, -1):
        cx = w / 2 + sx * w * 0.45
        icons.shuriken(img, cx, h / 2, h * 0.18)
    return img


def level_button(w, h, s, profile, cleared):
    """Level button: parchment centre for the dark topic text; a cleared level is jade with a tick."""
    img = canvas(w, h)
    m = max(3, int(4 * s))
    tone = "jade" if cleared else "oak"
    p = st.wood_panel(w - 2 * m, h - 2 * m, seed=251 if not cleared else 252, tone=tone, radius=(h - 2 * m) // 3,
                      inset_frame=False)
    img.alpha_composite(p, (m, m))
    img = st.drop_shadow(img, (0, m // 2), m // 2, 0.6)
    base = (0xF3, 0xE6, 0xC4) if not cleared else (0xDD, 0xF0, 0xD0)
    box = (m + h * 0.14, m + h * 0.13, w - m - h * 0.14, h - m - h * 0.13)
    ui.paste_masked(img, ui.parchment(box[2] - box[0], box[3] - box[1], 9, base=base), box, int(h * 0.12))
    ui.inner_shadow(img, box, int(h * 0.12), strength=90, width=4)
    if cleared:
        r = h * 0.19
        cx, cy = w - r * 1.05, r * 1.05
        mk = ui.ellipse_mask((w, h), (cx - r, cy - r, cx + r, cy + r))
        ui.stamp(img, mk, fill=st.JADE, outline=st.OUTLINE, width=2, shadow=False)
        st.tick(img, cx, cy, r * 1.4, color=st.CREAM, width=max(2, int(r * 0.3)))
    return img


# ---------------------------------------------------------------- cards

def _ninja(img, cx, cy, r, female=False):
    """A friendly ninja bust of our own: hood, eye band, shoulders and a sash."""
    w, h = img.size
    suit = (0x2A, 0x2C, 0x3C) if not female else (0x3A, 0x2A, 0x44)
    sash = st.CRIMSON if not female else (0xD8, 0x5A, 0x8A)
    shoulders = ui.mask_of(w, h, lambda dr, P, s: dr.rounded_rectangle(
        (*P(cx - r * 1.1, cy + r * 0.75), *P(cx + r * 1.1, cy + r * 2.2)), radius=r * 0.6 * s, fill=255))
    ui.stamp(img, shoulders, fill=suit, width=max(2, int(r * 0.06)))
    belt = ui.poly_mask((w, h), [(cx - r * 0.95, cy + r * 1.3), (cx + r * 0.95, cy + r * 1.05),
                                 (cx + r * 0.95, cy + r * 1.25), (cx - r * 0.95, cy + r * 1.5)])
    img.alpha_composite(st.fill_mask((w, h), belt, sash))
    if female:
        bun = ui.ellipse_mask((w, h), (cx + r * 0.45, cy - r * 1.2, cx + r * 1.05, cy - r * 0.6))
        ui.stamp(img, bun, fill=(0x30, 0x20, 0x28), width=max(2, int(r * 0.06)))
        tail = ui.poly_mask((w, h), [(cx + r * 0.8, cy - r * 0.7), (cx + r * 1.25, cy + r * 0.2),
                                     (cx + r * 1.05, cy + r * 0.7), (cx + r * 0.7, cy - r * 0.2)])
        ui.stamp(img, tail, fill=(0x30, 0x20, 0x28), width=max(2, int(r * 0.06)))
    head = ui.ellipse_mask((w, h), (cx - r, cy - r, cx + r, cy + r))
    ui.stamp(img, head, fill=suit, width=max(2, int(r * 0.06)))
    face = ui.mask_of(w, h, lambda dr, P, s: dr.rounded_rectangle((*P(cx - r * 0.78, cy - r * 0.32),
                                                                   *P(cx + r * 0.78, cy + r * 0.22)),
                                                                  radius=r * 0.22 * s, fill=255))
    img.alpha_composite(st.fill_mask((w, h), face, (0xF0, 0xCC, 0xA4)))
    for ex in (-0.34, 0.34):
        eye = ui.mask_of(w, h, lambda dr, P, s, ex=ex: dr.chord((*P(cx + (ex - 0.17) * r, cy - r * 0.2),
                                                                  *P(cx + (ex + 0.17) * r, cy + r * 0.12)),
                                                                 180 if not female else 160, 360 if not female else 380,
                                                                 fill=255))
        img.alpha_composite(st.fill_mask((w, h), eye, st.OUTLINE))
        if female:
            lash = ui.poly_mask((w, h), [(cx + (ex + 0.15 * (1 if ex > 0 else -1)) * r, cy - r * 0.1),
                                         (cx + (ex + 0.3 * (1 if ex > 0 else -1)) * r, cy - r * 0.22),
                                         (cx + (ex + 0.12 * (1 if ex > 0 else -1)) * r, cy - r * 0.02)])
            img.alpha_composite(st.fill_mask((w, h), lash, st.OUTLINE))
    band = ui.poly_mask((w, h), [(cx - r * 0.98, cy - r * 0.55), (cx + r * 0.98, cy - r * 0.55),
                                 (cx + r * 0.9, cy - r * 0.38), (cx - r * 0.9, cy - r * 0.38)])
    img.alpha_composite(st.fill_mask((w, h), band, sash))
    tails = ui.poly_mask((w, h), [(cx - r * 0.9, cy - r * 0.5), (cx - r * 1.45, cy - r * 0.1),
                                  (cx - r * 1.3, cy + r * 0.05), (cx - r * 0.85, cy - r * 0.38)])
    ui.stamp(img, tails, fill=sash, width=max(1, int(r * 0.05)), shadow=False)


def _card_frame(w, h, s, seed, inner_img=None, label=None, selected=False, tone="oak"):
    m = max(8, int(12 * s)) if selected else max(8, int(12 * s))
    cw, ch = w - 2 * m, h - 2 * m
    card = st.wood_panel(cw, ch, seed=seed, tone=tone, radius=int(min(cw, ch) * 0.1), inset_frame=False)
    if inner_img is not None:
        pad = int(min(cw, ch) * 0.07)
        lab_h = int(ch * 0.23) if label else 0
        box = (pad, pad, cw - pad, ch - pad - lab_h)
        st.rounded_rect(card, (box[0] - 3, box[1] - 3, box[2] + 3, box[3] + 3), int(pad * 0.8) + 3,
                        fill=st.OUTLINE + (255,))
        ui.paste_masked(card, inner_img.resize((box[2] - box[0], box[3] - box[1]), Image.LANCZOS), box, int(pad * 0.8))
        ui.inner_shadow(card, box, int(pad * 0.8), strength=120, width=max(4, pad // 2))
        if label:
            st.fitted_text(card, (pad, ch - pad - lab_h + lab_h * 0.12, cw - pad, ch - pad * 0.6), label,
                           fill=st.GOLD_LIGHT if selected else st.CREAM, face="gothic", stroke_ratio=0.12)
    if selected:
        card = st.brighten(card, 1.12)
    out = canvas(w, h)
    out.alpha_composite(card, (m, m))
    out = st.drop_shadow(out, (0, m // 3), m // 3, 0.6)
    if selected:
        out = ui.selected(out, radius=max(6, m))
        # A gold tick badge in the corner says "this one is chosen".
        r = min(w, h) * 0.09
        cx, cy = w - m - r * 0.7, m + r * 0.7
        mk = ui.ellipse_mask((w, h), (cx - r, cy - r, cx + r, cy + r))
        ui.stamp(out, mk, fill=st.GOLD, outline=st.OUTLINE, width=max(2, int(3 * s)))
        st.tick(out, cx, cy, r * 1.3, color=st.CREAM, width=max(2, int(r * 0.28)))
    return out


def arena_card(w, h, s, profile, n, selected=False):
    preview = scenes.ARENAS[n](int(w * 1.1), int(w * 1.1 * 0.9))
    return _card_frame(w, h, s, 260 + n, preview, scenes.ARENA_NAMES[n].replace(" ", "\n"), selected)


def gender_card(w, h, s, profile, female, selected=False):
    m = int(w * 0.8)
    bg = scenes.dojo_wall(m, int(m * 1.05), warm=0.9, seed=271).convert("RGBA")
    _ninja(bg, m / 2, m * 0.52, m * 0.26, female=female)
    return _card_frame(w, h, s, 280 + int(female), bg, "FEMALE" if female else "MALE", selected)


def armory_card(w, h, s, profile, kind, selected=False):
    m = int(w * 0.8)
    bg = Image.new("RGBA", (m, int(m * 0.95)), (44, 28, 18, 255))
    glow_l = canvas(*bg.size)
    ImageDraw.Draw(glow_l).ellipse((m * 0.1, m * 0.1, m * 0.9, m * 0.85), fill=(200, 140, 70, 150))
    bg.alpha_composite(glow_l.filter(ImageFilter.GaussianBlur(m * 0.12)))
    cx, cy, r = m / 2, bg.size[1] / 2, m * 0.33
    if kind == "weapon":
        icons.swords(bg, cx, cy, r)
        label = "WEAPONS"
    elif kind == "mask":
        icons.mask_face(bg, cx, cy, r)
        label = "MASKS"
    else:
        icons.shuriken(bg, cx - r * 0.3, cy + r * 0.1, r * 0.62)
        icons.shuriken(bg, cx + r * 0.45, cy - r * 0.35, r * 0.42)
        label = "THROWING"
    return _card_frame(w, h, s, 290 + len(kind), bg, label, selected, tone="sienna" if selected else "oak")


# ---------------------------------------------------------------- small pictures

def check_box(w, h, s, profile):
    img = canvas(w, h)
    m = int(w * 0.1)
    p = st.wood_panel(w - 2 * m, h - 2 * m, seed=301, tone="oak", radius=int(w * 0.16), inset_frame=False)
    img.alpha_composite(p, (m, m))
    img = st.drop_shadow(img, (0, 3), 3, 0.6)
    box = (w * 0.24, h * 0.24, w * 0.76, h * 0.76)
    ui.paste_masked(img, ui.parchment(box[2] - box[0], box[3] - box[1], 11), box, int(w * 0.06))
    ui.inner_shadow(img, box, int(w * 0.06), strength=130, width=6)
    return img


def tick_mark(w, h, s, profile):
    img = canvas(w, h)
    st.tick(img, w * 0.52, h * 0.5, w * 0.82, color=st.JADE, width=int(w * 0.17))
    return img


def lantern_ornament(w, h, s, profile):
    """Hangs on the armory divider: a cord and a glowing lantern."""
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.line([(w / 2, 0), (w / 2, h * 0.3)], fill=(50, 32, 20, 255), width=max(2, int(3 * s)))
    glow = canvas(w, h)
    ImageDraw.Draw(glow).ellipse((w * 0.05, h * 0.28, w * 0.95, h * 0.8), fill=(255, 170, 80, 130))
    img.alpha_composite(glow.filter(ImageFilter.GaussianBlur(w * 0.14)))
    cx, cy, r = w / 2, h * 0.55, w * 0.3
    st.rounded_rect(img, (cx - r * 0.5, cy - r * 1.35, cx + r * 0.5, cy - r * 1.0), 3, fill=(40, 24, 14, 255))
    st.rounded_rect(img, (cx - r * 0.5, cy + r * 1.0, cx + r * 0.5, cy + r * 1.35), 3, fill=(40, 24, 14, 255))
    m = ui.ellipse_mask((w, h), (cx - r, cy - r * 1.1, cx + r, cy + r * 1.1))
    ui.stamp(img, m, fill=(230, 90, 50), outline=st.OUTLINE, width=2, shadow=False)
    m2 = ui.ellipse_mask((w, h), (cx - r * 0.55, cy - r * 0.75, cx + r * 0.3, cy + r * 0.6))
    img.alpha_composite(st.fill_mask((w, h), m2, (255, 200, 120, 200)))
    d.line([(cx, cy + r * 1.35), (cx, h * 0.98)], fill=(200, 50, 40, 255), width=max(2, int(4 * s)))
    return img


def ws_frame(w, h, s, profile):
    """Armory browser overlay: a wooden frame around the item list on the left half."""
    img = canvas(w, h)
    x0, x1 = int(w * 0.015), int(w * 0.485)
    y0, y1 = int(h * 0.085), int(h * 0.935)
    outer = st.wood_panel(x1 - x0, y1 - y0, seed=311, tone="oak", radius=int(h * 0.04), inset_frame=False)
    hole = st.rounded_mask(x1 - x0, y1 - y0, int(h * 0.025), inset=int(h * 0.025))
    a = np.asarray(outer.getchannel("A"), np.int16) - np.asarray(hole, np.int16)
    outer.putalpha(Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), "L"))
    outer = ui.pad_shadow(outer, 8, opacity=0.6)
    img.alpha_composite(outer, (x0 - 8, y0 - 8))
    # Selection marker at the rest line of the list's current item.
    cy = h * 0.525
    for sx, x in ((1, x0 + h * 0.03), (-1, x1 - h * 0.03)):
        pts = [(x, cy - h * 0.03), (x + sx * h * 0.035, cy), (x, cy + h * 0.03)]
        ui.stamp(img, ui.poly_mask((w, h), pts), fill=st.GOLD, outline=st.OUTLINE, width=2)
    return img


def ws_name(w, h, s, profile):
    """Armory browser overlay: a parchment plaque for the item name and a tag for the count."""
    img = canvas(w, h)
    cx = w * 0.685
    pw, ph = w * 0.42, h * 0.13
    top = h - h * 0.885
    box = (cx - pw / 2, top, cx + pw / 2, top + ph)
    st.rounded_rect(img, (box[0] - 6 * s, box[1] - 6 * s, box[2] + 6 * s, box[3] + 6 * s), int(ph * 0.3),
                    fill=st.OUTLINE + (255,))
    wood = st.wood_panel(int(pw + 10 * s), int(ph + 10 * s), seed=321, tone="sienna", radius=int(ph * 0.3),
                         inset_frame=False)
    img.alpha_composite(wood, (int(box[0] - 5 * s), int(box[1] - 5 * s)))
    inner = (box[0] + 8 * s, box[1] + 8 * s, box[2] - 8 * s, box[3] - 8 * s)
    ui.paste_masked(img, ui.parchment(inner[2] - inner[0], inner[3] - inner[1], 13), inner, int(ph * 0.2))
    img = st.drop_shadow(img, (0, 4), 4, 0.6)
    # Count tag at the top right (dark text "You Have : n" starts at 0.75 W, 0.95 H).
    tb = (w * 0.735, h * 0.018, w * 0.99, h * 0.086)
    ui.paste_masked(img, ui.parchment(tb[2] - tb[0], tb[3] - tb[1], 14), tb, int(h * 0.02))
    return img


def ws_stand(w, h, s, profile, W, H):
    """Armory browser: the divider pole between list and stand, and the pedestal under the item on display."""
    img = canvas(w, h)
    ox = 0.24 * W  # picture's left edge in window pixels
    # Divider: a bamboo pole at 0.5 W.
    x = 0.5 * W - ox
    pole = st.wood_texture(int(max(8, 18 * s)), h, 331, (92, 130, 66), vertical=True)
    pm = st.rounded_mask(pole.size[0], h, pole.size[0] // 2)
    pole.putalpha(pm)
    st.bevel(pole, depth=4, strength=0.5)
    img.alpha_composite(pole, (int(x - pole.size[0] / 2), 0))
    d = ImageDraw.Draw(img)
    for k in range(1, 6):
        y = h * k / 6
        d.rectangle((x - pole.size[0] * 0.62, y - 3 * s, x + pole.size[0] * 0.62, y + 3 * s), fill=(50, 70, 36, 255))
    # Pedestal at 0.7 W, its top at about 0.17 H from the bottom.
    px = 0.7 * W - ox
    top = h - 0.17 * H
    pw = 0.18 * W
    for k, (ww, hh, yy, tone) in enumerate(((pw * 1.1, 0.05 * H, top + 0.12 * H, "dark"),
                                            (pw * 0.72, 0.09 * H, top + 0.035 * H, "oak"),
                                            (pw, 0.045 * H, top, "sienna"))):
        p = st.wood_panel(int(ww), int(hh), seed=340 + k, tone=tone, radius=int(hh * 0.3), inset_frame=False)
        img.alpha_composite(ui.pad_shadow(p, 4, opacity=0.5), (int(px - ww / 2 - 4), int(yy - 4)))
    lay = canvas(w, h)
    ImageDraw.Draw(lay).ellipse((px - pw * 0.5, top - 0.02 * H, px + pw * 0.5, top + 0.02 * H),
                                fill=(255, 220, 150, 110))
    img.alpha_composite(lay.filter(ImageFilter.GaussianBlur(6 * s)))
    return img
