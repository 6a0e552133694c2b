#!/usr/bin/python3
"""Draws the ninja, weapon, mask and armory sprite sheets, the answer plates, "FramePoints.plist" and the
"gamePhysics.plist" of every resource profile into an assets directory.

    generate.py --out <assets dir>

Prints nothing on success; on a problem prints "file: reason" and exits with status 1.
Pictures are drawn once for the iPad size (768 high) and once for the two phone profiles (640 high, which share
the "iPhone5/..." directories); the physics file is written once per profile.
"""

import argparse
import os
import plistlib
import sys
from concurrent.futures import ProcessPoolExecutor

# Frames are stored upright: the game draws these frames every frame, and an upright frame is a plain
# copy for the software renderer, where a turned one is drawn as triangles, many times slower.
ROTATE_FRAMES = False

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "common"))

import layout  # noqa: E402
import sheets  # noqa: E402
import style  # noqa: E402

SIZES = {
    # size key: (scale, directories by role)
    "iPad": (1.0, {
        "ninja": "iPad/Ninja", "face": "iPad/Ninja/Face", "in_hand": "iPad/WeaponInHand",
        "weapon": "iPad/Weapon", "armory": "iPad/Armory", "plates": "iPad",
    }),
    "phone": (layout.art_scale("iPhone5"), {
        "ninja": layout.PHONE_NINJA_DIR, "face": layout.PHONE_NINJA_DIR + "/Face",
        "in_hand": layout.PHONE_SHARED_DIR + "/WeaponInHand", "weapon": layout.PHONE_SHARED_DIR + "/Weapon",
        "armory": layout.PHONE_SHARED_DIR + "/Armory", "plates": layout.PHONE_SHARED_DIR,
    }),
}
PROFILE_SIZE = {"iPad": "iPad", "iPhone5": "phone", "iPhoneHD": "phone"}
FRAME_POINTS_DIR = "Common"

LOOKS = {"Ninja_1": "weaponMale_", "Ninja_2": "weaponFemale_"}
WEAPON_SHEET = {"Ninja_1": "WeaponMale_%d", "Ninja_2": "WeaponFemale_%d"}
MASK_SHEETS = {"Masks": [1, 2, 3, 4], "Masks2": [5, 6, 7, 8], "Masks3": [9, 10, 11]}

# Picture sizes in design pixels (768-high screen).
FACE_HEIGHT = 40          # face on the ninja's head ("face_%d.png")
MASK_FACE_HEIGHT = 215    # armory stand and list ("mask_%d.png", shown at scale 1 and 0.35)
ITEM_LONGEST = 300        # armory in-hand weapon pictures ("%d.png", scale 1 on the stand, 0.75 in the list)
THROW_ITEM_LONGEST = 210  # armory throw weapons ("throw_%d.png")
THROW_FLY_LONGEST = 100   # HUD buttons (88 x 96, at scale 0.7) and flight (scale 1.2): "weaponThorw_%d.png"
FORCEP_LONGEST = 118      # "10.png": the forceps, used by the HUD (0.7: 83 px), the flight and the armory alike

# The armory's in-hand pictures: image number -> in-hand weapon drawn (image 12 is the knife, weapon 20).
ITEM_IMAGES = {1: 1, 2: 2, 3: 3, 4: 4, 5: 5, 6: 6, 7: 7, 8: 8, 9: 9, 11: 11, 12: 20}


def rest_names(look):
    return ["%s_R_%02d.png" % (look, i) for i in range(11)]


def strike_names(look):
    return ["%s_SW_%02d.png" % (look, i) for i in range(5)]


def weapon_frame_names(prefix, number):
    rest = ["Rest/%s%d_R_%02d.png" % (prefix, number, i) for i in range(11)]
    sw = ["SouthWest/%s%d_SW_%02d.png" % (prefix, number, i) for i in range(5)]
    return rest, sw, "Rest/%s%d_InAirPos.png" % (prefix, number)


# ------------------------------------------------------------------ tasks (run in worker processes)

def task_ninja(out, size, look):
    import ninja
    scale, dirs = SIZES[size]
    frames = []
    for i, name in enumerate(rest_names(look)):
        frames.append((name, ninja.draw_body(ninja.rest_pose(i), look, scale)))
    for i, name in enumerate(strike_names(look)):
        frames.append((name, ninja.draw_body(ninja.strike_pose(i), look, scale)))
    frames.append(("inAirPos.png", ninja.draw_body(ninja.air_pose(), look, scale)))
    import weapons
    for name, img in frames:
        if weapons.touches_edge(img):
            raise style.ArtError("ninja.py", f"{name} leaves the body canvas")
    sheets.write_sheet(os.path.join(out, dirs["ninja"]), look + "_Anim", frames, allow_rotate=ROTATE_FRAMES)


def _swing_trail(number, i):
    """(tip, inner edge) positions from the previous strike frame to this one: the swoosh of frames 02 and 03."""
    import math
    import ninja
    import weapons
    if i not in (2, 3):
        return None
    a, b = ninja.strike_pose(i - 1), ninja.strike_pose(i)
    L = weapons.TIP[number]
    pts = []
    a0, a1 = a["weapon_angle"], b["weapon_angle"]
    if a1 - a0 > 180:
        a1 -= 360
    if a0 - a1 > 180:
        a1 += 360
    for k in range(13):
        t = k / 12
        hx = a["near_hand"][0] + (b["near_hand"][0] - a["near_hand"][0]) * t
        hy = a["near_hand"][1] + (b["near_hand"][1] - a["near_hand"][1]) * t
        ang = math.radians(a0 + (a1 - a0) * t)
        inner = L * (1.0 - 0.45 * t)  # the crescent thickens towards the blade's present place
        pts.append(((hx + L * math.cos(ang), hy + L * math.sin(ang)),
                    (hx + inner * math.cos(ang), hy + inner * math.sin(ang))))
    return pts


def task_weapon(out, size, number):
    import ninja
    import weapons
    scale, dirs = SIZES[size]
    drawn = 11 if number == 12 else number  # the game rewrites 12 to 11 before it builds the weapon sprite
    rest = [weapons.in_hand_frame(drawn, ninja.rest_pose(i), scale, ninja.CANVAS) for i in range(11)]
    sw = [weapons.in_hand_frame(drawn, ninja.strike_pose(i), scale, ninja.CANVAS, _swing_trail(drawn, i))
          for i in range(5)]
    air = weapons.in_hand_frame(drawn, ninja.air_pose(), scale, ninja.CANVAS)
    for k, img in enumerate(rest + sw + [air]):
        if weapons.touches_edge(img):
            raise style.ArtError("weapons.py", f"in-hand weapon {drawn} leaves the body canvas in frame {k}")
    for look, prefix in LOOKS.items():
        rn, sn, an = weapon_frame_names(prefix, drawn)
        frames = list(zip(rn, rest)) + list(zip(sn, sw)) + [(an, air)]
        sheets.write_sheet(os.path.join(out, dirs["in_hand"]), WEAPON_SHEET[look] % number, frames, allow_rotate=ROTATE_FRAMES)


def task_faces(out, size):
    import masks
    scale, dirs = SIZES[size]
    frames = [("face_%d.png" % n, masks.draw_mask(n, FACE_HEIGHT, scale)) for n in range(1, 12)]
    sheets.write_sheet(os.path.join(out, dirs["face"]), "Face", frames, allow_rotate=ROTATE_FRAMES)


def task_masks(out, size, sheet):
    import masks
    scale, dirs = SIZES[size]
    frames = [("mask_%d.png" % n, masks.draw_mask(n, MASK_FACE_HEIGHT, scale)) for n in MASK_SHEETS[sheet]]
    sheets.write_sheet(os.path.join(out, dirs["armory"]), sheet, frames, allow_rotate=ROTATE_FRAMES)


def _throw_fly(scale):
    import weapons
    frames = [("weaponThorw_%d.png" % k, weapons.item_picture(weapons.THROW[k], 0, THROW_FLY_LONGEST, scale))
              for k in (1, 2, 3)]
    frames.append(("10.png", weapons.item_picture(weapons.THROW[4], 0, FORCEP_LONGEST, scale)))
    return frames


def task_in_hand_items(out, size):
    import weapons
    scale, dirs = SIZES[size]
    frames = []
    for image, number in ITEM_IMAGES.items():
        angle = -90 if number == 7 else -32  # the kama stands upright (the stand anchors it near its foot)
        frames.append(("%d.png" % image, weapons.item_picture(weapons.IN_HAND[number], angle, ITEM_LONGEST, scale)))
    frames += [f for f in _throw_fly(scale) if f[0] == "10.png"]
    sheets.write_sheet(os.path.join(out, dirs["in_hand"]), "WeaponInHand", frames, allow_rotate=ROTATE_FRAMES)


def task_throw(out, size):
    import weapons
    scale, dirs = SIZES[size]
    fly = _throw_fly(scale)
    frames = [f for f in fly if f[0] != "10.png"]
    frames += [("throw_%d.png" % k, weapons.item_picture(weapons.THROW[k], -20 if k != 3 else 0,
                                                          THROW_ITEM_LONGEST, scale)) for k in (1, 2, 3)]
    sheets.write_sheet(os.path.join(out, dirs["weapon"]), "WeaponThrow", frames, allow_rotate=ROTATE_FRAMES)
    # "Weapon", loaded with the play scene: the four pictures of weapons in flight.
    sheets.write_sheet(os.path.join(out, dirs["weapon"]), "Weapon", fly, allow_rotate=ROTATE_FRAMES)


def task_plates(out, size):
    """The three plate pictures; plates.py explains their square shape and checks the column arithmetic."""
    import plates
    scale, dirs = SIZES[size]
    profile = "iPad" if size == "iPad" else "iPhone5"
    d = os.path.join(out, dirs["plates"])
    os.makedirs(d, exist_ok=True)
    for name in plates.KINDS:
        plates.draw_plate(name, profile).save(os.path.join(d, name))


def run_task(args):
    fn = globals()[args[0]]
    try:
        fn(*args[1:])
        return None
    except (sheets.SheetError, style.ArtError) as e:
        return str(e)
    except Exception as e:  # a fault in a drawing: name the source file and line, keep the build's one-line form
        import traceback
        last = traceback.extract_tb(e.__traceback__)[-1]
        return f"{os.path.basename(last.filename)}:{last.lineno}: {args[0]}{tuple(args[2:])}: {type(e).__name__}: {e}"


# ------------------------------------------------------------------ data files

def write_frame_points(out):
    import ninja
    doc = {}
    for look in LOOKS:
        entry = {}
        for key, pose in (("Rest", ninja.rest_pose(0)), ("inAirPos", ninja.air_pose()),
                          ("Anim_1", ninja.strike_pose(0))):
            x, y = ninja.face_point(pose)
            entry[key] = ["%.4f" % (x / ninja.CANVAS), "%.4f" % ((ninja.CANVAS - y) / ninja.CANVAS)]
        doc[look] = entry
    d = os.path.join(out, FRAME_POINTS_DIR)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "FramePoints.plist"), "wb") as f:
        plistlib.dump(doc, f, fmt=plistlib.FMT_XML, sort_keys=True)


def write_physics(out):
    import plates
    for profile in layout.PROFILES:
        d = os.path.join(out, layout.physics_dir(profile))
        os.makedirs(d, exist_ok=True)
        with open(os.path.join(d, "gamePhysics.plist"), "wb") as f:
            plistlib.dump(plates.physics_plist(profile), f, fmt=plistlib.FMT_XML, sort_keys=True)


# ------------------------------------------------------------------ checks

def _anim(prefix, count):
    """Frame names as the game's animation builder spells them: numbers up to 9 get a leading zero."""
    return [prefix + (("0%d" % n) if n <= 9 else ("%d" % n)) + ".png" for n in range(count)]


def _requests():
    """(sheets loaded together, frame names asked for from them) as the game does. Written apart from the
    drawing tables on purpose, so that a misspelt name there shows up here."""
    reqs = []
    play = ["Face", "Weapon", "WeaponThrow", "WeaponInHand"]
    for look, gender in (("Ninja_1", "Male"), ("Ninja_2", "Female")):
        body = _anim(look + "_R_", 11) + _anim(look + "_SW_", 5) + ["inAirPos.png", look + "_R_01.png"]
        reqs.append(([look + "_Anim"] + play, body))
        for number in [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20]:
            used = 11 if number == 12 else number  # the game asks for 11's frames after loading 12's sheet
            prefix = "weapon%s_%d" % (gender, used)
            frames = _anim("Rest/%s_R_" % prefix, 11) + _anim("SouthWest/%s_SW_" % prefix, 5)
            frames += ["Rest/%s_InAirPos.png" % prefix, "Rest/%s_R_01.png" % prefix]
            reqs.append((["Weapon%s_%d" % (gender, number), look + "_Anim"] + play, frames))
    reqs.append((play, ["face_%d.png" % n for n in range(1, 12)]))
    throw_frames = ["weaponThorw_1.png", "weaponThorw_2.png", "weaponThorw_3.png", "10.png"]
    reqs.append((["WeaponThrow", "WeaponInHand"], throw_frames))                  # HUD buttons
    reqs.append((["Weapon", "Face", "WeaponThrow", "WeaponInHand"], throw_frames))  # weapons in flight
    reqs.append((["WeaponInHand", "WeaponThrow", "Masks", "Masks2", "Masks3"],
                 ["%d.png" % n for n in (1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12)] +
                 ["mask_%d.png" % n for n in range(1, 12)] +
                 ["throw_%d.png" % n for n in (1, 2, 3)] + ["10.png"]))          # armory browser
    reqs.append((["Masks"], []))                                                  # level selection
    reqs.append((["Face", "Weapon"], []))                                         # armory hub
    return reqs


def _frames_of(path):
    with open(path, "rb") as f:
        return plistlib.load(f)["frames"]


def check(out):
    errors = []
    import ninja
    for profile in layout.PROFILES:
        found = {}
        for names, frames in _requests():
            have = {}
            for sheet in names:
                if sheet not in found:
                    p = layout.lookup(out, profile, sheet + ".plist")
                    q = layout.lookup(out, profile, sheet + ".png")
                    if p is None or q is None:
                        errors.append(f"{sheet}.plist: not found by profile {profile}")
                        found[sheet] = {}
                        continue
                    found[sheet] = _frames_of(p)
                have.update(found[sheet])
            if not found.get(names[0]):
                continue  # the sheet itself is missing: reported once above
            for fr in frames:
                if fr not in have:
                    errors.append(f"{names[0]}.plist: frame '{fr}' missing "
                                  f"(profile {profile}, with {', '.join(names[1:])})")
        for name in ("iconWoodenPlate.png", "iconCorrectPlate.png", "iconWrongPlate.png", "gamePhysics.plist",
                     "FramePoints.plist"):
            if layout.lookup(out, profile, name) is None:
                errors.append(f"{name}: not found by profile {profile}")
        # Weapon frames share the body frames' original size, so centring puts the weapon in the hand.
        canvas = "{%d,%d}" % ((round(ninja.CANVAS * layout.art_scale(profile)),) * 2)
        for look in LOOKS:
            for fr, v in found.get(look + "_Anim", {}).items():
                if v["sourceSize"] != canvas:
                    errors.append(f"{look}_Anim.plist: {fr} is {v['sourceSize']}, not {canvas}")
        for sheet, frames in found.items():
            if sheet.startswith("Weapon") and ("Male" in sheet or "Female" in sheet):
                for fr, v in frames.items():
                    if v["sourceSize"] != canvas:
                        errors.append(f"{sheet}.plist: {fr} is {v['sourceSize']}, not {canvas}")
    # One line per fault: the first request that misses a frame names it.
    seen, unique = set(), []
    for e in errors:
        key = e.split(" (with")[0].split(", with")[0]
        if key not in seen:
            seen.add(key)
            unique.append(e)
    return unique


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, help="assets directory")
    ap.add_argument("--jobs", type=int, default=min(16, os.cpu_count() or 2))
    ap.add_argument("--check-only", action="store_true", help="only check what an earlier run wrote")
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    if args.check_only:
        errors = check(out)
        for e in errors:
            print(e, file=sys.stderr)
        return 1 if errors else 0

    import weapons
    tasks = []
    for size in SIZES:
        tasks += [("task_weapon", out, size, n) for n in weapons.IN_HAND_NUMBERS]
        tasks += [("task_ninja", out, size, look) for look in LOOKS]
        tasks += [("task_masks", out, size, s) for s in MASK_SHEETS]
        tasks += [("task_faces", out, size), ("task_in_hand_items", out, size), ("task_throw", out, size),
                  ("task_plates", out, size)]
    errors = []
    if args.jobs > 1:
        with ProcessPoolExecutor(max_workers=args.jobs) as pool:
            errors += [e for e in pool.map(run_task, tasks) if e]
    else:
        errors += [e for e in map(run_task, tasks) if e]
    if not errors:
        write_frame_points(out)
        write_physics(out)
        errors += check(out)
    if errors:
        for e in errors:
            print(e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
