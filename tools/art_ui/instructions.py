"""The three how-to-play pages: each shows two or three large pictures of play, and under each a caption of a
few words with its step number, for a player who has never seen the game.

Page 1: read the question, swipe across the right plate. Page 2: both plates of a two-answer question, the
point and coins of a right cut, the life a question with no cut costs. Page 3: the throw buttons, pause, and
the 70% that passes a level.
"""

import math

from PIL import Image, ImageDraw, ImageFilter

import draw
import icons
import scenes
import style as st
import ui
from ui import canvas

ANSWERS = ["Heart", "Lungs", "Liver", "Brain"]
QUESTION = "Which organ pumps blood around the body?"


def plate(w, h, text, seed, s):
    """A small answer plate as play shows it: wood, two brass nails, the answer on a dark inset."""
    w, h = int(w), int(h)
    p = st.wood_panel(w, h, seed=seed, tone="oak", radius=int(h * 0.12), inset_frame=False)
    r = max(2, h * 0.05)
    for fx in (0.08, 0.92):
        m = ui.ellipse_mask((w, h), (w * fx - r, h * 0.14 - r, w * fx + r, h * 0.14 + r))
        ui.stamp(p, m, fill=(0xC8, 0x96, 0x3C), width=1, shadow=False)
    box = (w * 0.05, h * 0.3, w * 0.95, h * 0.92)
    ui.inset(p, box, int(h * 0.1), (0x2E, 0x1C, 0x10), alpha=240, border=0)
    st.fitted_text(p, (box[0] + w * 0.05, box[1] + h * 0.08, box[2] - w * 0.05, box[3] - h * 0.08), text,
                   fill=st.CREAM, max_size=int(h * 0.36), shadow=False)
    return ui.pad_shadow(p, max(3, int(4 * s)), opacity=0.6)


def cut_plate(img, pl, x, y, s):
    """Pastes plate picture pl at (x, y) cut in two along a slanted line, the pieces drifting apart."""
    pw, ph = pl.size
    left = Image.new("L", pl.size, 0)
    ImageDraw.Draw(left).polygon([(0, 0), (pw * 0.56, 0), (pw * 0.42, ph), (0, ph)], fill=255)
    right = Image.eval(left, lambda v: 255 - v)
    gap = max(4, int(7 * s))
    for mask, dx, dy in ((left, -gap, gap), (right, gap, -gap)):
        piece = Image.new("RGBA", pl.size, (0, 0, 0, 0))
        piece.paste(pl, (0, 0), mask)
        img.alpha_composite(piece, (int(x + dx), int(y + dy)))


def mini_play(w, h, s, seed=1, cut=None):
    """A small view of play: arena, question bar, four plates in their columns."""
    img = scenes.bamboo_forest(w, h).convert("RGBA")
    bh = h * 0.13
    bar = draw.question_bar(int(w - 12), int(bh), s, "iPad")
    img.alpha_composite(bar, (6, 4))
    st.plain_text(img, (w * 0.13, 4 + bh / 2), QUESTION, int(bh * 0.28), fill=st.CREAM, anchor="lm")
    pause = draw.pause_button(int(bh * 0.8), int(bh * 0.8), s, "iPad")
    img.alpha_composite(pause, (8, int(4 + bh * 0.2)))
    pw, ph = w * 0.225, h * 0.2
    rects = []
    for k, fx in enumerate((0.01, 0.26, 0.51, 0.755)):
        x, y = w * fx + w * 0.005, h * 0.28
        pl = plate(pw, ph, ANSWERS[k], 400 + k, s)
        m = (pl.size[0] - int(pw)) // 2
        if k == cut:
            cut_plate(img, pl, x - m, y - m, s)
        else:
            img.alpha_composite(pl, (int(x - m), int(y - m)))
        rects.append((x, y, x + pw, y + ph))
    return img, rects


def trail(img, pts, width):
    """A glowing white swipe trail through pts, thin at its start."""
    w, h = img.size
    lay = canvas(w, h)
    d = ImageDraw.Draw(lay)
    n = len(pts)
    for i in range(n - 1):
        t = 0.25 + 0.75 * (i + 1) / n
        d.line([pts[i], pts[i + 1]], fill=(255, 255, 255, 255), width=max(1, int(width * t)))
        r = width * t / 2
        d.ellipse((pts[i + 1][0] - r, pts[i + 1][1] - r, pts[i + 1][0] + r, pts[i + 1][1] + r), fill=(255, 255, 255, 255))
    glow = lay.filter(ImageFilter.GaussianBlur(width * 1.2))
    tint = st.fill_mask((w, h), glow.getchannel("A"), (150, 220, 255))
    img.alpha_composite(tint)
    img.alpha_composite(tint)
    img.alpha_composite(lay)


def framed(img, pic, box, s):
    x0, y0, x1, y1 = [int(v) for v in box]
    st.rounded_rect(img, (x0 - 8 * s, y0 - 8 * s, x1 + 8 * s, y1 + 8 * s), int(16 * s), fill=st.OUTLINE + (255,))
    wood = st.wood_panel(int(x1 - x0 + 12 * s), int(y1 - y0 + 12 * s), seed=501, tone="sienna", radius=int(14 * s),
                         inset_frame=False)
    img.alpha_composite(wood, (int(x0 - 6 * s), int(y0 - 6 * s)))
    ui.paste_masked(img, pic, (x0, y0, x1, y1), int(8 * s))


def finger_at(img, x, y, w, s):
    """The pointing hand with its fingertip at (x, y)."""
    fw = int(w)
    finger = draw.hand(fw, int(fw * 1.25), s, "iPad")
    img.alpha_composite(finger, (int(x - fw * 0.32), int(y - fw * 1.25 * 0.06)))


def play_view(w, h, s, question=QUESTION, answers=ANSWERS, cut=(), bar_frac=0.15):
    """Play at a size where its words can be read: arena, question bar with the pause button, plates."""
    img = scenes.bamboo_forest(w, h).convert("RGBA")
    bh = h * bar_frac
    bar = draw.question_bar(int(w - 12), int(bh), s, "iPad")
    img.alpha_composite(bar, (6, 4))
    pause = draw.pause_button(int(bh * 0.7), int(bh * 0.7), s, "iPad")
    img.alpha_composite(pause, (int(6 + bh * 0.12), int(4 + bh * 0.15)))
    size = max(10, int(bh * 0.26))
    lines = st.wrap(question, size, w - bh * 0.95 - w * 0.07)[:2]
    for j, line in enumerate(lines):
        y = 4 + bh / 2 + (j - (len(lines) - 1) / 2) * size * 1.15
        st.plain_text(img, (bh * 0.95, y), line, size, fill=st.CREAM, anchor="lm")
    n = len(answers)
    pw, ph = w * 0.94 / n - w * 0.01, h * 0.2
    rects = []
    for k in range(n):
        x, y = w * 0.03 + k * (pw + w * 0.01), bh + h * 0.12
        pl = plate(pw, ph, answers[k], 400 + k, s)
        m = (pl.size[0] - int(pw)) // 2
        if k in cut:
            cut_plate(img, pl, x - m, y - m, s)
        else:
            img.alpha_composite(pl, (int(x - m), int(y - m)))
        rects.append((x, y, x + pw, y + ph))
    return img, rects, bh


def spotlight(img, box, r, s):
    """Dims everything but the box, which gets a gold ring: look here."""
    w, h = img.size
    shade = Image.new("RGBA", (w, h), (0, 0, 0, 150))
    hole = Image.new("L", (w, h), 255)
    x0, y0, x1, y1 = box
    ImageDraw.Draw(hole).rounded_rectangle((x0, y0, x1, y1), radius=int(r), fill=0)
    shade.putalpha(Image.eval(hole, lambda v: v * 150 // 255))
    img.alpha_composite(shade)
    ring = canvas(w, h)
    ImageDraw.Draw(ring).rounded_rectangle((x0, y0, x1, y1), radius=int(r), outline=st.GOLD + (255,),
                                           width=max(3, int(5 * s)))
    img.alpha_composite(ring.filter(ImageFilter.GaussianBlur(max(2, 4 * s))))
    img.alpha_composite(ring)


def eye(img, cx, cy, r):
    """An open eye: reading."""
    w, h = img.size
    pts = [(cx - r + 2 * r * i / 40, cy - 0.55 * r * math.sin(math.pi * i / 40)) for i in range(41)]
    pts += [(cx + r - 2 * r * i / 40, cy + 0.55 * r * math.sin(math.pi * i / 40)) for i in range(1, 40)]
    ui.stamp(img, ui.poly_mask((w, h), pts), fill=st.CREAM, outline=st.OUTLINE, width=max(2, int(r * 0.08)))
    ui.stamp(img, ui.ellipse_mask((w, h), (cx - r * 0.42, cy - r * 0.42, cx + r * 0.42, cy + r * 0.42)),
             fill=(70, 120, 170), outline=st.OUTLINE, width=max(2, int(r * 0.06)), shadow=False)
    ui.stamp(img, ui.ellipse_mask((w, h), (cx - r * 0.2, cy - r * 0.2, cx + r * 0.2, cy + r * 0.2)), fill=st.INK,
             outline=st.INK, width=1, shadow=False)


def heart(img, cx, cy, r, lost=False, s=1.0):
    w, h = img.size
    pts = []
    for i in range(60):
        t = i / 60 * 2 * math.pi
        hx = 16 * math.sin(t) ** 3
        hy = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((cx + hx * r / 16, cy + hy * r / 16))
    ui.stamp(img, ui.poly_mask((w, h), pts), fill=(90, 80, 80) if lost else st.CRIMSON, outline=st.OUTLINE,
             width=max(2, int(3 * s)))
    if lost:
        st.cross(img, cx, cy, r * 1.5, color=st.CREAM)


def coin(img, cx, cy, r, s=1.0):
    w, h = img.size
    ui.stamp(img, ui.ellipse_mask((w, h), (cx - r, cy - r, cx + r, cy + r)), fill=st.GOLD, outline=st.OUTLINE,
             width=max(2, int(3 * s)))
    st.outlined_text(img, (cx, cy), "$", int(r * 1.2), fill=(250, 230, 150), stroke=1, shadow=False)


def hud_plaque(img, cx, cy, pw, ph, text, s):
    """The score strip's plaque as play shows it, with one line of it."""
    p = st.wood_panel(int(pw), int(ph), seed=101, tone="oak", radius=int(ph * 0.28))
    ui.inset(p, (8, 7, int(pw) - 8, int(ph) - 7), int(ph * 0.18), st.INK, alpha=200, border=0)
    p = ui.pad_shadow(p, 4, offset=(0, 2), blur=3)
    img.alpha_composite(p, (int(cx - p.size[0] / 2), int(cy - p.size[1] / 2)))
    st.outlined_text(img, (cx, cy), text, int(ph * 0.5), fill=st.CREAM, face="gothic")


def swipe(img, x0, y0, x1, y1, h, s):
    """A swipe up through the box, along its cut."""
    sx, sy = x0 + (x1 - x0) * 0.36, y1 + h * 0.1
    ex, ey = x0 + (x1 - x0) * 0.62, y0 - h * 0.07
    pts = [(sx + (ex - sx) * t, sy + (ey - sy) * t) for t in [i / 24 for i in range(25)]]
    trail(img, pts, max(8, int(18 * s)))
    return ex, ey


def dotted_arc(img, sx, sy, tx, ty, lift, s):
    d = ImageDraw.Draw(img)
    n = 14
    for i in range(1, n):
        t = i / n
        x = sx + (tx - sx) * t
        y = sy + (ty - sy) * t - lift * math.sin(t * math.pi)
        r = max(2, 4 * s)
        d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 240, 200, 230))


def arrow_up_down(img, cx, cy, r, up=True, fill=st.CREAM):
    """The chunky arrow of the icons, turned to point up or down."""
    w, h = img.size
    d = -1 if up else 1
    pts = [(-0.9, -0.28), (0.05, -0.28), (0.05, -0.7), (0.95, 0.0), (0.05, 0.7), (0.05, 0.28), (-0.9, 0.28)]
    ui.stamp(img, ui.poly_mask((w, h), [(cx + y * r, cy + d * x * r) for x, y in pts]), fill=fill,
             width=max(2, int(r * 0.12)))


def read_question(w, h, s):
    img, rects, bh = play_view(w, h, s)
    spotlight(img, (2, 0, w - 2, bh + 10), bh * 0.3, s)
    eye(img, w * 0.5, bh + h * 0.55, min(w, h) * 0.16)
    arrow_up_down(img, w * 0.5, bh + h * 0.33, h * 0.08, up=True)
    return img


def swipe_right(w, h, s):
    img, rects, bh = play_view(w, h, s, cut=(0,))
    x0, y0, x1, y1 = rects[0]
    ex, ey = swipe(img, x0, y0, x1, y1, h, s)
    finger_at(img, ex, ey, w * 0.13, s)
    st.tick(img, (x0 + x1) / 2, y1 + h * 0.25, h * 0.15)
    st.outlined_text(img, ((x0 + x1) / 2 + w * 0.2, y1 + h * 0.25), "RIGHT!", int(h * 0.07), fill=st.CREAM,
                     face="gothic")
    return img


def two_answers(w, h, s):
    img, rects, bh = play_view(w, h, s, question="Which TWO are in the chest?", answers=["Heart", "Lungs"],
                               cut=(0, 1), bar_frac=0.2)
    for x0, y0, x1, y1 in rects:
        swipe(img, x0, y0, x1, y1, h, s)
        st.tick(img, (x0 + x1) / 2, y1 + h * 0.2, h * 0.13)
    return img


def score_coins(w, h, s):
    img = st.wood_texture(w, h, 63, (58, 38, 24), planks=2).convert("RGBA")
    hud_plaque(img, w * 0.5, h * 0.14, w * 0.8, h * 0.13, "SCORE : 1", s)
    st.tick(img, w * 0.3, h * 0.45, h * 0.2)
    st.outlined_text(img, (w * 0.62, h * 0.45), "+1", int(h * 0.14), fill=st.GOLD_LIGHT)
    coin(img, w * 0.3, h * 0.74, h * 0.085, s)
    st.outlined_text(img, (w * 0.64, h * 0.74), "+20", int(h * 0.13), fill=st.GOLD_LIGHT)
    return img


def lose_life(w, h, s):
    img = scenes.bamboo_forest(w, h).convert("RGBA")
    # The plates leave with nothing cut.
    pw, ph = w * 0.4, h * 0.13
    for k, (fx, fy, name) in enumerate(((0.06, 0.08, "Heart"), (0.54, 0.16, "Liver"))):
        pl = plate(pw, ph, name, 410 + k, s)
        img.alpha_composite(pl, (int(w * fx), int(h * fy)))
        cx = w * fx + pl.size[0] / 2
        arrow_up_down(img, cx, h * fy + pl.size[1] + h * 0.06, h * 0.045, up=False)
    for k in range(3):
        heart(img, w * (0.22 + 0.28 * k), h * 0.6, min(w * 0.12, h * 0.09), lost=k == 2, s=s)
    hud_plaque(img, w * 0.5, h * 0.86, w * 0.8, h * 0.13, "LIVES : 2", s)
    return img


def throw_weapon(w, h, s):
    img, rects, bh = play_view(w, h, s, answers=["Heart", "Brain"], bar_frac=0.15)
    bw = int(min(w, h) * 0.3)
    bx, by = int(w - bw - w * 0.05), int(h - bw - h * 0.06)
    img.alpha_composite(draw.throw_button(bw, bw, s, "iPad"), (bx, by))
    icons.shuriken(img, bx + bw * 0.48, by + bw * 0.52, bw * 0.26)
    r = bw * 0.15
    st.outlined_text(img, (bx + bw - r * 1.45, by + r * 1.35), "3", int(bw * 0.22), fill=st.CREAM)
    x0, y0, x1, y1 = rects[0]
    tx, ty = (x0 + x1) / 2, (y0 + y1) / 2
    dotted_arc(img, bx + bw * 0.3, by, tx, y1, h * 0.12, s)
    icons.shuriken(img, tx + w * 0.1, y0 - h * 0.02, h * 0.06)
    st.tick(img, tx, y1 + h * 0.12, h * 0.13)
    finger_at(img, bx + bw * 0.5, by + bw * 0.6, w * 0.2, s)
    return img


def pause_play(w, h, s):
    img, rects, bh = play_view(w, h, s, answers=["Heart", "Brain"], bar_frac=0.15)
    pb = bh * 0.7
    px, py = 6 + bh * 0.12, 4 + bh * 0.15
    spotlight(img, (px - 6, py - 6, px + pb + 6, py + pb + 6), pb * 0.5, s)
    finger_at(img, px + pb * 0.5, py + pb * 0.55, w * 0.2, s)
    # What the tap opens: the pause panel with its play button.
    pw, ph = w * 0.84, w * 0.84 * 290 / 660
    panel = draw.pause_panel(int(pw), int(ph), s, "iPad")
    img.alpha_composite(panel, (int((w - pw) / 2), int(h * 0.58)))
    play = draw.round_icon(int(ph * 0.42), int(ph * 0.42), s, "iPad", glyph="play")
    img.alpha_composite(play, (int(w / 2 - ph * 0.21), int(h * 0.58 + ph * 0.42)))
    arrow_up_down(img, w * 0.5, h * 0.47, h * 0.05, up=False)
    return img


def pass_level(w, h, s):
    img = st.wood_texture(w, h, 64, (58, 38, 24), planks=2).convert("RGBA")
    st.outlined_text(img, (w * 0.5, h * 0.22), "70%", int(min(w * 0.3, h * 0.2)), fill=st.CREAM, face="gothic")
    st.tick(img, w * 0.5, h * 0.4, h * 0.1)
    arrow_up_down(img, w * 0.5, h * 0.56, h * 0.06, up=False)
    bw = int(w * 0.7)
    bh = int(bw * 60 / 150)
    btn = draw.level_button(bw, bh, s * 1.4, "iPad", cleared=True)
    img.alpha_composite(btn, (int((w - bw) / 2), int(h * 0.7)))
    st.plain_text(img, (w / 2, h * 0.7 + bh / 2), "Level 1", int(bh * 0.3), fill=(70, 37, 1), anchor="mm")
    return img


# (caption, drawing, width weight) of each page's steps, left to right.
PAGES = {
    1: ("HOW TO PLAY", [("Read the question", read_question, 1.0),
                        ("Swipe across the right answer", swipe_right, 1.0)]),
    2: ("POINTS AND LIVES", [("Two answers? Cut both", two_answers, 1.0),
                             ("Right: a point and 20 coins", score_coins, 1.0),
                             ("Nothing cut: a life lost", lose_life, 1.0)]),
    3: ("HELP AND PAUSE", [("Tap a weapon to throw it", throw_weapon, 1.0),
                           ("Tap to pause", pause_play, 1.0),
                           ("70% right passes", pass_level, 1.0)]),
}


def caption(img, box, number, text, s):
    """The step's number in a jade badge and its words, as large as the box allows (two lines at most)."""
    x0, y0, x1, y1 = box
    size = int(34 * s)
    badge = 0
    while True:
        badge = size * 0.72
        lines = st.wrap(text, size, x1 - x0 - badge * 2.6, face="gothic")
        if (len(lines) <= 2 and len(lines) * size * 1.15 <= y1 - y0) or size <= 16:
            break
        size -= 1
    widest = max(st.text_size(line, size, "gothic")[0] for line in lines)
    left = (x0 + x1) / 2 - (widest + badge * 2.6) / 2
    cy = (y0 + y1) / 2
    m = ui.ellipse_mask(img.size, (left, cy - badge, left + 2 * badge, cy + badge))
    ui.stamp(img, m, fill=st.JADE, outline=st.OUTLINE, width=max(2, int(3 * s)), shadow=False)
    st.outlined_text(img, (left + badge, cy), str(number), int(size * 0.95), fill=st.CREAM, shadow=False)
    for j, line in enumerate(lines):
        y = cy + (j - (len(lines) - 1) / 2) * size * 1.15
        st.outlined_text(img, (left + badge * 2.6, y), line, size, fill=st.CREAM, face="gothic", anchor="lm")


def instruction_page(w, h, s, profile, n):
    img = scenes.dojo_wall(w, h, warm=0.75, seed=64).convert("RGBA")
    title, steps = PAGES[n]
    # Heading between the back and next buttons of the screen.
    ui.title_plaque(img, title, w / 2, h * 0.025, min(w * 0.5, 560 * s), seed=510 + n, th=h * 0.11,
                    text_color=st.GOLD_LIGHT)
    st.outlined_text(img, (w / 2, h * 0.17), f"PAGE {n} OF 3", int(20 * s), fill=st.CREAM, face="gothic")
    # The steps side by side: a picture each, its caption on a dark band under it. The strip below stays clear
    # for the screen's page dots (drawn a tenth of the height above the bottom edge).
    mx, gap = w * 0.035, w * 0.03
    top, bottom, band = h * 0.215, h * 0.855, h * 0.135
    total = sum(weight for _, _, weight in steps)
    room = w - 2 * mx - gap * (len(steps) - 1)
    x = mx
    for k, (text, drawing, weight) in enumerate(steps):
        pw = room * weight / total
        box = (x, top, x + pw, bottom - band)
        pic = drawing(int(box[2] - box[0]), int(box[3] - box[1]), s)
        framed(img, pic, box, s)
        st.rounded_rect(img, (x - 4 * s, bottom - band + 8 * s, x + pw + 4 * s, bottom), int(14 * s),
                        fill=(30, 18, 10, 200))
        caption(img, (x + 6 * s, bottom - band + 10 * s, x + pw - 6 * s, bottom - 4 * s), k + 1, text, s)
        x += pw + gap
    return img.convert("RGB")
