"""The manifest check: on the real assets nothing is missing or unasked; on a small tree it finds each kind of fault."""
import os
import plistlib
import shutil
import sqlite3
import tempfile
import unittest

import contentenv
import check as manifest_check


class RealAssets(unittest.TestCase):
    def test_every_name_resolves_and_every_file_is_asked_for(self):
        problems = manifest_check.check(contentenv.ASSETS)
        self.assertEqual(problems, [], "\n" + "\n".join(problems))

    def test_names_file_reads(self):
        m = manifest_check.read_names()
        self.assertIn("termsPlist.plist", m.files)
        self.assertIn(("Ninja_1_R_10.png", "ninja_male"), m.frames)
        self.assertIn(("Rest/weaponFemale_11_InAirPos.png", "ninja_female_12"), m.frames)


def write_sheet(path, frames):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    name = os.path.splitext(os.path.basename(path))[0]
    entry = {"frame": "{{0,0},{1,1}}", "offset": "{0,0}", "rotated": False, "sourceColorRect": "{{0,0},{1,1}}",
             "sourceSize": "{1,1}"}
    with open(path, "wb") as f:
        plistlib.dump({"frames": {fr: entry for fr in frames},
                       "metadata": {"format": 2, "textureFileName": name + ".png", "size": "{1,1}"}}, f)
    with open(os.path.splitext(path)[0] + ".png", "wb") as f:
        f.write(b"png")


def touch(path, data=b"x"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def write_db(path, normal, bonus):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    con = sqlite3.connect(path)
    con.execute("CREATE TABLE levelinfo (normal INTEGER, bonus INTEGER)")
    con.execute("INSERT INTO levelinfo VALUES (?, ?)", (normal, bonus))
    con.commit()
    con.close()


class FindsFaults(unittest.TestCase):
    """A tree every profile is happy with, then one fault at a time."""

    def make_tree(self, root):
        touch(os.path.join(root, "Common", "a.png"))
        write_sheet(os.path.join(root, "iPad", "S.plist"), ["f.png"])
        write_sheet(os.path.join(root, "iPhone5", "Common", "S.plist"), ["f.png"])
        write_db(os.path.join(root, "Common", "psych", "db_psych.sqlite"), 2, 0)
        for n in (1, 2):
            touch(os.path.join(root, "Common", "psych", "comments", f"level_1_{n}.plist"))

    def manifest(self):
        m = manifest_check.Manifest()
        m.files = ["a.png", "db_psych.sqlite"]
        m.sheets = ["S"]
        m.sets = {"x": ["S"]}
        m.frames = [("f.png", "x")]
        return m

    def faults(self):
        return [
            # (what is wrong, change to the tree, code literals, a problem line must start with this)
            ("a file is missing", lambda r: os.remove(os.path.join(r, "Common", "a.png")), {},
             "iPad: a.png: not found"),
            ("a frame is missing on the phones", lambda r: write_sheet(os.path.join(r, "iPhone5", "Common", "S.plist"), ["g.png"]),
             {}, "iPhoneHD: f.png: frame in none of the sheets of x"),
            ("the sheet picture is elsewhere",
             lambda r: shutil.move(os.path.join(r, "iPad", "S.png"), os.path.join(r, "Common", "S.png")), {},
             "iPad: S.png: found in Common/S.png, not beside iPad/S.plist"),
            ("a file nobody asks for", lambda r: touch(os.path.join(r, "Common", "extra.png")), {},
             "assets: Common/extra.png: made but asked for by nothing"),
            ("a file outside the searched directories", lambda r: touch(os.path.join(r, "Elsewhere", "a.png")), {},
             "assets: Elsewhere/a.png: asked for, but no profile finds this copy"),
            ("a name in the code that nothing provides", lambda r: None, {"b.png": "Classes/play/X.cpp:3"},
             "iPhone5: b.png: asked for by Classes/play/X.cpp:3"),
            ("a review file of an existing level is missing",
             lambda r: os.remove(os.path.join(r, "Common", "psych", "comments", "level_1_2.plist")), {},
             "iPad: level_1_2.plist: review file of an existing level not found"),
        ]

    def test_good_tree_passes(self):
        with tempfile.TemporaryDirectory() as root:
            self.make_tree(root)
            literals = {"%d.png": "Classes/a.cpp:1", "f.png": "Classes/a.cpp:2", "a.png": "Classes/a.cpp:3"}
            self.assertEqual(manifest_check.check(root, self.manifest(), literals), [])

    def test_each_fault_is_reported_with_profile_and_name(self):
        for what, change, literals, expected in self.faults():
            with self.subTest(fault=what), tempfile.TemporaryDirectory() as root:
                self.make_tree(root)
                change(root)
                problems = manifest_check.check(root, self.manifest(), literals)
                self.assertTrue(any(p.startswith(expected) for p in problems), "\n".join(problems) or "no problem")

    def test_names_are_taken_from_the_code(self):
        source = "\n".join([
            'auto* s = Sprite::create("bar.png");',             # a whole name
            'frameName(prefix + "00.png");',                  # a piece of a name
            'load(std::string("Weapon") + ".plist");',        # an extension alone
            'log("drawing %s", "not a name");',
            'format("face_%d.png", n);',                      # a family
        ])
        with tempfile.TemporaryDirectory() as root:
            touch(os.path.join(root, "Classes", "play", "X.cpp"), source.encode())
            self.assertEqual(manifest_check.code_literals(root),
                             {"bar.png": "Classes/play/X.cpp:1", "face_%d.png": "Classes/play/X.cpp:5"})

    def test_code_formats_match_their_names(self):
        cases = [("Rest/%s%d_R_%02d.png", "Rest/weaponMale_3_R_07.png", True),
                 ("face_%d.png", "face_11.png", True),
                 ("face_%d.png", "face_.png", False),
                 ("bg_%d.jpg", "bg_2.png", False)]
        for fmt, name, matches in cases:
            with self.subTest(format=fmt, name=name):
                self.assertEqual(bool(manifest_check.format_to_regex(fmt).match(name)), matches)


if __name__ == "__main__":
    unittest.main()
