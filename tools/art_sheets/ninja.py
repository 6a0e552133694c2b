"""The ninja's poses and body drawing, for the male ("Ninja_1") and female ("Ninja_2") looks.

Every body frame and every in-hand weapon frame is drawn on the same square canvas of CANVAS design pixels, so
the game's placement of the weapon sprite (centres of body and weapon coincide) puts the weapon in the hand.
The figure faces LEFT (the game mirrors it when it turns right). The head stays at the canvas's horizontal
centre in every pose: the face sprite is a child of the body that is not mirrored with it, and during a strike
it keeps the position measured on frame 00, so the head must not move within a pose (the rest loop lets it
rise by the same 0.001 x window height that the game's own face bob adds).
"""

import math

from pen import Pen, ik, mix, reach, rgba

CANVAS = 360          # side of every body / weapon frame, design pixels (768-high size); 300 on the phones
FACE_DROP = 18        # chin below the head centre: the face sprite's bottom-centre sits there

OUT = (0x0B, 0x0D, 0x16)
SUIT = (0x2B, 0x34, 0x4F)
SUIT_FAR = (0x1D, 0x23, 0x36)
SUIT_LIGHT = (0x45, 0x52, 0x76)
WRAP = (0x55, 0x5E, 0x78)
GLOVE = (0x31, 0x34, 0x3F)
SOLE = (0x14, 0x15, 0x1C)

LOOKS = {
    "Ninja_1": {"sash": (0xC0, 0x39, 0x2B), "sash_dark": (0x86, 0x22, 0x19), "female": False},
    "Ninja_2": {"sash": (0x2E, 0x9E, 0x5B), "sash_dark": (0x1D, 0x6A, 0x3C), "female": True},
}

UPPER_ARM, FORE_ARM = 33.0, 31.0
THIGH, SHIN = 44.0, 43.0

REST_FRAMES = 11
STRIKE_FRAMES = 5


def _add(p, q):
    return (p[0] + q[0], p[1] + q[1])


def rest_pose(i):
    """Frame i (0..10) of the breathing loop: chest and shoulders rise and fall once per loop."""
    b = (1 - math.cos(2 * math.pi * i / REST_FRAMES)) / 2
    sway = math.sin(2 * math.pi * i / REST_FRAMES)
    sc = (181, 148 - 2.4 * b)
    return {
        "head": (180, 118 - 0.77 * b),
        "shoulders": sc,
        "near_shoulder": (159 - 0.5 * b, 152 - 2.4 * b),
        "far_shoulder": (202 + 0.5 * b, 149 - 2.2 * b),
        "pelvis": (182, 222),
        "near_hip": (171, 224),
        "far_hip": (194, 222),
        "near_foot": (146, 298),
        "far_foot": (216, 298),
        "near_hand": (138, 213 - 1.4 * b),
        "far_hand": (216, 203 - 1.2 * b),
        "near_elbow_bend": -1, "far_elbow_bend": 1,
        "weapon_angle": 152 - 2.5 * b,
        "sway": sway,
        "lean": 0.0,
    }


STRIKE = {
    "shoulders": [(184, 154), (182, 155), (172, 158), (168, 162), (172, 160)],
    "pelvis": [(190, 226), (188, 228), (186, 230), (186, 232), (186, 230)],
    "near_hand": [(150, 102), (150, 94), (124, 136), (117, 183), (133, 206)],
    "far_hand": [(128, 150), (132, 156), (206, 160), (222, 152), (214, 168)],
    "weapon_angle": [-62, -8, -170, 140, 118],
    "near_elbow_bend": [-1, -1, -1, -1, -1],
    "lean": [4, 0, -6, -9, -6],
}


def strike_pose(i):
    """Frame i (0..4) of the south-west strike: wind-up high behind, slash down to the lower left, follow-through."""
    sc = STRIKE["shoulders"][i]
    pv = STRIKE["pelvis"][i]
    return {
        "head": (180, 126),
        "shoulders": sc,
        "near_shoulder": _add(sc, (-20, 3)),
        "far_shoulder": _add(sc, (19, -1)),
        "pelvis": pv,
        "near_hip": _add(pv, (-11, 1)),
        "far_hip": _add(pv, (11, -1)),
        "near_foot": (124, 298),
        "far_foot": (240, 298),
        "near_hand": STRIKE["near_hand"][i],
        "far_hand": STRIKE["far_hand"][i],
        "near_elbow_bend": STRIKE["near_elbow_bend"][i], "far_elbow_bend": 1,
        "weapon_angle": STRIKE["weapon_angle"][i],
        "sway": [0.8, 1.0, 0.2, -0.6, -0.3][i],
        "lean": STRIKE["lean"][i],
    }


def air_pose():
    """The in-air frame: knees tucked, weapon arm forward, free arm out behind."""
    return {
        "head": (180, 112),
        "shoulders": (182, 143),
        "near_shoulder": (162, 146),
        "far_shoulder": (201, 142),
        "pelvis": (187, 208),
        "near_hip": (176, 210),
        "far_hip": (198, 208),
        "near_foot": (150, 262),
        "far_foot": (226, 272),
        "near_hand": (128, 150),
        "far_hand": (238, 132),
        "near_elbow_bend": 1, "far_elbow_bend": -1,
        "weapon_angle": -150,
        "sway": 1.0,
        "lean": -3.0,
    }


def face_point(pose):
    """Bottom-centre of the face sprite, canvas pixels, y down."""
    h = pose["head"]
    return (h[0], h[1] + FACE_DROP)


def weapon_grip(pose):
    return pose["near_hand"], pose["weapon_angle"]


def _tails(pen, root, direction, sway, col, col_dark, length, width):
    """Two cloth tails fluttering from root roughly along direction (degrees)."""
    for k, (off, ln, wd) in enumerate(((-8, 1.0, 1.0), (10, 0.8, 0.85))):
        a = math.radians(direction + off + sway * 6)
        pts = [root]
        seg = length * ln / 3
        for j in range(1, 4):
            wave = math.sin(j * 1.3 + sway * 1.2 + k) * 0.22
            aa = a + wave
            p = pts[-1]
            pts.append((p[0] + seg * math.cos(aa), p[1] + seg * math.sin(aa)))
        for j in range(3):
            r1 = width * wd * (1 - j * 0.22)
            r2 = width * wd * (1 - (j + 1) * 0.22)
            pen.limb(pts[j], pts[j + 1], r1, max(1.2, r2), col_dark if k else col, OUT, 1.6)


def _foot(pen, ankle, fill, toward=-1):
    """Split-toe tabi boot pointing left (toward = -1)."""
    x, y = ankle
    pts = [(x + 7, y - 8), (x + 8, y + 3), (x + 6, y + 7), (x - 17, y + 7),
           (x - 19, y + 3), (x - 14, y - 2), (x - 5, y - 6)]
    pen.poly(pts, fill, OUT, 1.8)
    pen.line([(x - 10, y + 1), (x - 10, y + 6)], 1.0, SOLE)
    pen.line([(x - 18, y + 6.5), (x + 7, y + 6.5)], 1.6, SOLE)


def _leg(pen, hip, foot, fill, wrap, female):
    foot = reach(hip, foot, THIGH, SHIN)
    knee = ik(hip, foot, THIGH, SHIN, 1)
    r = 0.92 if female else 1.0
    pen.limb(hip, knee, 13.5 * r, 11.0 * r, fill, OUT, 2.0)
    pen.limb(knee, foot, 10.0 * r, 6.5 * r, fill, OUT, 2.0)
    # shin wraps
    for t in (0.45, 0.62, 0.79):
        p = (knee[0] + (foot[0] - knee[0]) * t, knee[1] + (foot[1] - knee[1]) * t)
        dx, dy = foot[0] - knee[0], foot[1] - knee[1]
        L = math.hypot(dx, dy) or 1
        nx, ny = -dy / L, dx / L
        w = (10.0 - (10.0 - 6.5) * t) * r
        pen.line([(p[0] + nx * w, p[1] + ny * w), (p[0] - nx * w, p[1] - ny * w)], 1.3, wrap)
    _foot(pen, foot, fill)


def _arm(pen, shoulder, hand, bend, fill, wrap, glove):
    hand = reach(shoulder, hand, UPPER_ARM, FORE_ARM)
    elbow = ik(shoulder, hand, UPPER_ARM, FORE_ARM, bend)
    pen.limb(shoulder, elbow, 9.5, 8.0, fill, OUT, 2.0)
    pen.limb(elbow, hand, 8.0, 6.0, fill, OUT, 2.0)
    for t in (0.55, 0.72):
        p = (elbow[0] + (hand[0] - elbow[0]) * t, elbow[1] + (hand[1] - elbow[1]) * t)
        dx, dy = hand[0] - elbow[0], hand[1] - elbow[1]
        L = math.hypot(dx, dy) or 1
        nx, ny = -dy / L, dx / L
        pen.line([(p[0] + nx * 6.6, p[1] + ny * 6.6), (p[0] - nx * 6.6, p[1] - ny * 6.6)], 1.4, wrap)
    pen.circle(hand, 7.2, glove, OUT, 2.0)
    pen.circle((hand[0] - 1.8, hand[1] - 2.2), 2.6, rgba(mix(glove, (255, 255, 255), 0.18)))
    # knuckle crease across the front of the fist, square to the forearm
    dx, dy = hand[0] - elbow[0], hand[1] - elbow[1]
    L = math.hypot(dx, dy) or 1
    ux, uy = dx / L, dy / L
    c = (hand[0] + ux * 2.6, hand[1] + uy * 2.6)
    pen.line([(c[0] - uy * 4.6 - ux * 1.2, c[1] + ux * 4.6 - uy * 1.2), c,
              (c[0] + uy * 4.6 - ux * 1.2, c[1] - ux * 4.6 - uy * 1.2)], 1.1, rgba(OUT), caps=False)


def draw_body(pose, look, scale):
    """One body frame (RGBA, CANVAS x scale square)."""
    st = LOOKS[look]
    female = st["female"]
    pen = Pen(CANVAS, CANVAS, scale)
    sash, sash_dark = rgba(st["sash"]), rgba(st["sash_dark"])
    suit, far, light = rgba(SUIT), rgba(SUIT_FAR), rgba(SUIT_LIGHT)
    wrap, glove = rgba(WRAP), rgba(GLOVE)
    out = rgba(OUT)
    head = pose["head"]
    sway = pose["sway"]
    shrink = 3.0 if female else 0.0
    ns = _add(pose["near_shoulder"], (shrink, 0))
    fs = _add(pose["far_shoulder"], (-shrink, 0))

    # Far side first: arm, leg, cloth tails behind the body.
    far_wrap = rgba(mix(WRAP, SUIT_FAR, 0.5))
    _arm(pen, fs, pose["far_hand"], pose["far_elbow_bend"], far, far_wrap, rgba(mix(GLOVE, OUT, 0.3)))
    _leg(pen, pose["far_hip"], pose["far_foot"], far, far_wrap, female)
    pv = pose["pelvis"]
    knot = (pv[0] + 15, pv[1] - 13)
    _tails(pen, knot, 35 - pose["lean"] * 2, sway, sash, sash_dark, 40, 4.2)
    band_knot = (head[0] + 20, head[1] - 7)
    _tails(pen, band_knot, 15 - pose["lean"], sway, sash, sash_dark, 34, 3.4)
    if female:
        # Ponytail from the crown, swinging behind the head.
        root = (head[0] + 14, head[1] - 15)
        pts = [root]
        for j, (ln, ang) in enumerate(((13, -35), (15, 5), (16, 42), (15, 72), (12, 95))):
            a = math.radians(ang - pose["lean"] * 2 + sway * 8 * (j + 1) / 5)
            p = pts[-1]
            pts.append((p[0] + ln * math.cos(a), p[1] + ln * math.sin(a)))
        radii = [5.0, 6.8, 6.2, 4.8, 3.0, 1.0]
        hair = rgba((0x1E, 0x17, 0x26))
        for j in range(5):
            pen.limb(pts[j], pts[j + 1], radii[j], radii[j + 1], hair, out, 1.8)
        for j in range(1, 4):
            pen.line([pts[j], pts[j + 1]], 1.0, rgba((0x55, 0x48, 0x6A)), caps=False)
        pen.circle(root, 5.0, sash, out, 1.8)

    # Near leg, then the torso over the hips.
    _leg(pen, pose["near_hip"], pose["near_foot"], suit, wrap, female)
    waist_w = 12 if female else 14
    hip_w = 15
    wy = pv[1] - 16
    lean = pose["lean"]
    sc = pose["shoulders"]
    torso = [
        (ns[0] - 10, ns[1] - 1), (ns[0] + 2, ns[1] - 8), (fs[0] - 2, fs[1] - 8), (fs[0] + 10, fs[1] - 1),
        (fs[0] + 8, fs[1] + 14), (pv[0] + waist_w, wy), (pv[0] + hip_w, pv[1] + 2),
        (pv[0] - hip_w, pv[1] + 3), (pv[0] - waist_w - 1, wy), (ns[0] - 7 + lean * 0.2, ns[1] + 16),
    ]
    pen.poly(torso, suit, out, 2.0)
    # Light comes from the upper left: shade the far flank, catch a rim of light on the near one.
    pen.poly([(fs[0] - 2, fs[1] - 6), (fs[0] + 9, fs[1] - 1), (fs[0] + 7, fs[1] + 14), (pv[0] + waist_w - 1, wy),
              (pv[0] + 3, wy), (sc[0] + 6, sc[1] + 16)], rgba(SUIT_FAR, 170))
    pen.line([(ns[0] - 5, ns[1] + 3), (ns[0] - 4 + lean * 0.1, ns[1] + 20), (pv[0] - waist_w + 2, wy - 8)], 2.6,
             rgba(SUIT_LIGHT, 150), caps=False)
    # Lapels of the jacket: crossing from the shoulders into the sash.
    lapel = rgba(mix(st["sash"], SUIT, 0.35)) if female else light
    pen.line([(ns[0] + 6, ns[1] - 5), (sc[0] + 3, sc[1] + 20), (pv[0] + 5, wy + 1)], 2.2, lapel, caps=False)
    pen.line([(fs[0] - 6, fs[1] - 5), (sc[0] - 1, sc[1] + 14)], 2.0, lapel, caps=False)
    if female:
        pen.line([(sc[0] - 8, sc[1] + 18), (sc[0] + 8, sc[1] + 18)], 1.2, rgba(mix(SUIT_LIGHT, SUIT, 0.5)), caps=False)
    # Sash round the waist, with the knot at the back.
    sash_pts = [(pv[0] - waist_w - 2, wy - 6), (pv[0] + waist_w + 2, wy - 7), (pv[0] + waist_w + 3, wy + 5),
                (pv[0] - waist_w - 3, wy + 6)]
    pen.poly(sash_pts, sash, out, 1.8)
    pen.line([(pv[0] - waist_w, wy - 1.5), (pv[0] + waist_w, wy - 2.5)], 1.0,
             rgba(mix(st["sash"], (255, 255, 255), 0.3)), caps=False)
    pen.circle(knot, 5.0, sash, out, 1.8)

    # Neck and hood.
    pen.limb((head[0], head[1] + 10), (sc[0], sc[1] - 2), 9.0, 10.0, suit, out, 1.6)
    pen.circle(head, 23.0, suit, out, 2.2)
    pen.poly([(head[0] - 18, head[1] - 10), (head[0] + 22, head[1] - 9), (head[0] + 23, head[1] - 2),
              (head[0] - 21, head[1] - 3)], sash, out, 1.4)
    pen.circle(band_knot, 4.0, sash, out, 1.6)
    pen.line([(head[0] - 12, head[1] - 19), (head[0] + 2, head[1] - 22)], 2.2, light)
    # Face opening (the face sprite covers it; a darker hollow shows around narrow masks).
    pen.ellipse((head[0], head[1] + 1), 16.5, 17.5, rgba((0x12, 0x15, 0x20)))

    # Near arm last: it holds the weapon in front of the body.
    _arm(pen, ns, pose["near_hand"], pose["near_elbow_bend"], suit, wrap, glove)
    return pen.result()
