#!/usr/bin/python3
"""Assembles the ninja from written sheets the way play places it (body, weapon centred on it, face at the
frame point) and writes one strip per look and weapon, for looking at the art.

    preview.py --assets <assets dir> --out <dir> [--profile iPad] [--weapon 1] [--mask 3]
"""

import argparse
import os
import plistlib
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "common"))

from PIL import Image, ImageDraw, ImageOps  # noqa: E402

import layout  # noqa: E402
import sheets  # noqa: E402


def frame(assets, profile, sheet, name):
    p = layout.lookup(assets, profile, sheet + ".plist")
    return sheets.read_frame(os.path.dirname(p), sheet, name)


def assemble(assets, profile, look, weapon, mask, body_name, weapon_name, point_key, mirrored=False):
    gender = "Male" if look == "Ninja_1" else "Female"
    prefix = "weapon%s_" % gender
    body = frame(assets, profile, look + "_Anim", body_name)
    used = 11 if weapon == 12 else weapon
    wpn = frame(assets, profile, "Weapon%s_%d" % (gender, weapon), weapon_name % (prefix, used))
    face = frame(assets, profile, "Face", "face_%d.png" % mask)
    with open(layout.lookup(assets, profile, "FramePoints.plist"), "rb") as f:
        fx, fy = [float(v) for v in plistlib.load(f)[look][point_key]]
    if mirrored:
        body, wpn = ImageOps.mirror(body), ImageOps.mirror(wpn)
    W, H = body.size
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    wx, wy = (W - wpn.size[0]) // 2, (H - wpn.size[1]) // 2
    if weapon != 2:
        img.alpha_composite(wpn, (wx, wy))
    img.alpha_composite(body)
    if weapon == 2:
        img.alpha_composite(wpn, (wx, wy))
    x = int(round(fx * W - face.size[0] / 2))
    y = int(round(H - fy * H - face.size[1]))
    img.alpha_composite(face, (x, y))
    return img


def strip(assets, profile, look, weapon, mask):
    shots = [("%s_R_%02d.png" % (look, i), "Rest/%%s%%d_R_%02d.png" % i, "Rest") for i in (0, 3, 5, 8)]
    shots += [("%s_SW_%02d.png" % (look, i), "SouthWest/%%s%%d_SW_%02d.png" % i, "Anim_1") for i in range(5)]
    shots += [("inAirPos.png", "Rest/%s%d_InAirPos.png", "inAirPos")]
    imgs = [assemble(assets, profile, look, weapon, mask, *s) for s in shots]
    imgs.append(assemble(assets, profile, look, weapon, mask, *shots[6], mirrored=True))
    W, H = imgs[0].size
    out = Image.new("RGBA", (W * len(imgs), H), (120, 150, 170, 255))
    d = ImageDraw.Draw(out)
    for i, im in enumerate(imgs):
        out.alpha_composite(im, (i * W, 0))
        d.line([(i * W, 0), (i * W, H)], fill=(90, 110, 130, 255))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--profile", default="iPad")
    ap.add_argument("--weapon", type=int, action="append")
    ap.add_argument("--mask", type=int, default=3)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    for look in ("Ninja_1", "Ninja_2"):
        for w in a.weapon or [1]:
            strip(a.assets, a.profile, look, w, a.mask).save(
                os.path.join(a.out, "%s_%s_w%d_m%d.png" % (a.profile, look, w, a.mask)))


if __name__ == "__main__":
    main()
