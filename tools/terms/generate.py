#!/usr/bin/env python3
"""Turns content/terms/terms.txt into "Common/termsPlist.plist": one string per paragraph, keys "item1".."itemN"."""
import argparse
import os
import plistlib
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DEFAULT_SRC = os.path.join(ROOT, "content", "terms", "terms.txt")


class TermsError(Exception):
    pass


def drawable(ch):
    # The terms are drawn with "fontArial.fnt", which holds printable ASCII and Latin-1 letters.
    code = ord(ch)
    return 32 <= code <= 126 or 160 <= code <= 255


def parse(path):
    """Returns the paragraphs of a terms source: blank lines separate them, "#" lines are comments."""
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except (OSError, UnicodeDecodeError) as e:
        raise TermsError(f"{path}: cannot read: {e}")
    paragraphs, current = [], []
    for number, line in enumerate(lines, 1):
        if line.startswith("#"):
            continue
        text = line.strip()
        if not text:
            if current:
                paragraphs.append(" ".join(current))
                current = []
            continue
        for ch in text:
            if not drawable(ch):
                raise TermsError(f"{path}:{number}: character {ch!r} (U+{ord(ch):04X}) is not in the game's font")
        current.append(text)
    if current:
        paragraphs.append(" ".join(current))
    if not paragraphs:
        raise TermsError(f"{path}: no paragraphs")
    return paragraphs


def write_plist(paragraphs, out_dir):
    target_dir = os.path.join(out_dir, "Common")
    os.makedirs(target_dir, exist_ok=True)
    target = os.path.join(target_dir, "termsPlist.plist")
    items = {f"item{i}": text for i, text in enumerate(paragraphs, 1)}
    tmp = target + ".tmp"
    with open(tmp, "wb") as f:
        plistlib.dump(items, f, fmt=plistlib.FMT_XML, sort_keys=False)
    os.replace(tmp, target)
    return target


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", required=True, help="assets directory")
    ap.add_argument("--src", default=DEFAULT_SRC, help="terms source text")
    args = ap.parse_args(argv)
    try:
        write_plist(parse(args.src), args.out)
    except TermsError as e:
        print(e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
