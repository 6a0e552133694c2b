"""The two music loops: exact loop lengths after decoding, seamless wrap, sound present, bad scores rejected."""
import os
import subprocess
import tempfile
import unittest
import wave

import contentenv
import numpy as np

LOOPS = {
    # file: seconds of one loop (a whole number of bars: 6 bars at 72 bpm, 8 bars at 120 bpm)
    "gameBgTheme.mp3": 6 * 4 * 60 / 72,
    "gamePlayTheme.mp3": 8 * 4 * 60 / 120,
}


def decode(path, tmp):
    out = os.path.join(tmp, os.path.basename(path) + ".wav")
    subprocess.run(["lame", "--quiet", "--decode", path, out], check=True)
    with wave.open(out) as w:
        frames = np.frombuffer(w.readframes(w.getnframes()), "<i2").reshape(-1, w.getnchannels())
        return w.getframerate(), frames.astype(np.float64) / 32768.0


class Loops(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.decoded = {name: decode(os.path.join(contentenv.ASSETS, "sounds", name), cls.tmp.name) for name in LOOPS}

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_gapless_length_is_the_loop(self):
        # The LAME tag's delay and padding are cut by the decoder: exactly the loop is left, not a sample more.
        for name, seconds in LOOPS.items():
            with self.subTest(loop=name):
                rate, pcm = self.decoded[name]
                self.assertEqual(rate, 44100)
                self.assertEqual(pcm.shape, (round(seconds * 44100), 2))

    def test_wrap_is_seamless(self):
        # Going from the last sample to the first is no bigger a step than the music takes anyway.
        for name in LOOPS:
            with self.subTest(loop=name):
                _, pcm = self.decoded[name]
                steps = np.abs(np.diff(pcm, axis=0))
                seam = np.abs(pcm[0] - pcm[-1])
                for ch in range(2):
                    self.assertLessEqual(seam[ch], np.percentile(steps[:, ch], 99.5), f"{name} channel {ch}")
                # Sound at both ends: the tail of the last bar is mixed over the start, not silence.
                edge = 2205  # 50 ms
                for part in (pcm[:edge], pcm[-edge:]):
                    self.assertGreater(np.sqrt(np.mean(part ** 2)), 0.01)

    def test_level_and_headroom(self):
        for name in LOOPS:
            with self.subTest(loop=name):
                _, pcm = self.decoded[name]
                rms = np.sqrt(np.mean(pcm ** 2))
                self.assertGreater(rms, 0.08, f"{name} is too quiet")
                self.assertLess(np.max(np.abs(pcm)), 0.999, f"{name} clips")

    def test_calm_and_lively(self):
        # The play loop hits harder: more of its energy comes in short bursts (drums) than the menu loop's.
        def punch(pcm):
            env = np.sqrt(np.convolve(np.mean(pcm ** 2, axis=1), np.ones(441) / 441, mode="valid"))
            return np.percentile(env, 95) / np.median(env)
        self.assertGreater(punch(self.decoded["gamePlayTheme.mp3"][1]), punch(self.decoded["gameBgTheme.mp3"][1]))


class BadScores(unittest.TestCase):
    GOOD = """file: test.mp3
tempo: 120
beats_per_bar: 4
bars: 1
tracks:
  - name: melody
    voice: {voice}
    score: "{score}"
"""
    CASES = [
        # (what is wrong, voice, score, words the message must hold)
        ("bar too short", "koto", "A4:1 B4:1 C5:1.5 |", ["track melody", "bar 1", "3.5 beats"]),
        ("not a pitch", "koto", "H4:4 |", ["track melody", "not a pitch"]),
        ("unknown drum", "drum", "bong:4 |", ["unknown drum", "bong"]),
        ("too many bars", "koto", "A4:4 | A4:4 |", ["2 bars", "the loop has 1"]),
        ("unknown voice", "banjo", "A4:4 |", ["unknown voice"]),
    ]

    def test_bad_score_fails_with_file_and_reason(self):
        for what, voice, score, words in self.CASES:
            with self.subTest(case=what), tempfile.TemporaryDirectory() as tmp:
                src = os.path.join(tmp, "scores")
                os.makedirs(src)
                path = os.path.join(src, "test.yaml")
                with open(path, "w") as f:
                    f.write(self.GOOD.format(voice=voice, score=score))
                out = os.path.join(tmp, "out")
                code, err = contentenv.run_tool("tools/music/generate.py", "--out", out, "--src", src)
                self.assertNotEqual(code, 0)
                self.assertTrue(err.startswith(path + ":"), err)
                for word in words:
                    self.assertIn(word, err)
                self.assertFalse(os.path.exists(os.path.join(out, "sounds", "test.mp3")))


if __name__ == "__main__":
    unittest.main()
