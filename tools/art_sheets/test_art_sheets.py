#!/usr/bin/python3
"""Checks of the sheet packer and of the geometry the game relies on (plates, frame points, weapon canvases).

    /usr/bin/python3 tools/art_sheets/test_art_sheets.py
"""

import os
import random
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "common"))

from PIL import Image, ImageDraw  # noqa: E402

import ninja  # noqa: E402
import plates  # noqa: E402
import sheets  # noqa: E402
import weapons  # noqa: E402


def _nums(text):
    return [float(v) for v in text.replace("{", "").replace("}", "").split(",")]


class PackerTest(unittest.TestCase):
    def test_round_trip_restores_every_pixel_and_the_offsets_follow_the_rule(self):
        rng = random.Random(7)
        frames = []
        for i in range(40):
            w, h = rng.randint(8, 260), rng.randint(8, 260)
            img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
            d = ImageDraw.Draw(img)
            x0, y0 = rng.randint(0, w // 2), rng.randint(0, h // 2)
            x1, y1 = rng.randint(x0, w - 1), rng.randint(y0, h - 1)
            d.rectangle((x0, y0, x1, y1), fill=(rng.randint(0, 255), 90, 40, 255))
            d.point((x0, y0), fill=(1, 2, 3, 255))  # an asymmetric pixel: a wrong rotation would move it
            frames.append(("f%02d.png" % i, img))
        with tempfile.TemporaryDirectory() as tmp:
            sheets.write_sheet(tmp, "T", frames)
            import plistlib
            with open(os.path.join(tmp, "T.plist"), "rb") as f:
                doc = plistlib.load(f)
            self.assertEqual(doc["metadata"]["format"], 2)
            self.assertEqual(doc["metadata"]["textureFileName"], "T.png")
            self.assertTrue(any(v["rotated"] for v in doc["frames"].values()), "expected some rotated frames")
            for name, img in frames:
                back = sheets.read_frame(tmp, "T", name)
                self.assertEqual(back.tobytes(), img.tobytes(), name)
                fr = doc["frames"][name]
                x, y, w, h = _nums(fr["frame"])
                l, t, w2, h2 = _nums(fr["sourceColorRect"])
                W, H = _nums(fr["sourceSize"])
                ox, oy = _nums(fr["offset"])
                self.assertEqual((w, h), (w2, h2), name)
                self.assertAlmostEqual(ox, l + w / 2 - W / 2, msg=name)
                self.assertAlmostEqual(oy, H / 2 - (t + h / 2), msg=name)

    def test_a_name_used_twice_is_refused(self):
        img = Image.new("RGBA", (4, 4), (255, 0, 0, 255))
        with self.assertRaises(sheets.SheetError):
            sheets.pack([("a.png", img), ("a.png", img)])


class PlateTest(unittest.TestCase):
    def test_polygon_is_the_visible_wood_in_the_bottom_of_a_square_picture(self):
        for profile, side, height in (("iPad", 224, 98), ("iPhone5", 208, 90), ("iPhoneHD", 208, 90)):
            poly = plates.physics_plist(profile)["bodies"]["iconWoodenPlate"]["fixtures"][0]["polygons"][0]
            pts = [tuple(_nums(p)) for p in poly]
            self.assertLessEqual(len(pts), 8)
            area = sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1]
                       for i in range(len(pts))) / 2
            self.assertGreater(area, 0, "counter-clockwise")
            self.assertEqual(max(p[0] for p in pts), side)
            self.assertEqual(max(p[1] for p in pts), height)
            for name in plates.KINDS:
                img = plates.draw_plate(name, profile)
                self.assertEqual(img.size, (side, side), name)
                alpha = img.getchannel("A")
                # body-local (x, y) shows picture pixel (x, side - y): above the wood all is transparent
                self.assertEqual(alpha.crop((0, 0, side, side - height - 1)).getextrema()[1], 0, name)
                self.assertEqual(alpha.getpixel((side // 2, side - height // 2)), 255, name)
                # the text band (19% of the side from the bottom) is dark enough for white text
                r, g, b, _ = img.getpixel((side // 2, int(side - 0.19 * side)))
                self.assertLess(0.299 * r + 0.587 * g + 0.114 * b, 90, name)

    def test_plates_fit_their_columns_on_every_profile(self):
        for profile, (W, H) in (("iPad", (1024, 768)), ("iPhone5", (1136, 640)), ("iPhoneHD", (960, 640))):
            side, height, _ = plates.PLATE_GEOMETRY[plates.plate_key(profile)]
            self.assertLessEqual(side, 0.25 * W)
            self.assertLessEqual(0.755 * W + side, W)
            self.assertLess(0.68 * H + height, H)


class FigureTest(unittest.TestCase):
    def test_head_stays_centred_and_still_within_each_pose(self):
        strike = [ninja.strike_pose(i)["head"] for i in range(ninja.STRIKE_FRAMES)]
        self.assertEqual(len(set(strike)), 1, "the face keeps frame 00's place for the whole strike")
        for pose in [ninja.rest_pose(i) for i in range(ninja.REST_FRAMES)] + [ninja.air_pose(), ninja.strike_pose(0)]:
            self.assertEqual(pose["head"][0], ninja.CANVAS / 2, "the face sprite is not mirrored with the body")
        rise = ninja.rest_pose(0)["head"][1] - min(ninja.rest_pose(i)["head"][1] for i in range(ninja.REST_FRAMES))
        self.assertLessEqual(rise, 0.001 * 768 + 1e-6)

    def test_rest_loop_closes_smoothly(self):
        first, last = ninja.rest_pose(0), ninja.rest_pose(ninja.REST_FRAMES - 1)
        for key in ("shoulders", "near_hand", "far_hand"):
            dx = abs(first[key][0] - last[key][0]) + abs(first[key][1] - last[key][1])
            self.assertLess(dx, 1.0, key)

    def test_weapon_frames_stay_inside_the_body_canvas(self):
        for number in weapons.IN_HAND_NUMBERS:
            for pose in [ninja.rest_pose(0), ninja.air_pose()] + [ninja.strike_pose(i) for i in range(5)]:
                img = weapons.in_hand_frame(number, pose, 0.5, ninja.CANVAS)
                self.assertEqual(img.size, (ninja.CANVAS // 2, ninja.CANVAS // 2))
                self.assertFalse(weapons.touches_edge(img), number)


if __name__ == "__main__":
    unittest.main()
