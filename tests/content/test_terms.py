"""The terms file: numbered string items, drawable with the font that shows them, and rejection of bad text."""
import os
import plistlib
import tempfile
import unittest

import contentenv
import bmfont


class TermsFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(os.path.join(contentenv.ASSETS, "Common", "termsPlist.plist"), "rb") as f:
            cls.terms = plistlib.load(f)

    def test_keys_are_item1_to_itemN(self):
        n = len(self.terms)
        self.assertGreaterEqual(n, 10)
        self.assertLessEqual(n, 14)
        self.assertEqual(set(self.terms), {f"item{i}" for i in range(1, n + 1)})

    def test_items_are_plain_paragraphs(self):
        for key, text in self.terms.items():
            with self.subTest(item=key):
                self.assertIsInstance(text, str)
                self.assertGreater(len(text.split()), 10)
                self.assertNotIn("\n", text)
                self.assertEqual(text, text.strip())

    def test_every_character_is_in_the_font(self):
        font = bmfont.parse(os.path.join(contentenv.ASSETS, "fonts", "fontArial.fnt"))
        for key, text in self.terms.items():
            with self.subTest(item=key):
                self.assertEqual([ch for ch in text if ord(ch) not in font.chars], [])

    def test_covers_what_a_player_must_know(self):
        text = " ".join(self.terms.values()).lower()
        for topic in ["free", "account", "purchases", "on your device", "personal data", "sends nothing", "offline",
                      "browser",
                      "leaderboard", "total score", "no warranty", "uninstall", "update these terms", "contact"]:
            with self.subTest(topic=topic):
                self.assertIn(topic, text)


class BadSource(unittest.TestCase):
    CASES = [
        # (what is wrong, source text, words the message must hold)
        ("character outside the font", "First item.\n\nA \u201cquoted\u201d word.\n", [":3:", "U+201C"]),
        ("nothing but comments", "# nothing here\n", ["no paragraphs"]),
    ]

    def test_bad_source_fails_with_file_and_reason(self):
        for what, source, words in self.CASES:
            with self.subTest(case=what), tempfile.TemporaryDirectory() as tmp:
                src = os.path.join(tmp, "terms.txt")
                with open(src, "w", encoding="utf-8") as f:
                    f.write(source)
                out = os.path.join(tmp, "out")
                code, err = contentenv.run_tool("tools/terms/generate.py", "--out", out, "--src", src)
                self.assertNotEqual(code, 0)
                self.assertTrue(err.startswith(src + ":"), err)
                for word in words:
                    self.assertIn(word, err)
                self.assertFalse(os.path.exists(os.path.join(out, "Common", "termsPlist.plist")))

    def test_paragraphs_join_their_lines(self):
        with tempfile.TemporaryDirectory() as tmp:
            src = os.path.join(tmp, "terms.txt")
            with open(src, "w", encoding="utf-8") as f:
                f.write("# heading comment\nOne line\nand its second line.\n\n\nTwo.\n")
            code, err = contentenv.run_tool("tools/terms/generate.py", "--out", tmp, "--src", src)
            self.assertEqual(code, 0, err)
            with open(os.path.join(tmp, "Common", "termsPlist.plist"), "rb") as f:
                self.assertEqual(plistlib.load(f), {"item1": "One line and its second line.", "item2": "Two."})


if __name__ == "__main__":
    unittest.main()
