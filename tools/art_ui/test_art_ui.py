#!/usr/bin/python3
"""Checks of the screen pictures: what the game's layout relies on, read at chosen pixels of real outputs.

    /usr/bin/python3 tools/art_ui/test_art_ui.py
"""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "common"))

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

import layout  # noqa: E402
import pictures  # noqa: E402

GENERATE = os.path.join(HERE, "generate.py")
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
_OUT = None


def assets():
    """One full run of the generator, shared by the tests."""
    global _OUT
    if _OUT is None:
        _OUT = tempfile.mkdtemp(prefix="art_ui_test_")
        subprocess.run([PYTHON, GENERATE, "--out", _OUT], check=True)
    return _OUT


def load(profile, name):
    path = layout.lookup(assets(), profile, name)
    if path is None:
        raise AssertionError(f"{name} not found for {profile}")
    with Image.open(path) as img:
        return np.asarray(img.convert("RGBA"), dtype=np.float32)


def luma(px):
    return 0.299 * px[..., 0] + 0.587 * px[..., 1] + 0.114 * px[..., 2]


class LayoutTest(unittest.TestCase):
    def test_every_listed_file_is_found_by_its_profile_at_its_size(self):
        for row in pictures.table():
            for profile, (rel, size) in row["files"].items():
                with self.subTest(name=row["name"], profile=profile):
                    path = layout.lookup(assets(), profile, row["name"])
                    self.assertIsNotNone(path)
                    self.assertTrue(path.endswith(rel), path)
                    with Image.open(path) as img:
                        self.assertEqual(img.size, size)

    def test_full_screen_pictures_have_the_design_resolution(self):
        for name in ("bg_1.jpg", "bg_4.jpg", "mainMenuBG.png", "levelSelectionBG.jpg", "instruction2.jpg",
                     "bg_InHandWeapon.png"):
            for profile, size in layout.PROFILES.items():
                with self.subTest(name=name, profile=profile):
                    self.assertEqual(load(profile, name).shape[1::-1], size)

    def test_question_bar_holds_three_lines_and_stays_above_the_answer_plates(self):
        wood = {"iPad": 98, "iPhone5": 90, "iPhoneHD": 90}  # plate heights of tools/art_sheets/plates.py
        for profile, (w, h) in layout.PROFILES.items():
            bar = load(profile, "iconQuestionBar.png")
            self.assertEqual(bar.shape[1], w - 24, profile)
            self.assertGreater(h - bar.shape[0], 0.68 * h + wood[profile], profile)
            self.assertGreaterEqual(bar.shape[0], 3 * 32 + 4, profile)  # question font lines at play scale

    def test_throw_column_fits_the_window_with_four_buttons(self):
        # The game stacks the buttons with a spacing of (W - score bar width - button width) / 3.
        for profile, (w, h) in layout.PROFILES.items():
            bar_w = load(profile, "scoreBar.png").shape[1]
            btn = load(profile, "btnThrowWeapon.png")
            bw, bh = btn.shape[1], btn.shape[0]
            gap = (w - bar_w - bw) / 3
            column = 4 * bh + 3 * gap
            question_bar_h = load(profile, "iconQuestionBar.png").shape[0]
            self.assertLess(column, h - question_bar_h, profile)

    def test_pause_button_fits_the_free_corner_of_the_question_bar(self):
        for profile in layout.PROFILES:
            bar = load(profile, "iconQuestionBar.png")
            pause = load(profile, "btnPause.png")
            self.assertLessEqual(pause.shape[0], bar.shape[0], profile)
            self.assertLessEqual(pause.shape[1], 0.12 * bar.shape[1], profile)


class ReadabilityTest(unittest.TestCase):
    def test_question_bar_centre_is_dark_and_calm_for_the_light_question_font(self):
        for profile in layout.PROFILES:
            bar = load(profile, "iconQuestionBar.png")
            h, w = bar.shape[:2]
            band = bar[int(h * 0.4):int(h * 0.6), int(w * 0.2):int(w * 0.9)]
            self.assertLess(luma(band).mean(), 60, profile)
            self.assertLess(luma(band).std(), 8, profile)
            self.assertTrue((band[..., 3] > 200).all(), profile)

    def test_level_button_centre_is_light_for_the_dark_topic_text(self):
        for name in ("level.png", "levelGreen.png"):
            for profile in ("iPad", "iPhone5"):
                img = load(profile, name)
                h, w = img.shape[:2]
                self.assertGreater(luma(img[h // 2, w // 2 - 10:w // 2 + 10]).mean(), 180, (name, profile))

    def test_cleared_level_carries_a_tick_badge_the_plain_one_does_not(self):
        for profile in ("iPad", "iPhone5"):
            plain, green = load(profile, "level.png"), load(profile, "levelGreen.png")
            h, w = green.shape[:2]
            r = h * 0.19
            cx, cy = int(w - r * 1.05), int(r * 1.05)
            rows, cols = slice(int(cy - r * 0.75), int(cy - r * 0.55)), slice(int(cx - r * 0.2), int(cx + r * 0.2))
            badge = green[rows, cols]
            # jade around the tick: green channel clearly above red and blue
            self.assertGreater((badge[..., 1] - badge[..., 0]).mean(), 40, profile)
            other = plain[rows, cols]
            self.assertLess((other[..., 1] - other[..., 0]).mean(), 10, profile)

    def test_text_boards_are_light_where_the_dark_review_and_terms_text_goes(self):
        for profile in ("iPad", "iPhone5"):
            img = load(profile, "AnswerBoard.png")
            h, w = img.shape[:2]
            for fx, fy in ((0.2, 0.2), (0.5, 0.5), (0.8, 0.8)):
                self.assertGreater(luma(img[int(h * fy), int(w * fx)]), 170, (profile, fx, fy))

    def test_score_strip_leaves_the_ground_clear_between_its_plaques(self):
        for profile in layout.PROFILES:
            img = load(profile, "scoreBar.png")
            h, w = img.shape[:2]
            self.assertEqual(img[h // 2, int(w * 0.45), 3], 0, profile)
            # the rows of SCORE and LIVES sit on a dark inset, for the white HUD font
            for y in (h - 26, 26):
                self.assertLess(luma(img[y, 100]), 90, profile)
                self.assertEqual(img[y, 100, 3], 255, profile)

    def test_selected_pictures_glow_gold_around_the_shape(self):
        pairs = [("Arena1.png", "Arena1Selected.png"), ("genMale.png", "genMaleSelected.png"),
                 ("Mask.png", "MaskPressed.png"), ("Choose.png", "ChooseSelected.png")]
        for normal, sel in pairs:
            for profile in ("iPad", "iPhone5"):
                a, b = load(profile, normal), load(profile, sel)
                h, w = a.shape[:2]
                edge_a, edge_b = a[4, w // 3:2 * w // 3], b[4, w // 3:2 * w // 3]
                self.assertLess(edge_a[..., 3].mean(), 60, (normal, profile))
                self.assertGreater(edge_b[..., 3].mean(), edge_a[..., 3].mean() + 40, (sel, profile))
                gold = edge_b[edge_b[..., 3] > 40]
                self.assertTrue(len(gold) > 0 and (gold[:, 0] > gold[:, 2] + 60).all(), (sel, profile))

    def test_motion_streak_texture_is_opaque_in_the_middle_and_fades_to_its_edges(self):
        for profile in ("iPad", "iPhone5"):
            img = load(profile, "line.png")
            w = img.shape[1]
            self.assertGreater(img[:, w // 2, 3].min(), 240)
            self.assertLess(img[:, 0, 3].max(), 40)
            self.assertTrue((img[..., :3] == 255).all())
            self.assertEqual(np.ptp(img[..., 3], axis=0).max(), 0)  # the same across every row


class ArenaTest(unittest.TestCase):
    def test_the_band_where_plates_hover_is_calmer_than_the_ground(self):
        for n in (1, 2, 3, 4):
            for profile in layout.PROFILES:
                with Image.open(layout.lookup(assets(), profile, f"bg_{n}.jpg")) as img:
                    a = np.asarray(img.convert("L").reduce(4), np.float32)
                h = a.shape[0]

                def energy(b):
                    return np.abs(np.diff(b, axis=1)).mean() + np.abs(np.diff(b, axis=0)).mean()
                self.assertLess(energy(a[int(h * 0.12):h // 3]), energy(a[h // 2:]), (n, profile))

    def test_the_four_arenas_look_different(self):
        means = [load("iPad", f"bg_{n}.jpg")[..., :3].reshape(-1, 3).mean(axis=0) for n in (1, 2, 3, 4)]
        for i in range(4):
            for j in range(i + 1, 4):
                self.assertGreater(np.abs(means[i] - means[j]).sum(), 30, (i + 1, j + 1))


class GeneratorTest(unittest.TestCase):
    def test_two_runs_write_the_same_bytes(self):
        names = ["bg_2.jpg", "Arena3Selected.png", "instruction1.jpg", "playButton.png", "scoreBar.png"]
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            for out in (a, b):
                cmd = [PYTHON, GENERATE, "--out", out, "--jobs", "1"]
                for n in names:
                    cmd += ["--only", n]
                subprocess.run(cmd, check=True)
            for rel in pictures.outputs():
                if os.path.basename(rel) in names:
                    with open(os.path.join(a, rel), "rb") as fa, open(os.path.join(b, rel), "rb") as fb:
                        self.assertEqual(fa.read(), fb.read(), rel)

    def test_an_unknown_picture_name_fails_with_file_and_reason(self):
        r = subprocess.run([PYTHON, GENERATE, "--out", tempfile.gettempdir(), "--only", "playbutton.png"],
                           capture_output=True, text=True)
        self.assertEqual(r.returncode, 1)
        self.assertIn("pictures.py: no picture named 'playbutton.png'", r.stderr)
        self.assertEqual(r.stdout, "")

    def test_a_table_row_naming_a_missing_drawing_fails_the_check(self):
        import generate
        rows = list(pictures.PICTURES) + [pictures.Picture("extra.png", "height", (10, 10), "no_such_drawing")]
        with self.assertRaisesRegex(ValueError, "pictures.py: extra.png: no drawing function 'no_such_drawing'"):
            generate.check_table(rows)

    def test_success_prints_nothing(self):
        with tempfile.TemporaryDirectory() as out:
            r = subprocess.run([PYTHON, GENERATE, "--out", out, "--only", "Back.png"], capture_output=True, text=True)
            self.assertEqual((r.returncode, r.stdout, r.stderr), (0, "", ""))


if __name__ == "__main__":
    try:
        unittest.main()
    finally:
        if _OUT is not None:
            import shutil
            shutil.rmtree(_OUT, ignore_errors=True)
