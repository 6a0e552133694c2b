"""The three how-to-play pages: numbered steps on a parchment board and a small picture of play beside them."""

import math

from PIL import Image, ImageDraw, ImageFilter

import draw
import icons
import scenes
import style as st
import ui
from ui import canvas

PAGES = {
    1: ("HOW TO PLAY", [
        "Read the question in the bar at the top.",
        "Four wooden plates slide in, one answer on each.",
        "Swipe across the plate with the right answer to cut it.",
        "Some questions have two right answers: cut both!",
    ]),
    2: ("THROW WEAPONS", [
        "While the plates hover, tap a weapon button at the bottom right.",
        "The weapon flies to the right answer and cuts it for you.",
        "The number on each button tells how many you have left.",
    ]),
    3: ("LIVES AND PASSING", [
        "No plate cut in a question? It costs one of your 3 lives.",
        "Every right cut scores 1 point and 20 coins.",
        "Answer 70% of the questions right to pass the level.",
        "Then you read its key facts and its level button turns green.",
    ]),
}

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


def illustration_1(w, h, s):
    img, rects = mini_play(w, h, s, cut=0)
    x0, y0, x1, y1 = rects[0]
    # The swipe went up through the plate along its cut, from lower left to upper right.
    sx, sy = x0 + (x1 - x0) * 0.36, y1 + h * 0.14
    ex, ey = x0 + (x1 - x0) * 0.62, y0 - h * 0.1
    pts = [(sx + (ex - sx) * t, sy + (ey - sy) * t) for t in [i / 24 for i in range(25)]]
    trail(img, pts, max(8, int(20 * s)))
    finger_at(img, ex, ey, w * 0.12, s)
    st.tick(img, x0 + (x1 - x0) * 0.5, y1 + h * 0.22, h * 0.13)
    st.outlined_text(img, ((x0 + x1) / 2 + w * 0.14, y1 + h * 0.22), "RIGHT!", int(h * 0.06), fill=st.CREAM,
                     face="gothic")
    return img


def illustration_2(w, h, s):
    img, rects = mini_play(w, h, s)
    # Throw buttons at the bottom right with their counts.
    bw = int(h * 0.15)
    bx = int(w - bw - w * 0.02)
    for k, (cnt, glyph) in enumerate(((3, "star"), (1, "star"))):
        by = int(h - (k + 1) * (bw + h * 0.02))
        btn = draw.throw_button(bw, bw, s, "iPad")
        img.alpha_composite(btn, (bx, by))
        icons.shuriken(img, bx + bw * 0.48, by + bw * 0.52, bw * 0.26)
        r = bw * 0.17
        st.outlined_text(img, (bx + bw - r * 1.25, by + r * 1.05), str(cnt), int(bw * 0.24), fill=st.CREAM)
    # Finger tapping the lower button.
    finger_at(img, bx + bw * 0.45, h - bw * 0.55, w * 0.11, s)
    # Flight path to the right plate.
    x0, y0, x1, y1 = rects[0]
    tx, ty = (x0 + x1) / 2, (y0 + y1) / 2
    sx, sy = bx + bw * 0.4, h - 2 * bw
    d = ImageDraw.Draw(img)
    n = 14
    for i in range(n):
        t = i / n
        x = sx + (tx - sx) * t
        y = sy + (ty - sy) * t - h * 0.25 * math.sin(t * math.pi)
        r = max(2, 3.5 * s)
        d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 240, 200, 220))
    icons.shuriken(img, tx + w * 0.03, y0 - h * 0.03, h * 0.05)
    st.tick(img, tx, y1 + h * 0.1, h * 0.12)
    return img


def illustration_3(w, h, s):
    img = st.wood_texture(w, h, 63, (58, 38, 24), planks=2)
    # Lives: two hearts and one lost.
    y = h * 0.17
    st.outlined_text(img, (w * 0.5, h * 0.06), "LIVES", int(h * 0.06), fill=st.CREAM, face="gothic")
    for k in range(3):
        cx = w * (0.3 + 0.2 * k)
        lost = k == 2
        heart_pts = []
        for i in range(60):
            t = i / 60 * 2 * math.pi
            hx = 16 * math.sin(t) ** 3
            hy = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
            heart_pts.append((cx + hx * h * 0.0042, y + hy * h * 0.0042))
        m = ui.poly_mask((w, h), heart_pts)
        ui.stamp(img, m, fill=(90, 80, 80) if lost else st.CRIMSON, outline=st.OUTLINE, width=max(2, int(3 * s)))
        if lost:
            st.cross(img, cx, y, h * 0.1, color=st.CREAM)
    # Right cut: +1 point, +20 coins.
    y2 = h * 0.42
    st.tick(img, w * 0.14, y2, h * 0.11)
    st.outlined_text(img, (w * 0.26, y2), "+1", int(h * 0.085), fill=st.GOLD_LIGHT, anchor="lm")
    cx = w * 0.58
    m = ui.ellipse_mask((w, h), (cx - h * 0.05, y2 - h * 0.05, cx + h * 0.05, y2 + h * 0.05))
    ui.stamp(img, m, fill=st.GOLD, outline=st.OUTLINE, width=max(2, int(3 * s)))
    st.outlined_text(img, (cx, y2), "$", int(h * 0.06), fill=(250, 230, 150), stroke=1, shadow=False)
    st.outlined_text(img, (w * 0.66, y2), "+20", int(h * 0.085), fill=st.GOLD_LIGHT, anchor="lm")
    cap = int(h * 0.045)
    st.outlined_text(img, (w * 0.3, y2 + h * 0.09), "POINT", cap, fill=st.CREAM, face="gothic")
    st.outlined_text(img, (w * 0.7, y2 + h * 0.09), "COINS", cap, fill=st.CREAM, face="gothic")
    st.outlined_text(img, (w * 0.7, y + h * 0.1), "-1", cap, fill=st.CREAM, face="gothic")
    # Pass mark and the green level button.
    y3 = h * 0.72
    st.outlined_text(img, (w * 0.27, y3), "70%", int(h * 0.12), fill=st.CREAM, face="gothic")
    icons.arrow(img, w * 0.5, y3, h * 0.06)
    bw, bh = int(w * 0.34), int(w * 0.34 * 64 / 150)
    btn = draw.level_button(bw, bh, s * 1.4, "iPad", cleared=True)
    img.alpha_composite(btn, (int(w * 0.6), int(y3 - bh / 2)))
    st.plain_text(img, (w * 0.6 + bw / 2, y3), "Level 1", int(bh * 0.3), fill=(70, 37, 1), anchor="mm")
    return img


ILLUSTRATIONS = {1: illustration_1, 2: illustration_2, 3: illustration_3}


def instruction_page(w, h, s, profile, n):
    img = scenes.dojo_wall(w, h, warm=0.75, seed=64).convert("RGBA")
    title, steps = PAGES[n]
    # Heading between the back and next buttons of the screen.
    ui.title_plaque(img, title, w / 2, h * 0.025, min(w * 0.5, 560 * s), seed=510 + n, th=h * 0.11,
                    text_color=st.GOLD_LIGHT)
    st.outlined_text(img, (w / 2, h * 0.17), f"PAGE {n} OF 3", int(20 * s), fill=st.CREAM, face="gothic")
    # Steps board on the left.
    bx0, by0, bx1, by1 = w * 0.03, h * 0.21, w * 0.5, h * 0.86
    brd = ui.board(int(bx1 - bx0), int(by1 - by0), seed=520 + n, inner=(0.05, 0.05, 0.95, 0.95),
                   inner_color="parchment", planks=0)
    img.alpha_composite(brd, (int(bx0), int(by0)))
    tx0 = bx0 + (bx1 - bx0) * 0.1
    tx1 = bx1 - (bx1 - bx0) * 0.08
    size = int(30 * s)
    badge = size * 0.75
    # Shrink the text until every step fits the board.
    avail = (by1 - by0) * 0.82
    while True:
        blocks = [st.wrap(t, size, tx1 - tx0 - badge * 2.6) for t in steps]
        total = sum(len(b) * size * 1.22 for b in blocks) + (len(blocks) - 1) * size * 0.7
        if total <= avail or size <= 14:
            break
        size -= 1
        badge = size * 0.75
    y = by0 + (by1 - by0 - total) / 2
    for k, lines in enumerate(blocks):
        bcx, bcy = tx0 + badge, y + size * 0.6
        m = ui.ellipse_mask((w, h), (bcx - badge, bcy - badge, bcx + badge, bcy + badge))
        ui.stamp(img, m, fill=st.JADE, outline=st.OUTLINE, width=max(2, int(3 * s)), shadow=False)
        st.outlined_text(img, (bcx, bcy), str(k + 1), int(size * 0.95), fill=st.CREAM, stroke=max(1, int(2 * s)),
                         shadow=False)
        for j, line in enumerate(lines):
            st.plain_text(img, (tx0 + badge * 2.6, y + j * size * 1.22), line, size, fill=st.INK)
        y += len(lines) * size * 1.22 + size * 0.7
    # Picture on the right.
    ix0, iy0, ix1, iy1 = w * 0.53, h * 0.24, w * 0.97, h * 0.83
    pic = ILLUSTRATIONS[n](int(ix1 - ix0), int(iy1 - iy0), s)
    framed(img, pic, (ix0, iy0, ix1, iy1), s)
    return img.convert("RGB")
