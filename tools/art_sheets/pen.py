"""Vector-like drawing on a supersampled canvas: outlined polygons, tapered limbs, rings and arcs.

Coordinates are given in design pixels (the 768-high iPad size); the pen scales them to the profile and to the
supersampling factor, and an optional placement (rotation + translation) maps local shape coordinates, so the
same weapon or mask description draws in a hand, on a stand or in a list.
"""

import math

from PIL import Image, ImageDraw

SS = 3  # supersampling factor


class Pen:
    def __init__(self, w, h, scale=1.0, ss=SS):
        """w, h in design pixels; scale turns design pixels into output pixels."""
        self.scale = scale
        self.ss = ss
        self.k = scale * ss
        self.out_size = (int(round(w * scale)), int(round(h * scale)))
        self.img = Image.new("RGBA", (self.out_size[0] * ss, self.out_size[1] * ss), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img, "RGBA")
        self.origin = (0.0, 0.0)
        self.angle = 0.0
        self.unit = 1.0
        self.flip = False

    # -- placement of local shape coordinates
    def place(self, origin=(0.0, 0.0), angle_deg=0.0, unit=1.0, flip=False):
        self.origin = origin
        self.angle = math.radians(angle_deg)
        self.unit = unit
        self.flip = flip
        return self

    def tp(self, p):
        x, y = p
        if self.flip:
            y = -y
        x, y = x * self.unit, y * self.unit
        c, s = math.cos(self.angle), math.sin(self.angle)
        X = self.origin[0] + x * c - y * s
        Y = self.origin[1] + x * s + y * c
        return (X * self.k, Y * self.k)

    def tl(self, v):
        return v * self.unit * self.k

    # -- translucent colours are drawn into a mask and composited (Pillow would replace the alpha instead)
    def _begin(self, col):
        if len(col) < 4 or col[3] == 255:
            return self.d, col, None
        layer = Image.new("L", self.img.size, 0)
        return ImageDraw.Draw(layer), 255, (layer, col)

    def _end(self, token):
        if token is None:
            return
        layer, col = token
        box = layer.getbbox()
        if box is None:
            return
        part = layer.crop(box).point(lambda v: v * col[3] // 255)
        solid = Image.new("RGBA", part.size, tuple(col[:3]) + (255,))
        solid.putalpha(part)
        self.img.alpha_composite(solid, box[:2])

    # -- primitives (local coordinates, lengths in local units)
    def poly(self, pts, fill, outline=None, ow=2.0):
        P = [self.tp(p) for p in pts]
        if outline is not None and ow > 0:
            d, ink, tok = self._begin(outline)
            w = max(1, int(round(self.tl(ow) * 2)))
            d.polygon(P, fill=ink)
            d.line(P + [P[0]], fill=ink, width=w, joint="curve")
            r = w / 2.0
            for x, y in P:
                d.ellipse((x - r, y - r, x + r, y + r), fill=ink)
            self._end(tok)
        if fill is not None:
            d, ink, tok = self._begin(fill)
            d.polygon(P, fill=ink)
            self._end(tok)

    def circle(self, c, r, fill, outline=None, ow=2.0):
        X, Y = self.tp(c)
        R = self.tl(r)
        if outline is not None and ow > 0:
            Ro = R + self.tl(ow)
            d, ink, tok = self._begin(outline)
            d.ellipse((X - Ro, Y - Ro, X + Ro, Y + Ro), fill=ink)
            self._end(tok)
        if fill is not None:
            d, ink, tok = self._begin(fill)
            d.ellipse((X - R, Y - R, X + R, Y + R), fill=ink)
            self._end(tok)

    def ellipse(self, c, rx, ry, fill, outline=None, ow=2.0, rot=0.0, n=40):
        pts = []
        for i in range(n):
            a = 2 * math.pi * i / n
            x, y = rx * math.cos(a), ry * math.sin(a)
            cr, sr = math.cos(math.radians(rot)), math.sin(math.radians(rot))
            pts.append((c[0] + x * cr - y * sr, c[1] + x * sr + y * cr))
        self.poly(pts, fill, outline, ow)

    def ring(self, c, r, width, fill, outline=None, ow=2.0):
        X, Y = self.tp(c)
        R = self.tl(r)
        W = self.tl(width)
        if outline is not None:
            O = self.tl(ow)
            d, ink, tok = self._begin(outline)
            d.ellipse((X - R - W / 2 - O, Y - R - W / 2 - O, X + R + W / 2 + O, Y + R + W / 2 + O),
                      outline=ink, width=max(1, int(round(W + 2 * O))))
            self._end(tok)
        d, ink, tok = self._begin(fill)
        d.ellipse((X - R - W / 2, Y - R - W / 2, X + R + W / 2, Y + R + W / 2), outline=ink,
                  width=max(1, int(round(W))))
        self._end(tok)

    def line(self, pts, width, fill, outline=None, ow=2.0, caps=True):
        P = [self.tp(p) for p in pts]
        for col, extra in ((outline, ow), (fill, 0.0)):
            if col is None:
                continue
            d, ink, tok = self._begin(col)
            w = self.tl(width + 2 * extra)
            d.line(P, fill=ink, width=max(1, int(round(w))), joint="curve")
            if caps:
                r = w / 2.0
                for x, y in (P[0], P[-1]):
                    d.ellipse((x - r, y - r, x + r, y + r), fill=ink)
            self._end(tok)

    def limb(self, a, b, r1, r2, fill, outline=None, ow=2.0):
        """Tapered capsule from a (radius r1) to b (radius r2)."""
        for col, extra in ((outline, ow), (fill, 0.0)):
            if col is None:
                continue
            d, ink, tok = self._begin(col)
            self._capsule(d, ink, a, b, r1 + extra, r2 + extra)
            self._end(tok)

    def _capsule(self, d, ink, a, b, r1, r2):
        ax, ay = a
        bx, by = b
        dx, dy = bx - ax, by - ay
        L = math.hypot(dx, dy) or 1e-6
        nx, ny = -dy / L, dx / L
        pts = [(ax + nx * r1, ay + ny * r1), (bx + nx * r2, by + ny * r2), (bx - nx * r2, by - ny * r2),
               (ax - nx * r1, ay - ny * r1)]
        d.polygon([self.tp(p) for p in pts], fill=ink)
        for (x, y), r in (((ax, ay), r1), ((bx, by), r2)):
            X, Y = self.tp((x, y))
            R = self.tl(r)
            d.ellipse((X - R, Y - R, X + R, Y + R), fill=ink)

    def result(self):
        # Box-averaging the supersampled picture is the antialiasing; it is also much faster than a resize.
        return self.img.reduce(self.ss)


def rgba(c, a=255):
    return tuple(c[:3]) + (a,)


def mix(c1, c2, t):
    return tuple(int(round(c1[i] + (c2[i] - c1[i]) * t)) for i in range(3))


def ik(root, target, l1, l2, bend):
    """Middle joint of a two-bone chain from root towards target; bend +1 / -1 picks the side."""
    dx, dy = target[0] - root[0], target[1] - root[1]
    d = math.hypot(dx, dy)
    d = min(max(d, abs(l1 - l2) + 1e-3), l1 + l2 - 1e-3)
    a = math.atan2(dy, dx)
    cos_b = (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d)
    b = math.acos(max(-1.0, min(1.0, cos_b)))
    ang = a + bend * b
    return (root[0] + l1 * math.cos(ang), root[1] + l1 * math.sin(ang))


def reach(root, target, l1, l2):
    """target, pulled in when the chain cannot reach it."""
    dx, dy = target[0] - root[0], target[1] - root[1]
    d = math.hypot(dx, dy)
    m = (l1 + l2) * 0.995
    if d <= m:
        return target
    return (root[0] + dx * m / d, root[1] + dy * m / d)
