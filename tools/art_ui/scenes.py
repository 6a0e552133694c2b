"""The painted backdrops: four arenas, the front-end dojo wall, the main menu night and the armory room.

Every scene is drawn from fractions of its size, so the same function paints a full screen and a small
arena card. Shapes are drawn at twice the size and reduced, which smooths their edges.
"""

import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import style as st

K = 2  # supersampling of scenes


class Painter:
    def __init__(self, w, h, sky):
        self.w, self.h = int(w), int(h)
        self.W, self.H = self.w * K, self.h * K
        self.img = st.vertical_gradient(self.W, self.H, sky)
        self.d = ImageDraw.Draw(self.img, "RGBA")  # blends translucent fills

    def X(self, fx):
        return fx * self.W

    def Y(self, fy):
        """fy counts from the top."""
        return fy * self.H

    def pt(self, fx, fy):
        return (fx * self.W, fy * self.H)

    def glow(self, fx, fy, fr, color, alpha=160, blur=None):
        """A soft round light; drawn small, blurred and enlarged, only over its own box."""
        r = fr * self.H
        sigma = (blur if blur is not None else fr * self.h * 0.6) * K
        ext = r + sigma * 2.5
        x, y = self.pt(fx, fy)
        x0, y0 = int(max(0, x - ext)), int(max(0, y - ext))
        x1, y1 = int(min(self.W, x + ext)), int(min(self.H, y + ext))
        if x1 <= x0 or y1 <= y0:
            return
        f = max(1, int(sigma / 6))
        sw, sh = max(1, (x1 - x0) // f), max(1, (y1 - y0) // f)
        lay = Image.new("RGBA", (sw, sh), tuple(color) + (0,))
        ImageDraw.Draw(lay).ellipse(((x - r - x0) / f, (y - r - y0) / f, (x + r - x0) / f, (y + r - y0) / f),
                                    fill=tuple(color) + (alpha,))
        lay = lay.filter(ImageFilter.GaussianBlur(sigma / f)).resize((x1 - x0, y1 - y0), Image.BILINEAR)
        self.img.alpha_composite(lay, (x0, y0))

    def poly(self, pts, color, alpha=255, blur=0):
        self.d.polygon([self.pt(x, y) for x, y in pts], fill=tuple(color[:3]) + (alpha,))

    def ridge(self, base, amp, seed, color, alpha=255, freq=3.0, blur=0, rough=0.25):
        """A mountain or hill line: filled from y = base + noise down to the bottom."""
        rng = np.random.default_rng(seed)
        n = 200
        xs = np.linspace(-0.02, 1.02, n)
        y = np.zeros(n)
        for k in range(1, 5):
            ph = rng.random() * 6.28
            y += np.sin(xs * freq * k * 2.1 + ph) * (1.0 / k) ** (1.0 - rough)
        y = y / np.abs(y).max()
        pts = [(float(x), float(base - amp * v)) for x, v in zip(xs, y)] + [(1.02, 1.02), (-0.02, 1.02)]
        self.poly(pts, color, alpha, blur)

    def mist(self, fy, fh, color=(220, 225, 240), alpha=90):
        """A soft horizontal band of haze (a Gaussian profile across the rows)."""
        ys = np.arange(self.H, dtype=np.float32)
        a = alpha * np.exp(-0.5 * ((ys - self.Y(fy)) / (fh * self.H * 0.5)) ** 2)
        rows = np.nonzero(a > 1)[0]
        if len(rows) == 0:
            return
        y0, y1 = rows[0], rows[-1] + 1
        band = np.zeros((y1 - y0, self.W, 4), np.uint8)
        band[..., :3] = color
        band[..., 3] = a[y0:y1, None].astype(np.uint8)
        self.img.alpha_composite(Image.fromarray(band, "RGBA"), (0, int(y0)))

    def stars(self, seed, n, ymax=0.5, color=(255, 250, 230)):
        rng = np.random.default_rng(seed)
        for _ in range(n):
            x, y = rng.random() * self.W, rng.random() ** 1.4 * ymax * self.H
            r = (0.4 + rng.random() * 1.1) * self.h / 700 * K
            a = int(90 + rng.random() * 140)
            self.d.ellipse((x - r, y - r, x + r, y + r), fill=tuple(color) + (a,))

    def moon(self, fx, fy, fr, bright=1.0):
        self.glow(fx, fy, fr * 3.2, (170, 190, 230), int(70 * bright))
        self.glow(fx, fy, fr * 1.6, (230, 230, 210), int(90 * bright))
        d = self.d
        x, y, r = self.X(fx), self.Y(fy), fr * self.H
        d.ellipse((x - r, y - r, x + r, y + r), fill=st.MOON + (255,))
        rng = np.random.default_rng(7)
        for _ in range(6):
            cx, cy = x + (rng.random() - 0.5) * r * 1.2, y + (rng.random() - 0.5) * r * 1.2
            cr = r * (0.08 + rng.random() * 0.16)
            d.ellipse((cx - cr, cy - cr, cx + cr, cy + cr), fill=(230, 222, 196, 120))

    def bamboo(self, fx, width, color, seed, lean=0.0, top=-0.05, bottom=1.05, leaves=True, alpha=255, leaf_top=0.0):
        rng = np.random.default_rng(seed)
        d = self.d
        wpx = width * self.W
        y0, y1 = self.Y(top), self.Y(bottom)
        x_at = lambda y: self.X(fx) + lean * (y1 - y) * 0.3
        dark = st.lerp(color, (0, 0, 0), 0.35)
        light = st.lerp(color, (255, 255, 220), 0.18)
        seg = self.H * (0.11 + rng.random() * 0.05)
        y = y1
        while y > y0:
            ya = max(y0, y - seg)
            xa, xb = x_at(ya), x_at(y)
            d.polygon([(xb - wpx / 2, y), (xa - wpx / 2, ya), (xa + wpx / 2, ya), (xb + wpx / 2, y)],
                      fill=tuple(color) + (alpha,))
            d.polygon([(xb - wpx * 0.3, y), (xa - wpx * 0.3, ya), (xa - wpx * 0.1, ya), (xb - wpx * 0.1, y)],
                      fill=tuple(light) + (alpha,))
            d.rectangle((xa - wpx * 0.58, ya - wpx * 0.12, xa + wpx * 0.58, ya + wpx * 0.12),
                        fill=tuple(dark) + (alpha,))
            if leaves and rng.random() < 0.45 and self.H * leaf_top < ya < self.H * 0.8:
                side = 1 if rng.random() < 0.5 else -1
                for k in range(3):
                    ang = math.radians(-20 - k * 18 + rng.random() * 10) if side > 0 else \
                        math.radians(200 + k * 18 - rng.random() * 10)
                    ln = wpx * (5 + rng.random() * 3)
                    bx, by = xa + side * wpx * 0.5, ya
                    tx, ty = bx + math.cos(ang) * ln, by - math.sin(ang) * ln * -1
                    px, py = -math.sin(ang) * wpx * 0.7, math.cos(ang) * wpx * 0.7
                    d.polygon([(bx, by), ((bx + tx) / 2 + px, (by + ty) / 2 + py), (tx, ty),
                               ((bx + tx) / 2 - px * 0.4, (by + ty) / 2 - py * 0.4)], fill=tuple(dark) + (alpha,))
            y = ya

    def lantern(self, fx, fy, fr, color=(232, 96, 48), glow=True):
        x, y, r = self.X(fx), self.Y(fy), fr * self.H
        if glow:
            self.glow(fx, fy, fr * 3.0, (255, 170, 80), 90)
        d = self.d
        d.rectangle((x - r * 0.45, y - r * 1.05, x + r * 0.45, y + r * 1.05), fill=(40, 24, 14, 255))
        d.ellipse((x - r, y - r * 0.85, x + r, y + r * 0.85), fill=tuple(color) + (255,))
        d.ellipse((x - r * 0.55, y - r * 0.6, x + r * 0.35, y + r * 0.5), fill=st.lerp(color, (255, 230, 160), 0.5)
                  + (255,))
        for k in (-0.45, 0, 0.45):
            d.arc((x - r * (1 - abs(k)), y - r * 0.85, x + r * (1 - abs(k)), y + r * 0.85), 270, 90,
                  fill=(120, 40, 20, 140), width=max(1, int(r * 0.06)))
        d.line((x, y + r * 1.05, x, y + r * 1.5), fill=(200, 60, 40, 255), width=max(1, int(r * 0.12)))

    def result(self):
        return self.img.convert("RGB").reduce(K)


def _grain(img, seed, amount=3):
    """Fine film grain so large gradients do not band."""
    arr = np.asarray(img, dtype=np.int16)
    rng = np.random.default_rng(seed)
    noise = rng.integers(-amount, amount + 1, size=arr.shape[:2], dtype=np.int16)[..., None]
    return Image.fromarray(np.clip(arr + noise, 0, 255).astype(np.uint8), "RGB")


def calm_top(img, strength=0.6):
    """Softens and dims the band under the question bar, where the plates hover, so they read well over it."""
    w, h = img.size
    soft = img.filter(ImageFilter.GaussianBlur(max(2, h / 110)))
    y = np.arange(h, dtype=np.float32) / h
    t = np.clip((0.5 - y) / 0.2, 0, 1) * strength
    a = (t * 255).astype(np.uint8)
    mask = Image.fromarray(np.repeat(a[:, None], w, axis=1), "L")
    out = Image.composite(soft, img, mask)
    arr = np.asarray(out, np.float32) * (1 - 0.12 * t)[:, None, None]
    return Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), "RGB")


# ---------------------------------------------------------------- arenas

def bamboo_forest(w, h):
    p = Painter(w, h, [(0, (12, 18, 40)), (0.55, (28, 44, 72)), (1, (20, 44, 40))])
    p.stars(11, int(w * h / 4000), 0.45)
    p.moon(0.86, 0.2, 0.06, bright=0.7)
    p.ridge(0.62, 0.06, 3, (30, 44, 70), 255, freq=1.4)
    p.mist(0.62, 0.08, (120, 140, 170), 70)
    for i, fx in enumerate(np.linspace(0.02, 0.98, 13)):
        p.bamboo(fx + 0.02 * math.sin(i * 3.1), 0.012, (38, 64, 66), 100 + i, lean=0.01 * math.sin(i), top=0.25,
                 leaves=True, alpha=255, leaf_top=0.45)
    p.mist(0.78, 0.14, (150, 170, 190), 60)
    for i, fx in enumerate((0.04, 0.15, 0.3, 0.66, 0.86, 0.95)):
        p.bamboo(fx, 0.022, (52, 104, 64), 200 + i, lean=0.015 * (i % 3 - 1), top=0.34, leaf_top=0.5)
    p.ridge(0.9, 0.02, 5, (16, 34, 26), freq=2.5)
    for i, fx in enumerate((-0.01, 0.1, 0.9, 1.0)):
        p.bamboo(fx, 0.04, (34, 80, 44), 300 + i, lean=0.01, top=-0.05, leaf_top=0.42)
    # Fireflies low in the grove.
    rng = np.random.default_rng(12)
    for _ in range(14):
        fx, fy = 0.05 + rng.random() * 0.9, 0.6 + rng.random() * 0.3
        p.glow(fx, fy, 0.006, (210, 255, 150), 200, blur=3)
        p.d.ellipse((p.X(fx) - K * 1.5, p.Y(fy) - K * 1.5, p.X(fx) + K * 1.5, p.Y(fy) + K * 1.5),
                    fill=(240, 255, 200, 255))
    return _grain(calm_top(p.result()), 1)


def blossom_temple(w, h):
    p = Painter(w, h, [(0, (40, 28, 62)), (0.5, (110, 64, 102)), (0.75, (196, 120, 120)), (1, (120, 80, 80))])
    p.stars(21, int(w * h / 9000), 0.3)
    p.glow(0.5, 0.58, 0.35, (255, 190, 150), 90)
    p.ridge(0.64, 0.04, 8, (90, 60, 96), freq=1.2)
    # Pagoda in the middle distance.
    c = (48, 26, 40)
    cx = 0.5
    for k in range(4):
        y = 0.34 + k * 0.075
        half = 0.05 + k * 0.018
        p.poly([(cx - half - 0.03, y + 0.03), (cx - half * 0.7, y), (cx + half * 0.7, y), (cx + half + 0.03, y + 0.03),
                (cx + half * 0.8, y + 0.038), (cx - half * 0.8, y + 0.038)], c)
        p.poly([(cx - half * 0.6, y + 0.036), (cx + half * 0.6, y + 0.036), (cx + half * 0.6, y + 0.08),
                (cx - half * 0.6, y + 0.08)], (70, 36, 46))
        for wx in (-0.3, 0.0, 0.3):
            p.poly([(cx + half * wx - 0.007, y + 0.048), (cx + half * wx + 0.007, y + 0.048),
                    (cx + half * wx + 0.007, y + 0.07), (cx + half * wx - 0.007, y + 0.07)], (250, 190, 110))
    p.poly([(cx - 0.004, 0.27), (cx + 0.004, 0.27), (cx + 0.004, 0.345), (cx - 0.004, 0.345)], c)
    p.poly([(0, 0.7), (1, 0.7), (1, 1), (0, 1)], (92, 70, 76))
    # Stone floor tiles.
    for i in range(9):
        y = 0.7 + (i / 8) ** 1.6 * 0.3
        p.poly([(0, y), (1, y), (1, y + 0.004), (0, y + 0.004)], (70, 52, 60))
    for i in range(-8, 9):
        p.poly([(0.5 + i * 0.02, 0.7), (0.5 + i * 0.02 + 0.002, 0.7), (0.5 + i * 0.16 + 0.004, 1.0),
                (0.5 + i * 0.16, 1.0)], (70, 52, 60))
    # Cherry trees framing both sides.
    rng = np.random.default_rng(5)
    for side in (0, 1):
        bx = 0.05 if side == 0 else 0.95
        sgn = 1 if side == 0 else -1
        p.poly([(bx - 0.02, 1.0), (bx + 0.02, 1.0), (bx + sgn * 0.03 + 0.01, 0.55), (bx + sgn * 0.12, 0.4),
                (bx + sgn * 0.1, 0.38), (bx + sgn * 0.02, 0.5), (bx - 0.01, 0.45), (bx - 0.02, 0.47)], (56, 30, 30))
        d = p.d
        for _ in range(int(260 * (w * h) / (1024 * 768)) + 60):
            ang = rng.random() * 6.28
            rr = rng.random() ** 0.6
            x = p.X(bx + sgn * 0.06 + math.cos(ang) * rr * 0.14)
            y = p.Y(0.38 + math.sin(ang) * rr * 0.16)
            r = p.H * (0.012 + rng.random() * 0.022)
            col = st.lerp(st.lerp(st.BLOSSOM, (255, 235, 240), rng.random() * 0.5), (120, 70, 110), 0.38)
            d.ellipse((x - r, y - r, x + r, y + r), fill=col + (235,))
    # Stone lanterns.
    for fx in (0.28, 0.72):
        p.poly([(fx - 0.015, 0.78), (fx + 0.015, 0.78), (fx + 0.02, 0.83), (fx - 0.02, 0.83)], (120, 110, 112))
        p.poly([(fx - 0.03, 0.72), (fx + 0.03, 0.72), (fx + 0.018, 0.7), (fx - 0.018, 0.7)], (120, 110, 112))
        p.glow(fx, 0.75, 0.03, (255, 200, 120), 160)
        p.poly([(fx - 0.012, 0.725), (fx + 0.012, 0.725), (fx + 0.012, 0.775), (fx - 0.012, 0.775)], (255, 214, 140))
    # Falling petals (sparse in the top third).
    d = p.d
    for _ in range(int(70 * w / 1024)):
        x, y = rng.random() * p.W, (0.3 + rng.random() * 0.7) * p.H
        r = p.H * 0.005
        d.ellipse((x - r * 1.4, y - r, x + r * 1.4, y + r), fill=st.BLOSSOM + (200,))
    return _grain(calm_top(p.result()), 2)


def mountain_shrine(w, h):
    p = Painter(w, h, [(0, (60, 70, 120)), (0.35, (210, 130, 120)), (0.55, (250, 190, 120)), (1, (240, 210, 170))])
    p.glow(0.3, 0.52, 0.12, (255, 230, 160), 200)
    p.d.ellipse((p.X(0.3) - p.H * 0.06, p.Y(0.52) - p.H * 0.06, p.X(0.3) + p.H * 0.06,
                                 p.Y(0.52) + p.H * 0.06), fill=(255, 240, 200, 255))
    p.ridge(0.5, 0.12, 31, (150, 120, 150), freq=1.1, rough=0.1)
    p.mist(0.56, 0.08, (250, 220, 200), 120)
    p.ridge(0.6, 0.1, 32, (110, 92, 128), freq=1.6)
    p.mist(0.66, 0.08, (250, 220, 210), 110)
    p.ridge(0.72, 0.07, 33, (74, 64, 96), freq=2.0)
    p.mist(0.77, 0.06, (240, 210, 210), 90)
    # Rocky ledge with a shrine gate on the right.
    p.poly([(0.5, 1.02), (0.58, 0.82), (0.66, 0.78), (0.8, 0.76), (0.95, 0.78), (1.02, 0.8), (1.02, 1.02)],
           (46, 38, 52))
    p.poly([(-0.02, 1.02), (-0.02, 0.86), (0.1, 0.84), (0.24, 0.88), (0.34, 1.02)], (40, 34, 46))
    red = (196, 52, 40)
    gx = 0.8
    for dx in (-0.07, 0.07):
        p.poly([(gx + dx - 0.009, 0.765), (gx + dx + 0.009, 0.765), (gx + dx + 0.007, 0.57), (gx + dx - 0.007, 0.57)],
               red)
    p.poly([(gx - 0.115, 0.55), (gx + 0.115, 0.55), (gx + 0.1, 0.575), (gx - 0.1, 0.575)], (40, 24, 24))
    p.poly([(gx - 0.1, 0.575), (gx + 0.1, 0.575), (gx + 0.1, 0.59), (gx - 0.1, 0.59)], red)
    p.poly([(gx - 0.09, 0.615), (gx + 0.09, 0.615), (gx + 0.09, 0.628), (gx - 0.09, 0.628)], red)
    # A bent pine on the left ledge.
    p.poly([(0.1, 0.85), (0.115, 0.85), (0.13, 0.72), (0.2, 0.66), (0.19, 0.65), (0.12, 0.7), (0.1, 0.72)],
           (40, 28, 30))
    for cx, cy, rw in ((0.2, 0.645, 0.07), (0.13, 0.69, 0.05), (0.24, 0.67, 0.04)):
        p.poly([(cx - rw, cy + 0.012), (cx - rw * 0.5, cy - 0.02), (cx + rw * 0.5, cy - 0.022), (cx + rw, cy + 0.01)],
               (36, 60, 52))
    # Birds far away.
    d = p.d
    for bx, by in ((0.55, 0.4), (0.58, 0.42), (0.6, 0.39)):
        x, y, r = p.X(bx), p.Y(by), p.H * 0.008
        d.line([(x - r, y - r * 0.5), (x, y), (x + r, y - r * 0.5)], fill=(70, 50, 70, 200), width=max(1, int(r / 3)))
    return _grain(calm_top(p.result()), 3)


def night_market(w, h):
    p = Painter(w, h, [(0, (14, 12, 34)), (0.5, (34, 26, 64)), (0.8, (70, 40, 60)), (1, (50, 30, 36))])
    p.stars(41, int(w * h / 5000), 0.4)
    # Distant roofs.
    rng = np.random.default_rng(44)
    x = -0.02
    while x < 1.02:
        bw = 0.08 + rng.random() * 0.08
        top = 0.48 + rng.random() * 0.06
        p.poly([(x, 0.75), (x, top + 0.04), (x - 0.015, top + 0.045), (x + bw * 0.5, top),
                (x + bw + 0.015, top + 0.045), (x + bw, top + 0.04), (x + bw, 0.75)], (30, 22, 44))
        for _ in range(2):
            wx = x + 0.015 + rng.random() * (bw - 0.04)
            wy = top + 0.07 + rng.random() * 0.1
            p.poly([(wx, wy), (wx + 0.018, wy), (wx + 0.018, wy + 0.03), (wx, wy + 0.03)], (240, 170, 80), 200)
        x += bw + 0.01
    p.glow(0.5, 0.75, 0.3, (255, 140, 60), 70)
    # Near stalls with awnings.
    cols = [(170, 40, 40), (40, 110, 90), (180, 120, 40), (120, 50, 110)]
    for i, sx in enumerate((-0.03, 0.24, 0.52, 0.79)):
        c = cols[i % 4]
        p.poly([(sx, 1.02), (sx, 0.72), (sx + 0.24, 0.72), (sx + 0.24, 1.02)], (44, 28, 26))
        p.poly([(sx + 0.02, 0.8), (sx + 0.22, 0.8), (sx + 0.22, 0.9), (sx + 0.02, 0.9)], (255, 190, 100), 220)
        # Wares on the counter: jars, bowls and a hanging fish or two, as dark shapes against the light.
        for j in range(7):
            gx = sx + 0.035 + j * 0.027
            kind = (i * 7 + j) % 3
            if kind == 0:
                p.poly([(gx - 0.008, 0.9), (gx - 0.01, 0.87), (gx - 0.005, 0.86), (gx + 0.005, 0.86), (gx + 0.01, 0.87),
                        (gx + 0.008, 0.9)], (70, 40, 30))
            elif kind == 1:
                p.poly([(gx - 0.012, 0.885), (gx + 0.012, 0.885), (gx + 0.007, 0.9), (gx - 0.007, 0.9)], (60, 36, 30))
            else:
                p.poly([(gx - 0.002, 0.8), (gx + 0.002, 0.8), (gx + 0.002, 0.82), (gx - 0.002, 0.82)], (40, 24, 20))
                p.poly([(gx, 0.82), (gx + 0.007, 0.835), (gx, 0.855), (gx - 0.007, 0.835)], (90, 50, 40))
        for k in range(6):
            ax = sx - 0.01 + k * 0.0433
            p.poly([(ax, 0.66), (ax + 0.0433, 0.66), (ax + 0.0433, 0.74), (ax + 0.0216, 0.76), (ax, 0.74)],
                   c if k % 2 == 0 else st.lerp(c, (255, 240, 220), 0.6))
        p.poly([(sx - 0.01, 0.655), (sx + 0.25, 0.655), (sx + 0.25, 0.668), (sx - 0.01, 0.668)], (40, 24, 20))
    p.poly([(0, 0.9), (1, 0.9), (1, 1), (0, 1)], (34, 24, 28))
    # Strings of lanterns (below the top third).
    for row, (y0, sag, n) in enumerate(((0.42, 0.06, 9), (0.56, 0.05, 11))):
        d = p.d
        pts = [(p.X(t), p.Y(y0 + sag * 4 * t * (1 - t))) for t in np.linspace(-0.02, 1.02, 40)]
        d.line(pts, fill=(20, 14, 20, 255), width=max(1, int(p.H * 0.003)))
        for k in range(n):
            t = (k + 0.5) / n
            col = (232, 80, 48) if (k + row) % 3 else (240, 170, 60)
            p.lantern(t, y0 + sag * 4 * t * (1 - t) + 0.03, 0.022 if row == 0 else 0.028, col)
    return _grain(calm_top(p.result()), 4)


ARENAS = {1: bamboo_forest, 2: blossom_temple, 3: mountain_shrine, 4: night_market}
ARENA_NAMES = {1: "BAMBOO FOREST", 2: "BLOSSOM TEMPLE", 3: "MOUNTAIN SHRINE", 4: "NIGHT MARKET"}


# ---------------------------------------------------------------- interiors

def dojo_wall(w, h, warm=1.0, seed=61):
    """Inside a dojo at night: dark wooden posts, glowing paper screens, a polished floor."""
    p = Painter(w, h, [(0, (30, 20, 14)), (0.7, (44, 30, 20)), (1, (26, 18, 12))])
    # Paper screens with a lamp glow behind.
    d = p.d
    cols = 6
    for i in range(cols):
        x0, x1 = p.X(i / cols + 0.012), p.X((i + 1) / cols - 0.012)
        y0, y1 = p.Y(0.08), p.Y(0.74)
        d.rectangle((x0, y0, x1, y1), fill=(226, 186, 130, int(170 * warm)))
        gx = 3
        gy = 6
        for k in range(1, gx):
            x = x0 + (x1 - x0) * k / gx
            d.line([(x, y0), (x, y1)], fill=(60, 38, 24, 255), width=max(2, int(p.H * 0.004)))
        for k in range(1, gy):
            y = y0 + (y1 - y0) * k / gy
            d.line([(x0, y), (x1, y)], fill=(60, 38, 24, 255), width=max(2, int(p.H * 0.004)))
    p.glow(0.5, 0.4, 0.45, (255, 170, 90), 70)
    # Bamboo shadows on the screens.
    for i, fx in enumerate((0.12, 0.2, 0.78, 0.9)):
        p.bamboo(fx, 0.01, (60, 40, 26), seed + i, top=0.08, bottom=0.74, alpha=120)
    # Posts and beams.
    post = (58, 36, 20)
    for i in range(cols + 1):
        x = i / cols
        p.poly([(x - 0.012, 0), (x + 0.012, 0), (x + 0.012, 0.78), (x - 0.012, 0.78)], post)
    p.poly([(0, 0.05), (1, 0.05), (1, 0.09), (0, 0.09)], post)
    p.poly([(0, 0.73), (1, 0.73), (1, 0.78), (0, 0.78)], post)
    # Floor boards.
    p.poly([(0, 0.78), (1, 0.78), (1, 1), (0, 1)], (92, 58, 32))
    for k in range(12):
        x = k / 11
        p.poly([(0.5 + (x - 0.5) * 0.7, 0.78), (0.5 + (x - 0.5) * 0.7 + 0.002, 0.78), (0.5 + (x - 0.5) * 1.6 + 0.004, 1),
                (0.5 + (x - 0.5) * 1.6, 1)], (60, 38, 22))
    p.glow(0.5, 0.86, 0.2, (255, 200, 140), 50)
    img = p.result()
    # A darker vignette keeps boards in front readable.
    arr = np.asarray(img, np.float32)
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    v = 1 - 0.45 * (((xx / w - 0.5) * 1.6) ** 2 + ((yy / h - 0.5) * 1.4) ** 2)
    arr = arr * np.clip(v, 0.45, 1)[..., None]
    return _grain(Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), "RGB"), seed)


def menu_night(w, h):
    """Main menu: a huge moon over bamboo silhouettes and a temple roof."""
    p = Painter(w, h, [(0, (10, 14, 34)), (0.6, (30, 40, 78)), (1, (16, 22, 34))])
    p.stars(71, int(w * h / 3000), 0.7)
    p.moon(0.5, 0.27, 0.24)
    p.ridge(0.8, 0.05, 72, (22, 30, 52), freq=1.3)
    p.mist(0.8, 0.1, (110, 130, 170), 60)
    # Temple roof silhouette at the bottom.
    c = (12, 14, 24)
    p.poly([(0.22, 0.86), (0.3, 0.8), (0.7, 0.8), (0.78, 0.86), (0.74, 0.87), (0.26, 0.87)], c)
    p.poly([(0.3, 0.87), (0.7, 0.87), (0.7, 1.02), (0.3, 1.02)], c)
    for i, fx in enumerate((0.02, 0.08, 0.14, 0.86, 0.92, 0.98)):
        p.bamboo(fx, 0.025, (14, 26, 22), 700 + i, lean=0.01 * (1 if i < 3 else -1), top=-0.05)
    for fx in (0.36, 0.64):
        p.lantern(fx, 0.9, 0.02, (230, 90, 50))
    ninja_silhouette(p, 0.5, 0.8, 0.1, c)
    return _grain(p.result(), 7)


def ninja_silhouette(p, fx, fy, fh, color):
    """A crouching ninja on a roof ridge, sword on the back and headband tails in the wind (feet at fy)."""
    u = fh * p.H  # figure height in canvas pixels
    x0, y0 = p.X(fx), p.Y(fy)
    d = p.d
    col = tuple(color) + (255,)

    def P(dx, dy):
        return (x0 + dx * u, y0 - dy * u)
    # sword behind the back
    d.line([P(-0.45, 0.35), P(0.3, 1.05)], fill=col, width=max(2, int(u * 0.06)))
    d.line([P(-0.12, 0.6), P(0.0, 0.75)], fill=col, width=max(2, int(u * 0.12)))
    # body: bent knees, crouched torso
    d.polygon([P(-0.38, 0.0), P(-0.3, 0.3), P(-0.18, 0.42), P(-0.22, 0.72), P(0.12, 0.78), P(0.26, 0.52),
               P(0.42, 0.3), P(0.36, 0.0), P(0.24, 0.0), P(0.22, 0.24), P(0.0, 0.3), P(-0.2, 0.0)], fill=col)
    # arm reaching forward to the ridge
    d.line([P(0.1, 0.62), P(0.42, 0.4), P(0.5, 0.02)], fill=col, width=max(2, int(u * 0.1)), joint="curve")
    # head and headband tails
    r = 0.16 * u
    hx, hy = P(0.02, 0.9)
    d.ellipse((hx - r, hy - r, hx + r, hy + r), fill=col)
    d.polygon([P(-0.1, 0.94), P(-0.5, 1.02), P(-0.62, 0.9), P(-0.1, 0.88)], fill=col)
    d.polygon([P(-0.1, 0.9), P(-0.42, 0.86), P(-0.55, 0.76), P(-0.1, 0.85)], fill=col)
    # a glint in the eye slit
    ex, ey = P(0.1, 0.92)
    er = 0.025 * u
    d.ellipse((ex - er * 2, ey - er, ex + er * 2, ey + er), fill=(240, 230, 200, 255))
