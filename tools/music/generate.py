#!/usr/bin/env python3
"""Synthesises the two music loops from the scores in content/music/*.yaml and encodes them to MP3 in <out>/sounds/.

Loop seams: a loop is exactly a whole number of bars long. Everything is rendered into a buffer one tail
longer than the loop, and the tail (strings and drums still ringing after the last bar) is mixed back onto the
start, which is what the listener hears when the loop repeats; the reverb is a circular convolution over the
loop for the same reason. LAME puts its encoder delay and end padding into the LAME info tag, and gapless
decoders (mpg123, which SDL_mixer uses here) cut both, so the decoded stream is exactly the loop again.
Notes are placed on whole samples and the timing jitter is seeded, so a run is repeatable bit for bit.
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import wave

import numpy as np
import yaml

import synth

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DEFAULT_SRC = os.path.join(ROOT, "content", "music")
LAME = ["lame", "--quiet", "-b", "128", "--resample", "44.1"]
TAIL_SECONDS = 4.0
PEAK = 0.89  # -1 dBFS, headroom for the encoder


class ScoreError(Exception):
    pass


def parse_track(text, beats_per_bar, where):
    """Returns [(start beat, [pitch or drum names], velocity, beats)] and the number of bars.

    A score is bars separated by "|"; "%" repeats the previous bar; a token is NAME[+NAME...][@VEL]:BEATS,
    with "r" for a rest.
    """
    lines = [line.split("#", 1)[0] for line in text.splitlines()]
    bars = [b.split() for b in " ".join(lines).split("|")]
    if bars and not bars[-1]:
        bars.pop()
    events, previous = [], None
    for index, tokens in enumerate(bars):
        bar_no = index + 1
        if tokens == ["%"]:
            if previous is None:
                raise ScoreError(f"{where}: bar 1 cannot repeat a previous bar")
            tokens = previous
        total = 0.0
        for token in tokens:
            if ":" not in token:
                raise ScoreError(f"{where}: bar {bar_no}: {token!r} has no duration (NAME:BEATS)")
            head, beats_text = token.rsplit(":", 1)
            try:
                beats = float(beats_text)
            except ValueError:
                raise ScoreError(f"{where}: bar {bar_no}: bad duration in {token!r}")
            velocity = 1.0
            if "@" in head:
                head, vel_text = head.split("@", 1)
                try:
                    velocity = float(vel_text)
                except ValueError:
                    raise ScoreError(f"{where}: bar {bar_no}: bad velocity in {token!r}")
            if head != "r":
                events.append((index * beats_per_bar + total, head.split("+"), velocity, beats))
            total += beats
        if abs(total - beats_per_bar) > 1e-6:
            raise ScoreError(f"{where}: bar {bar_no} holds {total:g} beats, not {beats_per_bar}")
        previous = tokens
    return events, len(bars)


def render(score, path):
    rate = synth.RATE
    tempo, bpb, bars = score["tempo"], score["beats_per_bar"], score["bars"]
    beat_seconds = 60.0 / tempo
    loop_exact = bars * bpb * beat_seconds * rate
    loop = int(round(loop_exact))
    if abs(loop - loop_exact) > 1e-6:
        raise ScoreError(f"{path}: {bars} bars at {tempo} bpm is not a whole number of samples")
    tail = int(TAIL_SECONDS * rate)
    buf = np.zeros((2, loop + tail))
    rng = np.random.default_rng(score.get("seed", 1))
    for track in score["tracks"]:
        name = track.get("name", track["voice"])
        where = f"{path}: track {name}"
        voice = synth.VOICES.get(track["voice"])
        if voice is None:
            raise ScoreError(f"{where}: unknown voice {track['voice']!r}")
        events, count = parse_track(track["score"], bpb, where)
        if count != bars:
            raise ScoreError(f"{where}: {count} bars, the loop has {bars}")
        pan = track.get("pan", 0.0)
        gains = (np.cos((pan + 1) * np.pi / 4), np.sin((pan + 1) * np.pi / 4))
        gain, jitter = track.get("gain", 1.0), track.get("jitter_ms", 0.0)
        for start, names, velocity, beats in events:
            for note in names:
                if track["voice"] == "drum":
                    if note not in synth.DRUMS:
                        raise ScoreError(f"{where}: unknown drum {note!r}")
                    arg = note
                else:
                    try:
                        arg = synth.pitch_to_hz(note)
                    except ValueError as e:
                        raise ScoreError(f"{where}: {e}")
                human = 1.0 + rng.uniform(-0.06, 0.06)
                sound = voice(arg, beats * beat_seconds, velocity * human, rng) * gain
                at = int(round(start * beat_seconds * rate + rng.uniform(0, jitter) * rate / 1000.0))
                end = min(at + len(sound), buf.shape[1])
                buf[0, at:end] += gains[0] * sound[: end - at]
                buf[1, at:end] += gains[1] * sound[: end - at]
    # Wrap-around mix: what rings past the last bar is heard over the first one when the loop repeats.
    out = buf[:, :loop].copy()
    out[:, :tail] += buf[:, loop:loop + tail]
    reverb = score.get("reverb")
    if reverb:
        out = synth.circular_reverb(out, reverb["seconds"], reverb["wet"], rng)
    out -= out.mean(axis=1, keepdims=True)
    peak = np.max(np.abs(out))
    if peak <= 0:
        raise ScoreError(f"{path}: the loop is silent")
    return out * (PEAK / peak)


def write_wav(samples, path):
    pcm = np.clip(np.round(samples.T * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(synth.RATE)
        w.writeframes(pcm.tobytes())


def encode(wav_path, mp3_path):
    if shutil.which("lame") is None:
        raise ScoreError(f"{mp3_path}: the lame encoder is not installed")
    tmp = mp3_path + ".tmp"
    proc = subprocess.run(LAME + [wav_path, tmp], capture_output=True, text=True)
    if proc.returncode != 0:
        raise ScoreError(f"{mp3_path}: lame failed: {proc.stderr.strip()}")
    os.replace(tmp, mp3_path)


def load_score(path):
    try:
        with open(path, encoding="utf-8") as f:
            score = yaml.safe_load(f)
    except (OSError, yaml.YAMLError) as e:
        raise ScoreError(f"{path}: cannot read: {e}")
    for key in ("file", "tempo", "beats_per_bar", "bars", "tracks"):
        if not isinstance(score, dict) or key not in score:
            raise ScoreError(f"{path}: missing \"{key}\"")
    return score


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", required=True, help="assets directory")
    ap.add_argument("--src", default=DEFAULT_SRC, help="directory of the score files")
    ap.add_argument("--wav", help="also keep the rendered loops as WAV files in this directory")
    args = ap.parse_args(argv)
    sounds = os.path.join(args.out, "sounds")
    os.makedirs(sounds, exist_ok=True)
    try:
        paths = sorted(glob.glob(os.path.join(args.src, "*.yaml")))
        if not paths:
            raise ScoreError(f"{args.src}: no score files")
        with tempfile.TemporaryDirectory() as tmp:
            for path in paths:
                score = load_score(path)
                samples = render(score, path)
                stem = os.path.splitext(score["file"])[0]
                wav = os.path.join(args.wav or tmp, stem + ".wav")
                if args.wav:
                    os.makedirs(args.wav, exist_ok=True)
                write_wav(samples, wav)
                encode(wav, os.path.join(sounds, score["file"]))
    except ScoreError as e:
        print(e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
