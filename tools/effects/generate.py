#!/usr/bin/env python3
"""Synthesises the game's short sound effects with NumPy and writes them as WAV files into <out>/sounds/.

Every effect is under a second and starts and ends in silence (short fades, so no click). Each is brought to
one loudness, its loudest 50 ms at LOUDNESS (RMS), below most of the music (the menu loop's 50 ms windows
are louder than that nine times in ten), with its peak kept under PEAK, far from the music's -1 dBFS: an
effect sits on top of the music without drowning it, and nothing clips when several sound at once. The noise
is seeded, so a run is repeatable bit for bit. The game names the files in Classes/data/SoundEffects.h.
"""
import argparse
import os
import sys
import wave

import numpy as np

RATE = 44100
PEAK = 0.42  # about -7.5 dBFS
LOUDNESS = 0.14  # about -17 dBFS over the loudest 50 ms
WINDOW = RATE // 20
FADE_IN = 0.002
FADE_OUT = 0.012


class EffectError(Exception):
    pass


def _t(seconds):
    return np.arange(int(round(seconds * RATE))) / RATE


def _bandpassed_noise(n, rng, centre_hz, width):
    """White noise shaped in the frequency domain around a centre (a swept filter is built from slices)."""
    spectrum = np.fft.rfft(rng.standard_normal(n))
    f = np.fft.rfftfreq(n, 1.0 / RATE)
    shape = np.exp(-0.5 * ((np.log2(np.maximum(f, 1.0)) - np.log2(centre_hz)) / width) ** 2)
    out = np.fft.irfft(spectrum * shape, n)
    return out / (np.max(np.abs(out)) + 1e-12)


def bell(freq, seconds, decay):
    """A struck metal tone: inharmonic partials, the upper ones dying first."""
    t = _t(seconds)
    out = np.zeros_like(t)
    for ratio, amp, extra in ((1.0, 1.0, 0.0), (2.0, 0.45, 2.0), (2.76, 0.3, 4.0), (5.4, 0.12, 9.0)):
        out += amp * np.exp(-(decay + extra) * t) * np.sin(2 * np.pi * freq * ratio * t)
    return out


def swish(rng):
    """A blade through the air: noise whose band sweeps down from high to low, swelling then gone."""
    seconds = 0.28
    n = int(seconds * RATE)
    slices = 14
    out = np.zeros(n)
    edges = np.linspace(0, n, slices + 1).astype(int)
    for i in range(slices):
        centre = 5200 * (0.25 ** (i / (slices - 1)))  # 5.2 kHz down to 1.3 kHz
        band = _bandpassed_noise(n, rng, centre, 0.5)
        window = np.zeros(n)
        a, b = edges[i], edges[i + 1]
        width = b - a
        lo, hi = max(0, a - width), min(n, b + width)
        window[lo:hi] = np.hanning(hi - lo)
        out += band * window
    t = _t(seconds)[:n]
    envelope = np.sin(np.pi * np.clip(t / seconds, 0, 1)) ** 1.5
    return out * envelope


def right(rng):
    """Two bright chimes rising a fifth: the right answer."""
    out = np.zeros(int(0.6 * RATE))
    for at, freq in ((0.0, 1318.5), (0.09, 1975.5)):  # E6, B6
        tone = bell(freq, 0.5, 7.0)
        i = int(at * RATE)
        out[i:i + len(tone)] += tone[: len(out) - i]
    return out


def wrong(rng):
    """A dull, falling buzz: the wrong answer."""
    seconds = 0.42
    t = _t(seconds)
    freq = 196.0 * (1 - 0.22 * t / seconds)
    phase = 2 * np.pi * np.cumsum(freq) / RATE
    tone = np.sign(np.sin(phase)) * 0.35 + np.sin(phase) * 0.65 + 0.3 * np.sin(2 * phase)
    tone = np.convolve(tone, np.ones(12) / 12, mode="same")  # take the edge off the square
    envelope = np.minimum(t / 0.01, 1.0) * np.exp(-3.2 * t)
    return tone * envelope


def life_lost(rng):
    """Three soft notes falling to a low thud: a life gone."""
    out = np.zeros(int(0.8 * RATE))
    for at, freq in ((0.0, 392.0), (0.16, 311.1), (0.32, 246.9)):  # G4, Eb4, B3
        t = _t(0.45)
        tone = (np.sin(2 * np.pi * freq * t) + 0.3 * np.sin(4 * np.pi * freq * t)) * np.exp(-6.0 * t)
        tone *= np.minimum(t / 0.015, 1.0)
        i = int(at * RATE)
        out[i:i + len(tone)] += tone[: len(out) - i]
    return out


def tap(rng):
    """A short knock on wood: a button."""
    seconds = 0.07
    t = _t(seconds)
    body = np.sin(2 * np.pi * 920 * t) * np.exp(-70 * t) + 0.5 * np.sin(2 * np.pi * 1650 * t) * np.exp(-110 * t)
    click = _bandpassed_noise(len(t), rng, 3000, 0.8) * np.exp(-t / 0.004) * 0.5
    return body + click


def arpeggio(freqs, step, tail, decay):
    out = np.zeros(int((step * (len(freqs) - 1) + tail) * RATE))
    for k, freq in enumerate(freqs):
        tone = bell(freq, tail, decay)
        i = int(k * step * RATE)
        out[i:i + len(tone)] += tone[: len(out) - i]
    return out


def level_passed(rng):
    """A rising major arpeggio ending on a held chime: the level is passed."""
    return arpeggio((523.3, 659.3, 784.0, 1046.5), 0.11, 0.6, 4.5)  # C5 E5 G5 C6


def level_failed(rng):
    """A slow minor arpeggio going down: the level is lost."""
    return arpeggio((440.0, 349.2, 293.7, 220.0), 0.15, 0.48, 5.0)  # A4 F4 D4 A3


EFFECTS = {
    "sfxSwish.wav": swish,
    "sfxRight.wav": right,
    "sfxWrong.wav": wrong,
    "sfxLifeLost.wav": life_lost,
    "sfxTap.wav": tap,
    "sfxLevelPassed.wav": level_passed,
    "sfxLevelFailed.wav": level_failed,
}


def render(name, make, seed):
    samples = np.asarray(make(np.random.default_rng(seed)), dtype=np.float64)
    seconds = len(samples) / RATE
    if seconds >= 1.0:
        raise EffectError(f"{name}: {seconds:.2f} s long; an effect lasts under a second")
    samples = samples - samples.mean()
    peak = np.max(np.abs(samples))
    if peak <= 0:
        raise EffectError(f"{name}: silent")
    samples *= min(PEAK / peak, LOUDNESS / loudest(samples))
    fade_in = int(FADE_IN * RATE)
    fade_out = int(FADE_OUT * RATE)
    samples[:fade_in] *= np.linspace(0.0, 1.0, fade_in)
    samples[-fade_out:] *= np.linspace(1.0, 0.0, fade_out)
    return samples


def loudest(samples):
    """The RMS of the loudest 50 ms window."""
    energy = np.convolve(samples ** 2, np.ones(WINDOW) / WINDOW, mode="valid") if len(samples) > WINDOW else \
        np.array([np.mean(samples ** 2)])
    return float(np.sqrt(np.max(energy)))


def write_wav(samples, path):
    pcm = np.clip(np.round(samples * 32767.0), -32768, 32767).astype("<i2")
    tmp = path + ".tmp"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    os.replace(tmp, path)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", required=True, help="assets directory")
    args = ap.parse_args(argv)
    sounds = os.path.join(args.out, "sounds")
    os.makedirs(sounds, exist_ok=True)
    try:
        for seed, (name, make) in enumerate(sorted(EFFECTS.items()), 1):
            write_wav(render(name, make, seed), os.path.join(sounds, name))
    except EffectError as e:
        print(f"tools/effects/generate.py: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
