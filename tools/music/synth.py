"""Voices and effects for the music loops, synthesised with NumPy: plucked koto, breathy flute, soft pad, drums.

Every voice is a function (frequency or drum name, duration in seconds, velocity, rng) -> mono float array
at RATE; the array may run past the note's duration (a ringing string, a drum's decay).
"""
import numpy as np

RATE = 44100

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch_to_hz(name):
    """"A4" -> 440.0; accepts "#" and "b" after the letter."""
    letter, rest = name[0].upper(), name[1:]
    if letter not in NOTE_INDEX or not rest:
        raise ValueError(f"not a pitch: {name!r}")
    semis = NOTE_INDEX[letter]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    midi = 12 * (octave + 1) + semis
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def _t(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def _lowpassed_noise(n, rng, lo_hz, hi_hz):
    """White noise band-limited in the frequency domain (soft edges so it does not ring)."""
    spectrum = np.fft.rfft(rng.standard_normal(n))
    f = np.fft.rfftfreq(n, 1.0 / RATE)
    shape = 1.0 / (1.0 + (lo_hz / np.maximum(f, 1.0)) ** 4) / (1.0 + (f / hi_hz) ** 4)
    out = np.fft.irfft(spectrum * shape, n)
    return out / (np.max(np.abs(out)) + 1e-9)


def koto(freq, duration, velocity, rng):
    """Plucked silk string: slightly stretched partials, bright attack whose upper partials die first."""
    ring = max(duration, 1.6) + 0.8
    t = _t(ring)
    out = np.zeros_like(t)
    pluck_point = 0.2
    for k in range(1, 12):
        fk = k * freq * np.sqrt(1.0 + 0.00025 * k * k)
        if fk > RATE * 0.45:
            break
        amp = abs(np.sin(np.pi * k * pluck_point)) / k ** 0.9
        decay = 1.1 + 0.75 * k
        out += amp * np.exp(-decay * t) * np.sin(2 * np.pi * fk * t + 0.3 * k)
    # A small downward settle of the pitch right after the pluck, as the string is pressed.
    attack = np.minimum(t / 0.002, 1.0)
    click = _lowpassed_noise(len(t), rng, 800, 6000) * np.exp(-t / 0.008) * 0.25
    return velocity * attack * (out * 0.45 + click)


def flute(freq, duration, velocity, rng):
    """Bamboo flute: a slide into the note, breath noise, vibrato that grows as the note is held."""
    length = duration + 0.25
    t = _t(length)
    slide = -0.05 * np.exp(-t / 0.06)                        # starts a little flat and rises into pitch
    vibrato = 0.006 * np.clip((t - 0.35) / 0.5, 0.0, 1.0) * np.sin(2 * np.pi * 5.2 * t)
    inst = freq * (1.0 + slide + vibrato)
    phase = 2 * np.pi * np.cumsum(inst) / RATE
    tone = np.sin(phase) + 0.28 * np.sin(2 * phase + 0.5) + 0.1 * np.sin(3 * phase + 1.1)
    env = np.minimum(t / 0.08, 1.0) * np.clip((length - t) / 0.22, 0.0, 1.0)
    breath = _lowpassed_noise(len(t), rng, freq * 1.5, 5000) * (0.12 + 0.25 * np.exp(-t / 0.1))
    return velocity * env * (tone * 0.5 + breath * 0.35)


def pad(freq, duration, velocity, rng):
    """Soft sustained tone: three slightly detuned sines with a slow swell, for held chords."""
    length = duration + 0.6
    t = _t(length)
    out = np.zeros_like(t)
    for cents, phase in ((-6, 0.0), (0, 1.3), (7, 2.1)):
        f = freq * 2 ** (cents / 1200)
        out += np.sin(2 * np.pi * f * t + phase) + 0.18 * np.sin(4 * np.pi * f * t + phase)
    env = np.minimum(t / 0.9, 1.0) * np.clip((length - t) / 0.9, 0.0, 1.0)
    swell = 1.0 + 0.15 * np.sin(2 * np.pi * 0.25 * t)
    return velocity * env * swell * out / 3.0


def _drum(t, f_start, f_end, bend, body_decay, noise, noise_decay, rng, lo=60, hi=3000):
    inst = f_end + (f_start - f_end) * np.exp(-t / bend)
    body = np.sin(2 * np.pi * np.cumsum(inst) / RATE) * np.exp(-t / body_decay)
    hit = _lowpassed_noise(len(t), rng, lo, hi) * np.exp(-t / noise_decay) * noise
    return body + hit


def drum(name, duration, velocity, rng):
    """Drums of the play loop: "don" big taiko, "tsu" a softer taiko, "ka" its rim, "shime" the small
    tight drum, "kane" the hand gong."""
    if name == "don":
        t = _t(1.2)
        return velocity * _drum(t, 150, 58, 0.035, 0.38, 0.6, 0.03, rng, 40, 1200)
    if name == "tsu":
        t = _t(0.8)
        return velocity * 0.6 * _drum(t, 170, 75, 0.03, 0.22, 0.5, 0.02, rng, 60, 1500)
    if name == "ka":
        t = _t(0.15)
        return velocity * 0.5 * _drum(t, 1400, 900, 0.01, 0.025, 1.2, 0.012, rng, 1500, 7000)
    if name == "shime":
        t = _t(0.3)
        return velocity * 0.45 * _drum(t, 520, 360, 0.012, 0.07, 0.7, 0.01, rng, 300, 5000)
    if name == "kane":
        t = _t(0.6)
        out = np.zeros_like(t)
        for ratio, amp, decay in ((1.0, 1.0, 0.22), (2.76, 0.6, 0.12), (5.4, 0.4, 0.07), (8.93, 0.25, 0.05)):
            out += amp * np.sin(2 * np.pi * 1250 * ratio * t) * np.exp(-t / decay)
        return velocity * 0.22 * out
    raise ValueError(f"unknown drum {name!r}")


VOICES = {"koto": koto, "flute": flute, "pad": pad, "drum": drum}
DRUMS = {"don", "tsu", "ka", "shime", "kane"}


def circular_reverb(stereo, seconds, wet, rng):
    """Adds a diffuse room by convolving with decaying noise; the convolution is circular over the loop,
    so the reverb of the last bar rings on into the first one exactly as it would when the loop repeats."""
    n = stereo.shape[1]
    t = _t(seconds)
    out = stereo.copy()
    for ch in range(stereo.shape[0]):
        ir = _lowpassed_noise(len(t), rng, 150, 5500) * np.exp(-t / (seconds / 5.0))
        ir[: int(0.012 * RATE)] = 0.0                       # a little pre-delay keeps the attacks clear
        ir /= np.sqrt(np.sum(ir * ir)) + 1e-9
        wet_sig = np.fft.irfft(np.fft.rfft(stereo[ch], n) * np.fft.rfft(ir, n), n)
        out[ch] = stereo[ch] + wet * wet_sig
    return out
