"""The sound effects: each under a second, silent at both ends, at one loudness below the music, never clipping."""
import os
import subprocess
import tempfile
import unittest
import wave

import contentenv
import numpy as np

EFFECTS = ["sfxSwish.wav", "sfxRight.wav", "sfxWrong.wav", "sfxLifeLost.wav", "sfxTap.wav", "sfxLevelPassed.wav",
           "sfxLevelFailed.wav"]
WINDOW = 2205  # 50 ms at 44.1 kHz


def read_wav(path):
    with wave.open(path) as w:
        pcm = np.frombuffer(w.readframes(w.getnframes()), "<i2").reshape(-1, w.getnchannels())
        return w.getframerate(), pcm.astype(np.float64).mean(axis=1) / 32768.0


def windows(samples):
    """RMS of every 50 ms window."""
    if len(samples) < WINDOW:
        return np.array([np.sqrt(np.mean(samples ** 2))])
    return np.sqrt(np.convolve(samples ** 2, np.ones(WINDOW) / WINDOW, mode="valid"))


class Effects(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.effects = {name: read_wav(os.path.join(contentenv.ASSETS, "sounds", name)) for name in EFFECTS}
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "menu.wav")
            subprocess.run(["lame", "--quiet", "--decode", os.path.join(contentenv.ASSETS, "sounds", "gameBgTheme.mp3"),
                            out], check=True)
            cls.menu_rate, cls.menu = read_wav(out)

    def test_short_and_silent_at_both_ends(self):
        for name, (rate, samples) in self.effects.items():
            with self.subTest(effect=name):
                self.assertEqual(rate, 44100)
                self.assertLess(len(samples) / rate, 1.0)
                self.assertGreater(len(samples) / rate, 0.03)
                # The fades leave nothing at the edges to click with.
                self.assertLess(np.max(np.abs(samples[:4])), 0.01)
                self.assertLess(np.max(np.abs(samples[-4:])), 0.01)

    def test_below_the_music_and_no_clipping(self):
        music = np.percentile(windows(self.menu), 90)
        for name, (_, samples) in self.effects.items():
            with self.subTest(effect=name):
                loudest = np.max(windows(samples))
                self.assertGreater(loudest, 0.03, "audible")
                self.assertLess(loudest, music, "below most of the menu music")
                self.assertLess(np.max(np.abs(samples)), 0.5, "far from clipping, even two at once")

    def test_the_effects_differ(self):
        # The cut's swish is air (noise), the right answer a tone; the wrong answer sits low, the right one high.
        def tonality(samples):
            # The share of the energy in the strongest 2% of the spectrum: most of a chime's, little of air's.
            power = np.sort(np.abs(np.fft.rfft(samples)) ** 2)[::-1]
            return np.sum(power[: len(power) // 50]) / np.sum(power)

        self.assertGreater(tonality(self.effects["sfxRight.wav"][1]), 0.9)
        self.assertLess(tonality(self.effects["sfxSwish.wav"][1]), 0.6)

        def centroid(samples):
            spectrum = np.abs(np.fft.rfft(samples))
            return np.sum(np.fft.rfftfreq(len(samples), 1 / 44100) * spectrum) / np.sum(spectrum)

        self.assertGreater(centroid(self.effects["sfxRight.wav"][1]), 2 * centroid(self.effects["sfxWrong.wav"][1]))

    def test_generator_is_repeatable(self):
        with tempfile.TemporaryDirectory() as tmp:
            code, err = contentenv.run_tool("tools/effects/generate.py", "--out", tmp)
            self.assertEqual(code, 0, err)
            for name in EFFECTS:
                with open(os.path.join(tmp, "sounds", name), "rb") as a, \
                        open(os.path.join(contentenv.ASSETS, "sounds", name), "rb") as b:
                    self.assertEqual(a.read(), b.read(), name)


if __name__ == "__main__":
    unittest.main()
