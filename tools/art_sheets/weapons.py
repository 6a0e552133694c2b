"""In-hand and throw weapons: one local-coordinate description each, drawn in the hand, on a stand or in flight.

Local coordinates of an in-hand weapon: the grip (the centre of the fist) at the origin, the weapon pointing
along +x, its "upper" side (back of a blade, axe head) towards -y. Throw weapons are centred on their middle
and lead towards -x: the game shows them unmirrored when they fly leftwards.
"""

import math

import style
from pen import Pen, mix, rgba

OUT = (0x14, 0x12, 0x18)
STEEL = (0xCD, 0xD5, 0xDF)
STEEL_MID = (0xA4, 0xAF, 0xBE)
STEEL_DARK = (0x6E, 0x7A, 0x8C)
EDGE = (0xF4, 0xF8, 0xFF)
GOLD = style.GOLD
GOLD_DARK = (0xA8, 0x7C, 0x1E)
WOOD = style.WOOD
WOOD_DARK = style.WOOD_DARK
WRAP = (0x2A, 0x22, 0x3A)
WRAP_LIGHT = (0xE9, 0xDC, 0xC0)
CRIMSON = style.CRIMSON
JADE = style.JADE


def C(c, a=255):
    return rgba(c, a)


def _wrapped_handle(p, x0, x1, r, band=CRIMSON):
    """Cord-wrapped grip from x0 to x1 (local x), radius r."""
    p.poly([(x0, -r), (x1, -r), (x1, r), (x0, r)], C(WRAP), C(OUT), 1.6)
    n = max(2, int(abs(x1 - x0) / (r * 1.6)))
    for i in range(n):
        a = x0 + (x1 - x0) * (i + 0.2) / n
        b = x0 + (x1 - x0) * (i + 0.8) / n
        p.poly([(a, 0), ((a + b) / 2, -r * 0.7), (b, 0), ((a + b) / 2, r * 0.7)], C(WRAP_LIGHT))
    p.circle((x0, 0), r * 0.9, C(band), C(OUT), 1.4)


def _blade(p, pts, edge_pts=None):
    p.poly(pts, C(STEEL), C(OUT), 1.8)
    if edge_pts:
        p.line(edge_pts, 1.4, C(EDGE), caps=False)


# ------------------------------------------------------------------ in-hand weapons (length ~ 60..160)

def scalpel_katana(p):
    _wrapped_handle(p, -34, -4, 4.6)
    p.ellipse((0, 0), 3.6, 11, C(GOLD), C(OUT), 1.6)
    # a long scalpel blade: straight spine, belly swelling towards the tip, then a sharp point
    pts = [(3, -4), (70, -5), (86, -7), (100, -2), (92, 4), (72, 7), (40, 5.5), (3, 4)]
    _blade(p, pts, [(8, 2.8), (40, 3.8), (72, 5.3), (92, 2.6)])
    p.line([(6, -1.5), (66, -2.2)], 1.0, C(STEEL_DARK), caps=False)


def crile_claw(p):
    # three hemostat-jaw claws springing from a knuckle guard
    p.poly([(-6, -10), (8, -11), (10, 11), (-6, 10)], C(STEEL_DARK), C(OUT), 1.6)
    for k, dy in enumerate((-8, 0, 8)):
        pts = [(6, dy - 2.6), (30, dy - 3.2 + k), (48, dy + 2 + k * 2), (50, dy + 5.5 + k * 2), (30, dy + 2.6 + k),
               (6, dy + 2.4)]
        _blade(p, pts, [(10, dy - 1), (30, dy - 1.4 + k), (47, dy + 3.5 + k * 2)])
        for x in (16, 22, 28):
            p.line([(x, dy - 1.8), (x, dy + 1.6)], 0.7, C(STEEL_DARK), caps=False)
    for dy in (-8, 0, 8):
        p.circle((3, dy), 2.4, C(GOLD), C(OUT), 1.2)


def yasha_forceps(p):
    p.ring((-16, -6), 6, 2.6, C(STEEL_MID), C(OUT), 1.2)
    p.ring((-16, 6), 6, 2.6, C(STEEL_MID), C(OUT), 1.2)
    p.poly([(-10, -7), (12, -2.5), (12, 2.5), (-10, 7), (-10, 3.5), (6, 0), (-10, -3.5)], C(STEEL_MID), C(OUT), 1.4)
    _blade(p, [(10, -3.2), (62, -5.5), (84, -2.2), (86, -0.5), (62, -1.2), (10, 0.2)], [(14, -2.6), (62, -4.2)])
    _blade(p, [(10, 3.2), (62, 5.5), (84, 2.2), (86, 0.5), (62, 1.2), (10, -0.2)])
    p.circle((11, 0), 3.6, C(GOLD), C(OUT), 1.4)
    for x in (68, 74, 80):
        p.line([(x, -3.2), (x, 3.2)], 0.6, C(STEEL_DARK), caps=False)


def mosquito_knife(p):
    _wrapped_handle(p, -24, -3, 4.2, band=JADE)
    p.poly([(-3, -6), (2, -6), (2, 6), (-3, 6)], C(GOLD), C(OUT), 1.4)
    pts = [(2, -3.5), (24, -5.5), (40, -9), (52, -16), (49, -8), (40, 1), (24, 4), (2, 3.5)]
    _blade(p, pts, [(6, 2.2), (24, 2.6), (40, -0.6), (49, -9)])


def naginata(p):
    p.line([(-50, 0), (44, 0)], 5.4, C(WOOD), C(OUT), 1.6)
    for x in (-40, -30, 16, 26):
        p.line([(x, -3), (x, 3)], 1.2, C(WOOD_DARK), caps=False)
    p.circle((-52, 0), 3.6, C(GOLD), C(OUT), 1.4)
    p.poly([(40, -5), (48, -5), (48, 5), (40, 5)], C(GOLD), C(OUT), 1.4)
    pts = [(47, -3.5), (70, -6.5), (86, -11), (97, -20), (94, -7), (84, 1), (70, 4.5), (47, 4)]
    _blade(p, pts, [(52, 2.5), (70, 2.8), (84, -0.8), (94, -9)])


def dissecting_scissors(p):
    p.ring((-14, -7), 6.5, 2.8, C(GOLD), C(OUT), 1.2)
    p.ring((-14, 8), 6.5, 2.8, C(GOLD), C(OUT), 1.2)
    p.poly([(-8, -8), (18, -1), (18, 2), (-8, -4)], C(STEEL_MID), C(OUT), 1.3)
    p.poly([(-8, 9), (18, 1), (18, -2), (-8, 5)], C(STEEL_MID), C(OUT), 1.3)
    _blade(p, [(16, -2), (60, -9.5), (86, -9), (88, -7.5), (60, -4.5), (16, 2)], [(20, -1), (60, -6), (84, -8)])
    _blade(p, [(16, 2), (60, 9.5), (86, 9), (88, 7.5), (60, 4.5), (16, -2)], [(20, 1), (60, 6), (84, 8)])
    p.circle((17, 0), 3.4, C(GOLD), C(OUT), 1.3)


def post_mortem_kama(p):
    p.line([(-18, 0), (52, 0)], 4.8, C(WOOD), C(OUT), 1.6)
    for x in (-12, -4, 4):
        p.line([(x, -2.6), (x, 2.6)], 1.3, C(CRIMSON), caps=False)
    p.poly([(46, -6), (58, -6), (58, 6), (46, 6)], C(STEEL_DARK), C(OUT), 1.4)
    # the sickle blade springs from the head, bending back along the handle's upper side
    pts = [(54, -5), (58, -18), (52, -34), (40, -44), (28, -46), (40, -38), (46, -27), (47, -14), (48, -5)]
    _blade(p, pts, [(50, -7), (51, -20), (45, -33), (34, -42)])
    p.circle((52, 0), 2.4, C(GOLD), C(OUT), 1.2)


def sacred_axe(p):
    p.line([(-26, 0), (62, 0)], 5.0, C(WOOD), C(OUT), 1.6)
    _wrapped_handle(p, -26, -2, 3.6, band=GOLD)
    p.poly([(44, -8), (62, -8), (62, 8), (44, 8)], C(GOLD), C(OUT), 1.5)
    # crescent head above the haft, a scalpel spike on top
    pts = [(46, -8), (40, -20), (34, -36), (48, -30), (60, -32), (72, -38), (68, -20), (60, -8)]
    p.poly(pts, C(STEEL), C(OUT), 1.8)
    p.line([(36, -34), (48, -29), (60, -31), (70, -36)], 1.6, C(EDGE), caps=False)
    p.circle((53, -18), 4.0, C(JADE), C(OUT), 1.3)
    p.circle((52, -19), 1.4, C((0xB8, 0xF0, 0xCF)))
    _blade(p, [(62, -3), (80, -3), (86, 0), (80, 3), (62, 3)])


def fukuro_yari(p):
    p.line([(-48, 0), (50, 0)], 4.8, C(WOOD_DARK), C(OUT), 1.6)
    for x in (-38, -28, 18, 28):
        p.line([(x, -2.6), (x, 2.6)], 1.2, C(WOOD), caps=False)
    p.poly([(46, -5.5), (58, -4), (58, 4), (46, 5.5)], C(GOLD), C(OUT), 1.5)  # the socket (fukuro)
    _blade(p, [(57, -3.5), (84, -6), (92, -3), (84, -1.6), (58, -0.4)], [(62, -3), (84, -4.6)])
    _blade(p, [(57, 3.5), (84, 6), (92, 3), (84, 1.6), (58, 0.4)])
    p.circle((59, 0), 2.6, C(CRIMSON), C(OUT), 1.2)
    for k in (-1, 1):
        p.line([(48, 4 * k), (42, 12 * k), (46, 16 * k)], 1.4, C(CRIMSON), caps=True)


def throwing_forcep_hand(p):
    p.ring((-12, -5), 5, 2.2, C(STEEL_MID), C(OUT), 1.1)
    p.ring((-12, 5), 5, 2.2, C(STEEL_MID), C(OUT), 1.1)
    _blade(p, [(-7, -6), (44, -2.2), (56, -0.4), (44, -0.4), (-7, -2)], [(0, -4), (44, -1.6)])
    _blade(p, [(-7, 6), (44, 2.2), (56, 0.4), (44, 0.4), (-7, 2)])
    p.circle((8, 0), 2.8, C(GOLD), C(OUT), 1.2)


def scissor_shuriken_hand(p):
    _shuriken(p, (22, 0), 22, scissor=True)


def knife(p):
    _wrapped_handle(p, -24, -3, 4.3)
    p.ellipse((-1, 0), 3.0, 8, C(GOLD), C(OUT), 1.4)
    pts = [(2, -4), (46, -4), (58, 2), (46, 4.5), (2, 4)]
    _blade(p, pts, [(6, 2.6), (46, 3.2), (56, 1.6)])
    p.line([(6, -1.8), (44, -1.8)], 0.9, C(STEEL_DARK), caps=False)


def _shuriken(p, c, r, scissor=False):
    cx, cy = c
    pts = []
    for i in range(8):
        a = math.radians(i * 45 + 22.5 * (1 if scissor else 0))
        rr = r if i % 2 == 0 else r * 0.34
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    p.poly(pts, C(STEEL), C(OUT), 1.6)
    for i in range(0, 8, 2):
        a = math.radians(i * 45 + 22.5 * (1 if scissor else 0))
        p.line([(cx + r * 0.3 * math.cos(a), cy + r * 0.3 * math.sin(a)),
                (cx + r * 0.9 * math.cos(a), cy + r * 0.9 * math.sin(a))], 0.9, C(EDGE), caps=False)
    if scissor:
        p.ring((cx, cy), r * 0.26, r * 0.1, C(GOLD), C(OUT), 1.0)
    else:
        p.circle((cx, cy), r * 0.2, C(STEEL_DARK), C(OUT), 1.2)
        p.circle((cx, cy), r * 0.08, C(OUT))


# number -> drawing; TIP: local x of the tip, for the swing trail
IN_HAND = {
    1: scalpel_katana,
    2: crile_claw,
    3: yasha_forceps,
    4: mosquito_knife,
    5: naginata,
    6: dissecting_scissors,
    7: post_mortem_kama,
    8: sacred_axe,
    9: fukuro_yari,
    10: throwing_forcep_hand,
    11: scissor_shuriken_hand,
    12: scissor_shuriken_hand,   # the game rewrites 12 to 11; its sheet carries 11's frames
    20: knife,
}

IN_HAND_NUMBERS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20]
TIP = {1: 98, 2: 50, 3: 86, 4: 52, 5: 96, 6: 88, 7: 56, 8: 84, 9: 92, 10: 56, 11: 44, 12: 44, 20: 58}


# ------------------------------------------------------------------ throw weapons (centred, leading to -x)

def scalpel_shuriken(p):
    c = (0, 0)
    pts = []
    for i in range(4):
        a = math.radians(i * 90 - 45)
        # each arm is a scalpel blade: a straight spine and a curved belly to the point
        a1, a2 = a - math.radians(14), a + math.radians(30)
        pts += [(40 * math.cos(a1) * 0.42, 40 * math.sin(a1) * 0.42), (40 * math.cos(a), 40 * math.sin(a)),
                (40 * math.cos(a2) * 0.55, 40 * math.sin(a2) * 0.55)]
    p.poly(pts, C(STEEL), C(OUT), 1.8)
    for i in range(4):
        a = math.radians(i * 90 - 45)
        p.line([(9 * math.cos(a), 9 * math.sin(a)), (34 * math.cos(a), 34 * math.sin(a))], 1.2, C(EDGE), caps=False)
    p.ring(c, 8, 3, C(GOLD), C(OUT), 1.2)
    p.circle(c, 3.2, C(CRIMSON), C(OUT), 1.0)


def chain_reactor(p):
    # glowing reactor core on a chain, a small weight at the chain's end
    links = [(-4 + i * 9, math.sin(i * 0.9) * 4) for i in range(1, 6)]
    for i, (x, y) in enumerate(links):
        p.ellipse((x + 8, y), 5, 2.8 if i % 2 else 3.4, None, C(OUT), 1.0, rot=20 if i % 2 else -10)
        p.ring((x + 8, y), 3.2, 1.6, C(STEEL_MID), C(OUT), 0.8)
    p.circle((58, links[-1][1]), 6, C(STEEL_DARK), C(OUT), 1.4)
    for i in range(10):
        a = math.radians(i * 36)
        p.poly([(-16 + 17 * math.cos(a - 0.25), 17 * math.sin(a - 0.25)), (-16 + 27 * math.cos(a), 27 * math.sin(a)),
                (-16 + 17 * math.cos(a + 0.25), 17 * math.sin(a + 0.25))], C(STEEL_MID), C(OUT), 1.2)
    p.circle((-16, 0), 19, C(STEEL_DARK), C(OUT), 1.8)
    p.circle((-16, 0), 13, C((0x2E, 0xE0, 0x9A)), C(OUT), 1.2)
    p.circle((-16, 0), 8, C((0xB8, 0xFF, 0xD8)))
    p.ring((-16, 0), 16, 2.0, C(GOLD))
    p.circle((-19, -3), 3, C((255, 255, 255)))


def throwing_mallet(p):
    p.line([(-8, 0), (44, 12)], 5, C(WOOD), C(OUT), 1.6)
    for t in (0.55, 0.7, 0.85):
        x, y = -8 + 52 * t, 12 * t
        p.line([(x - 1, y - 3), (x + 1, y + 3)], 1.4, C(CRIMSON), caps=False)
    # the head leads to the left
    p.poly([(-34, -22), (-6, -22), (-2, -16), (-2, 16), (-6, 22), (-34, 22), (-38, 16), (-38, -16)],
           C(WOOD_DARK), C(OUT), 2.0)
    p.poly([(-34, -22), (-30, -22), (-30, 22), (-34, 22)], C(GOLD), C(OUT), 1.2)
    p.poly([(-10, -22), (-6, -22), (-6, 22), (-10, 22)], C(GOLD), C(OUT), 1.2)
    p.line([(-26, -14), (-14, -14)], 2.0, C(mix(WOOD_DARK, (255, 255, 255), 0.25)), caps=False)


def throwing_forcep(p):
    # forceps, jaws leading to the left: broad arms, serrated jaws, finger rings at the back
    p.ring((34, -11), 8.5, 3.6, C(GOLD), C(OUT), 1.4)
    p.ring((34, 11), 8.5, 3.6, C(GOLD), C(OUT), 1.4)
    _blade(p, [(27, -13), (8, -6), (-20, -4.2), (-46, -1.0), (-20, -0.8), (8, -1.5), (26, -6)],
           [(18, -9), (-20, -3.2), (-42, -1.2)])
    _blade(p, [(27, 13), (8, 6), (-20, 4.2), (-46, 1.0), (-20, 0.8), (8, 1.5), (26, 6)])
    p.circle((8, 0), 4.2, C(STEEL_DARK), C(OUT), 1.4)
    p.circle((8, 0), 1.6, C(GOLD))
    for x in (-34, -28, -22, -16):
        p.line([(x, -2.8), (x, 2.8)], 0.7, C(STEEL_DARK), caps=False)
    for k in (-1, 1):  # the ratchet teeth by the rings
        p.line([(22, 5 * k), (18, 2.5 * k)], 1.2, C(STEEL_DARK), caps=False)


THROW = {1: scalpel_shuriken, 2: chain_reactor, 3: throwing_mallet, 4: throwing_forcep}
THROW_EXTENT = {1: 40, 2: 64, 3: 46, 4: 48}  # half the longest local span, for sizing


# ------------------------------------------------------------------ item pictures

def _bbox_of(draw_fn, angle, pad=6):
    """Local bounding box of a drawing at an angle (measured from a quick low-resolution render)."""
    p = Pen(600, 600, 1.0, ss=1)
    p.place((300, 300), angle, 1.0)
    draw_fn(p)
    box = p.img.getchannel("A").getbbox()
    x0, y0, x1, y1 = box
    return (x0 - 300 - pad, y0 - 300 - pad, x1 - 300 + pad, y1 - 300 + pad)


def item_picture(draw_fn, angle, longest, scale):
    """The drawing at an angle, sized so that its longest side is `longest` design pixels."""
    x0, y0, x1, y1 = _bbox_of(draw_fn, angle)
    unit = longest / max(x1 - x0, y1 - y0)
    w, h = (x1 - x0) * unit, (y1 - y0) * unit
    p = Pen(w, h, scale)
    p.place((-x0 * unit, -y0 * unit), angle, unit)
    draw_fn(p)
    return p.result()


def touches_edge(img):
    """True when a picture has visible pixels on its outermost rows or columns (it would look cut off)."""
    a = img.getchannel("A")
    w, h = a.size
    for box in ((0, 0, w, 1), (0, h - 1, w, h), (0, 0, 1, h), (w - 1, 0, w, h)):
        if a.crop(box).getextrema()[1] > 8:
            return True
    return False


def in_hand_frame(number, pose, scale, canvas, trail=None):
    """The weapon alone on the body canvas, gripped at the pose's hand; trail: earlier tip positions of a swing."""
    draw_fn = IN_HAND[number]
    p = Pen(canvas, canvas, scale)
    hand, angle = pose["near_hand"], pose["weapon_angle"]
    if trail:
        _swoosh(p, trail)
    p.place(hand, angle, 1.0)
    draw_fn(p)
    return p.result()


def _swoosh(p, arc):
    """A pale crescent swept by the blade: arc is a list of (tip, inner edge) points, oldest first."""
    p.place((0, 0), 0, 1.0)
    n = len(arc)
    for i in range(n - 1):
        t = (i + 1) / (n - 1)
        (o0, i0), (o1, i1) = arc[i], arc[i + 1]
        p.poly([o0, o1, i1, i0], (236, 246, 255, int(25 + 120 * t * t)))
    p.line([q[0] for q in arc[n // 2:]], 1.6, (255, 255, 255, 170), caps=False)
