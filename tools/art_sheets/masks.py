"""The nine masks and the two bare faces, each drawn from one description at any size.

Local coordinates are in face heights: the chin at (0, 0), the brow line near y = -0.75, the top of the face at
y = -1 (y down, so up is negative). Horns, ears and halos rise above the face; nothing goes below the chin, so the
picture's bottom-centre is the chin, where the game anchors the face sprite (anchor (0.5, 0)).
"""

import math

import style
from pen import Pen, mix, rgba

WIDTH, HEIGHT = 1.7, 1.55  # picture size in face heights; the chin is at the bottom centre

OUT = (0x12, 0x0E, 0x14)


def C(c, a=255):
    return rgba(c, a)


def _oval(cx, cy, rx, ry, n=48, squeeze=0.0):
    """Face-like oval: narrower towards the chin by `squeeze`."""
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        x, y = math.cos(a), math.sin(a)
        k = 1 - squeeze * max(0.0, y) ** 1.5
        pts.append((cx + rx * x * k, cy + ry * y))
    return pts


FACE = _oval(0, -0.5, 0.43, 0.5, squeeze=0.32)


def _eye(p, cx, cy, w, h, slant, fill, o, pupil=None, side=1):
    pts = []
    for i in range(24):
        a = 2 * math.pi * i / 24
        x, y = math.cos(a) * w, math.sin(a) * h * (1.0 if math.sin(a) > 0 else 0.8)
        y += x * slant * side
        pts.append((cx + x, cy + y))
    p.poly(pts, fill, C(OUT), o)
    if pupil:
        p.circle((cx, cy + h * 0.05), h * 0.55, pupil)


def _brow(p, x0, y0, x1, y1, w, col):
    p.line([(x0, y0), ((x0 + x1) / 2, min(y0, y1) - 0.02), (x1, y1)], w, col)


def samurai_wraith(p, o):
    iron, iron_l = (0x3A, 0x40, 0x50), (0x5C, 0x66, 0x7C)
    for s in (-1, 1):  # gold crescent horns (kuwagata)
        p.poly([(s * 0.12, -0.92), (s * 0.34, -1.12), (s * 0.58, -1.48), (s * 0.5, -1.12), (s * 0.24, -0.86)],
               C(style.GOLD), C(OUT), o)
    p.poly([(-0.1, -0.9), (0, -1.18), (0.1, -0.9)], C(style.GOLD), C(OUT), o)
    p.poly(FACE, C(iron), C(OUT), o)
    p.poly([(-0.5, -0.78), (0.5, -0.78), (0.44, -1.0), (0, -1.08), (-0.44, -1.0)], C(iron_l), C(OUT), o)  # brim
    p.line([(-0.48, -0.8), (0.48, -0.8)], 0.03, C(style.GOLD), caps=False)
    for s in (-1, 1):
        p.poly([(s * 0.06, -0.66), (s * 0.34, -0.72), (s * 0.3, -0.56), (s * 0.1, -0.56)], C((0x9F, 0xF6, 0xFF)),
               C(OUT), o)
        p.circle((s * 0.2, -0.62), 0.035, C((255, 255, 255)))
    p.poly([(0, -0.62), (-0.06, -0.4), (0.06, -0.4)], C(iron_l), C(OUT), o * 0.8)
    p.poly([(-0.24, -0.28), (0.24, -0.28), (0.16, -0.1), (-0.16, -0.1)], C((0x1A, 0x1C, 0x24)), C(OUT), o)
    for i in range(5):
        x = -0.18 + i * 0.09
        p.poly([(x - 0.03, -0.28), (x + 0.03, -0.28), (x, -0.2)], C((0xEE, 0xEE, 0xE0)))
    for s in (-1, 1):  # pale wraith moustache
        p.poly([(s * 0.02, -0.34), (s * 0.28, -0.36), (s * 0.4, -0.24), (s * 0.24, -0.3)], C((0xD8, 0xE4, 0xEA)),
               C(OUT), o * 0.8)


def golden_oni(p, o):
    gold, gold_d = (0xE8, 0xB8, 0x3A), (0xB0, 0x80, 0x20)
    for s in (-1, 1):
        p.poly([(s * 0.16, -0.86), (s * 0.32, -1.1), (s * 0.5, -1.42), (s * 0.44, -1.08), (s * 0.34, -0.84)],
               C((0xF4, 0xEC, 0xD8)), C(OUT), o)
    p.poly(_oval(0, -0.5, 0.46, 0.5, squeeze=0.2), C(gold), C(OUT), o)
    p.poly(_oval(0, -0.36, 0.3, 0.28), C(mix(gold, gold_d, 0.35)))
    for s in (-1, 1):
        p.poly([(s * 0.04, -0.7), (s * 0.4, -0.84), (s * 0.38, -0.74), (s * 0.08, -0.62)], C((0x3A, 0x1A, 0x0E)),
               C(OUT), o * 0.6)
        _eye(p, s * 0.2, -0.58, 0.11, 0.06, 0.35, C((0xD8, 0x24, 0x1A)), o, pupil=C((0xFF, 0xE0, 0x8A)), side=s)
    p.poly([(0, -0.56), (-0.09, -0.36), (0.09, -0.36)], C(gold_d), C(OUT), o * 0.7)
    p.poly([(-0.3, -0.24), (0.3, -0.24), (0.2, -0.06), (-0.2, -0.06)], C((0x5A, 0x0E, 0x0E)), C(OUT), o)
    for s in (-1, 1):
        p.poly([(s * 0.22, -0.24), (s * 0.14, -0.24), (s * 0.18, -0.1)], C((255, 255, 245)), C(OUT), o * 0.5)
        p.poly([(s * 0.2, -0.06), (s * 0.12, -0.06), (s * 0.16, -0.18)], C((255, 255, 245)), C(OUT), o * 0.5)
    for pts in ([(0.2, -0.96), (0.26, -0.82), (0.22, -0.74)], [(-0.36, -0.4), (-0.3, -0.3), (-0.36, -0.18)]):
        p.line(pts, 0.018, C((0x6A, 0x2A, 0x8A)), caps=False)


def anbu(p, o):
    white, red = (0xF4, 0xF1, 0xEA), (0xC0, 0x39, 0x2B)
    for s in (-1, 1):
        p.poly([(s * 0.16, -0.9), (s * 0.44, -1.34), (s * 0.44, -0.8)], C(white), C(OUT), o)
        p.poly([(s * 0.24, -0.92), (s * 0.4, -1.18), (s * 0.4, -0.88)], C((0x2A, 0x24, 0x2E)))
    p.poly(_oval(0, -0.52, 0.44, 0.5, squeeze=0.55), C(white), C(OUT), o)
    for s in (-1, 1):
        _eye(p, s * 0.18, -0.58, 0.1, 0.05, 0.4, C((0x12, 0x10, 0x16)), o * 0.6, side=s)
        p.line([(s * 0.28, -0.46), (s * 0.36, -0.3)], 0.035, C(red))
        p.line([(s * 0.2, -0.44), (s * 0.26, -0.28)], 0.035, C(red))
    p.poly([(0, -0.96), (-0.07, -0.76), (0, -0.68), (0.07, -0.76)], C(red), C(OUT), o * 0.6)
    p.poly([(-0.08, -0.28), (0.08, -0.28), (0, -0.2)], C((0x12, 0x10, 0x16)))
    p.line([(0, -0.2), (0, -0.12)], 0.015, C((0x12, 0x10, 0x16)), caps=False)


def kabuki(p, o):
    white, red = (0xF7, 0xF3, 0xEE), (0xD0, 0x20, 0x20)
    p.poly(FACE, C(white), C(OUT), o)
    p.poly([(-0.43, -0.62), (-0.3, -0.98), (0, -1.02), (0.3, -0.98), (0.43, -0.62), (0.3, -0.84), (0, -0.9),
            (-0.3, -0.84)], C((0x16, 0x12, 0x18)))
    for s in (-1, 1):
        p.line([(s * 0.06, -0.6), (s * 0.2, -0.74), (s * 0.4, -0.92)], 0.05, C(red))  # kumadori streaks
        p.line([(s * 0.3, -0.5), (s * 0.4, -0.36), (s * 0.36, -0.2)], 0.04, C(red))
        p.poly([(s * 0.06, -0.72), (s * 0.3, -0.82), (s * 0.36, -0.76), (s * 0.1, -0.68)], C((0x12, 0x10, 0x16)))
        _eye(p, s * 0.18, -0.58, 0.1, 0.04, 0.5, C((255, 255, 255)), o * 0.7, pupil=C((0x12, 0x10, 0x16)), side=s)
    p.poly([(-0.14, -0.2), (0, -0.25), (0.14, -0.2), (0.1, -0.14), (0, -0.16), (-0.1, -0.14)], C(red), C(OUT),
           o * 0.6)
    for pts in ([(0.08, -1.0), (0.14, -0.86), (0.1, -0.78), (0.18, -0.66)], [(-0.32, -0.36), (-0.22, -0.3),
                                                                              (-0.24, -0.2)]):
        p.line(pts, 0.016, C((0x30, 0x24, 0x2A)), caps=False)  # the cracks that defile it


def noh(p, o):
    ivory = (0xF5, 0xEB, 0xD6)
    p.poly(_oval(0, -0.52, 0.38, 0.52, squeeze=0.35), C(ivory), C(OUT), o)
    p.poly([(-0.38, -0.6), (-0.3, -0.94), (0, -1.04), (0.3, -0.94), (0.38, -0.6), (0.26, -0.86), (0.04, -0.92),
            (0, -0.82), (-0.04, -0.92), (-0.26, -0.86)], C((0x14, 0x12, 0x16)))
    for s in (-1, 1):
        p.ellipse((s * 0.16, -0.8), 0.05, 0.028, C((0x2A, 0x22, 0x22)))
        _eye(p, s * 0.16, -0.56, 0.08, 0.022, 0.1, C((0x14, 0x12, 0x16)), o * 0.4, side=s)
        p.ellipse((s * 0.24, -0.36), 0.07, 0.04, C((0xF2, 0xB8, 0xB0)))
    p.line([(0, -0.54), (0, -0.38)], 0.014, C((0xC8, 0xB8, 0x9E)), caps=False)
    p.poly([(-0.08, -0.22), (0, -0.245), (0.08, -0.22), (0, -0.18)], C((0xB8, 0x22, 0x26)))


def kami(p, o):
    teal = (0x2E, 0x8E, 0x9E)
    for i in range(12):
        a = math.radians(i * 30 - 90)
        p.poly([(0.52 * math.cos(a - 0.12), -0.52 + 0.52 * math.sin(a - 0.12)),
                (0.74 * math.cos(a), -0.52 + 0.72 * math.sin(a)),
                (0.52 * math.cos(a + 0.12), -0.52 + 0.52 * math.sin(a + 0.12))], C(style.GOLD), C(OUT), o * 0.8)
    p.poly(_oval(0, -0.52, 0.6, 0.52), C(mix(style.GOLD, (255, 255, 255), 0.3)), C(OUT), o)
    p.poly(FACE, C(teal), C(OUT), o)
    for s in (-1, 1):
        p.line([(s * 0.06, -0.7), (s * 0.2, -0.76), (s * 0.34, -0.7)], 0.035, C(style.GOLD))
        p.line([(s * 0.08, -0.58), (s * 0.18, -0.54), (s * 0.3, -0.58)], 0.03, C((0x0E, 0x22, 0x2A)))
    p.ellipse((0, -0.84), 0.045, 0.07, C((0xFF, 0xF3, 0xD6)), C(OUT), o * 0.6)
    p.circle((0, -0.84), 0.025, C(style.CRIMSON))
    p.line([(0, -0.54), (0, -0.38)], 0.02, C(mix(teal, (0, 0, 0), 0.35)), caps=False)
    p.line([(-0.1, -0.24), (0, -0.21), (0.1, -0.24)], 0.025, C((0x0E, 0x22, 0x2A)), caps=True)


def kitsune(p, o):
    white, red, pink = (0xFB, 0xF8, 0xF2), (0xD3, 0x2F, 0x2F), (0xF2, 0xA7, 0xBE)
    for s in (-1, 1):
        p.poly([(s * 0.14, -0.88), (s * 0.42, -1.45), (s * 0.46, -0.76)], C(white), C(OUT), o)
        p.poly([(s * 0.22, -0.9), (s * 0.41, -1.3), (s * 0.42, -0.86)], C(pink))
    p.poly([(-0.44, -0.62), (-0.36, -0.94), (0, -1.02), (0.36, -0.94), (0.44, -0.62), (0.3, -0.34), (0.1, -0.06),
            (0, 0), (-0.1, -0.06), (-0.3, -0.34)], C(white), C(OUT), o)
    for s in (-1, 1):
        p.poly([(s * 0.06, -0.6), (s * 0.34, -0.72), (s * 0.26, -0.58)], C(red), C(OUT), o * 0.5)
        _eye(p, s * 0.2, -0.6, 0.09, 0.028, 0.6, C((0x12, 0x10, 0x16)), o * 0.4, side=s)
        p.line([(s * 0.3, -0.46), (s * 0.38, -0.4)], 0.02, C(red))
        p.line([(s * 0.28, -0.38), (s * 0.34, -0.3)], 0.02, C(red))
    p.poly([(0, -0.98), (-0.06, -0.86), (0, -0.74), (0.06, -0.86)], C(red))
    p.circle((0, -0.86), 0.025, C(style.GOLD))
    p.ellipse((0, -0.1), 0.05, 0.035, C((0x12, 0x10, 0x16)))
    p.line([(0, -0.07), (0, -0.02)], 0.012, C((0x12, 0x10, 0x16)), caps=False)


def monkey_king(p, o):
    fur, fur_d, skin = (0xC8, 0x82, 0x2E), (0x8A, 0x52, 0x1A), (0xF3, 0xC9, 0x9A)
    p.poly(_oval(0, -0.52, 0.5, 0.52, squeeze=0.25), C(fur), C(OUT), o)
    for s in (-1, 1):
        p.poly([(s * 0.46, -0.7), (s * 0.6, -0.62), (s * 0.5, -0.52)], C(fur_d), C(OUT), o * 0.8)
    heart = [(0, -0.66), (0.12, -0.78), (0.3, -0.74), (0.34, -0.54), (0.24, -0.3), (0.1, -0.06), (0, -0.02),
             (-0.1, -0.06), (-0.24, -0.3), (-0.34, -0.54), (-0.3, -0.74), (-0.12, -0.78)]
    p.poly(heart, C(skin), C(OUT), o * 0.8)
    p.poly([(-0.46, -0.8), (0.46, -0.8), (0.44, -0.9), (-0.44, -0.9)], C(style.GOLD), C(OUT), o)  # circlet
    p.circle((0, -0.85), 0.06, C(style.CRIMSON), C(OUT), o * 0.6)
    for s in (-1, 1):
        p.poly([(s * 0.06, -0.72), (s * 0.2, -0.86), (s * 0.34, -0.78), (s * 0.3, -0.7)], C((0xE8, 0x4A, 0x22)),
               C(OUT), o * 0.6)  # flame brows
        p.circle((s * 0.17, -0.58), 0.065, C(style.GOLD), C(OUT), o * 0.7)
        p.circle((s * 0.17, -0.58), 0.03, C((0x12, 0x10, 0x16)))
    p.ellipse((0, -0.36), 0.1, 0.05, C(mix(skin, fur_d, 0.4)))
    p.circle((-0.04, -0.37), 0.015, C((0x12, 0x10, 0x16)))
    p.circle((0.04, -0.37), 0.015, C((0x12, 0x10, 0x16)))
    p.line([(-0.12, -0.2), (0, -0.16), (0.12, -0.2)], 0.022, C((0x5A, 0x22, 0x16)))


def dajiwo(p, o):
    dark, violet, silver = (0x2A, 0x18, 0x3A), (0x6C, 0x3A, 0x9A), (0xC8, 0xCC, 0xDA)
    pts = []
    for i, (x, y) in enumerate(FACE):
        if -0.7 < y < -0.2 and i % 6 == 0:
            pts.append((x * 1.22, y))  # spiked cheek edges
        pts.append((x, y))
    p.poly(pts, C(dark), C(OUT), o)
    p.poly(_oval(0, -0.5, 0.3, 0.36), C(mix(dark, violet, 0.35)))
    # crescent moon on the brow
    moon = [(0.12 * math.cos(math.radians(a)), -0.86 + 0.12 * math.sin(math.radians(a))) for a in range(-200, 21, 20)]
    moon += [(0.08 * math.cos(math.radians(a)) + 0.03, -0.88 + 0.08 * math.sin(math.radians(a))) for a in
             range(20, -201, -20)]
    p.poly(moon, C(silver), C(OUT), o * 0.6)
    for s in (-1, 1):
        _eye(p, s * 0.19, -0.58, 0.11, 0.045, 0.45, C((0xFF, 0x3E, 0xC8)), o * 0.7, pupil=C((0xFF, 0xD0, 0xF4)),
             side=s)
        p.line([(s * 0.08, -0.46), (s * 0.22, -0.3), (s * 0.2, -0.14)], 0.02, C(silver))
    p.poly([(-0.16, -0.2), (0.16, -0.2), (0, -0.1)], C((0x12, 0x08, 0x18)), C(silver), o * 0.5)


def bare_face(p, o, female):
    skin = (0xF1, 0xC9, 0xA5) if female else (0xDC, 0xA6, 0x7C)
    shade = mix(skin, (0x8A, 0x4A, 0x2A), 0.3)
    hair = (0x16, 0x14, 0x1E)
    p.poly(_oval(0, -0.5, 0.41, 0.5, squeeze=0.4 if female else 0.25), C(skin), C(OUT), o)
    if female:
        p.poly([(-0.42, -0.56), (-0.34, -0.9), (0, -1.02), (0.34, -0.9), (0.42, -0.56), (0.3, -0.76), (0.12, -0.78),
                (0.0, -0.86), (-0.18, -0.76), (-0.32, -0.74)], C(hair))
    else:
        p.poly([(-0.42, -0.66), (-0.3, -0.96), (0, -1.02), (0.3, -0.96), (0.42, -0.66), (0.3, -0.86), (0, -0.9),
                (-0.3, -0.86)], C(hair))
    for s in (-1, 1):
        if female:
            _brow(p, s * 0.08, -0.7, s * 0.3, -0.7, 0.025, C(hair))
            _eye(p, s * 0.18, -0.56, 0.09, 0.055, 0.12, C((255, 255, 255)), o * 0.7, pupil=C((0x3A, 0x26, 0x1A)),
                 side=s)
            p.line([(s * 0.26, -0.6), (s * 0.32, -0.64)], 0.02, C(hair))
            p.ellipse((s * 0.26, -0.36), 0.07, 0.04, C((0xF0, 0x98, 0x98)))
        else:
            p.poly([(s * 0.06, -0.68), (s * 0.32, -0.74), (s * 0.32, -0.68), (s * 0.08, -0.62)], C(hair))
            _eye(p, s * 0.18, -0.56, 0.085, 0.045, 0.2, C((255, 255, 255)), o * 0.7, pupil=C((0x2A, 0x1C, 0x12)),
                 side=s)
    p.line([(0.0, -0.52), (0.04, -0.38), (-0.02, -0.36)], 0.02, C(shade), caps=False)
    if female:
        p.poly([(-0.1, -0.22), (0, -0.245), (0.1, -0.22), (0, -0.17)], C((0xC8, 0x44, 0x5A)))
    else:
        p.line([(-0.1, -0.21), (0.1, -0.21)], 0.022, C(mix(shade, (0, 0, 0), 0.3)))
        p.line([(-0.22, -0.12), (-0.1, -0.05), (0.1, -0.05), (0.22, -0.12)], 0.012, C(shade), caps=False)


MASKS = {
    1: samurai_wraith,
    2: golden_oni,
    3: anbu,
    4: kabuki,
    5: noh,
    6: kami,
    7: kitsune,
    8: monkey_king,
    9: dajiwo,
    10: lambda p, o: bare_face(p, o, True),
    11: lambda p, o: bare_face(p, o, False),
}


def draw_mask(number, face_height, scale):
    """Picture of mask/face `number`, the face `face_height` design pixels tall, chin at the bottom centre."""
    w, h = WIDTH * face_height, HEIGHT * face_height
    ss = 3 if face_height * scale > 120 else 6
    p = Pen(w, h, scale, ss=ss)
    p.place((w / 2, h), 0, face_height)
    o = max(1.4, face_height * 0.018) / face_height
    MASKS[number](p, o)
    return p.result()
