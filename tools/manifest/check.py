#!/usr/bin/env python3
"""Checks the generated assets against what the game asks for (names.txt and the code's own string literals).

For every resource profile: each file resolves through the profile's directory list, each sheet's plist and
picture resolve side by side, each frame is held by a sheet loaded before it is asked for, and each review
file of the databases' levels exists. Over the whole assets directory: every file is asked for by something
and is found by at least one profile. Prints one line per problem ("profile: name: reason"); exit 1 if any.
"""
import argparse
import glob
import os
import plistlib
import re
import sqlite3
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "common"))
import layout  # noqa: E402

NAMES = os.path.join(HERE, "names.txt")
ASSET_SUFFIXES = (".png", ".jpg", ".plist", ".fnt", ".mp3", ".wav", ".sqlite")
# Sources whose string literals name content: the game, and the desktop host's quit prompt.
CODE_GLOBS = ("Classes/**/*.cpp", "Classes/**/*.h", "host/desktop/QuitPrompt.cpp")
# Database file -> subject code of its review files "level_<code>_<level>.plist".
DATABASES = {"db_psych.sqlite": 1, "db_bio.sqlite": 2, "db_physical.sqlite": 3}
REVIEW = re.compile(r"^level_(\d+)_(\d+)\.plist$")


class Manifest:
    def __init__(self):
        self.files, self.sheets, self.sets, self.frames = [], [], {}, []   # frames: (name, set)


def read_names(path=NAMES):
    """Parses names.txt; raises ValueError("path:line: reason") on a malformed line."""
    m = Manifest()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            kind, args = words[0], words[1:]
            where = f"{path}:{number}"
            if kind in ("file", "sheet") and len(args) == 1:
                (m.files if kind == "file" else m.sheets).append(args[0])
            elif kind == "set" and len(args) >= 2:
                m.sets[args[0]] = args[1:]
            elif kind == "frame" and len(args) == 2:
                m.frames.append((args[0], args[1]))
            else:
                raise ValueError(f"{where}: cannot read {line.strip()!r}")
    for name, set_name in m.frames:
        if set_name not in m.sets:
            raise ValueError(f"{path}: frame {name} names the unknown set {set_name}")
    for set_name, sheets in m.sets.items():
        for sheet in sheets:
            if sheet not in m.sheets:
                raise ValueError(f"{path}: set {set_name} names {sheet}, which is not declared as a sheet")
    return m


LITERAL = re.compile(r'(\+\s*)?"((?:[^"\\\n]|\\.)*)"(\s*\+)?')


def code_literals(root=ROOT):
    """String literals of the game's (and the desktop host's) sources that name content: {literal: first "file:line" using it}.

    A literal joined to something else with "+" (prefix + "00.png") is only a piece of a name and is left out.
    """
    found = {}
    paths = [p for pattern in CODE_GLOBS for p in glob.glob(os.path.join(root, pattern), recursive=True)]
    for path in sorted(set(paths)):
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                for before, lit, after in LITERAL.findall(line):
                    if before or after or not lit.endswith(ASSET_SUFFIXES) or lit in ASSET_SUFFIXES:
                        continue
                    found.setdefault(lit, f"{os.path.relpath(path, root)}:{number}")
    return found


def format_to_regex(fmt):
    """A printf format such as "Rest/%s%d_R_%02d.png" as a regex matching the names it can make."""
    out, i = "", 0
    while i < len(fmt):
        m = re.match(r"%[-0-9.]*[dis]", fmt[i:])
        if m:
            out += r"\d+" if m.group(0)[-1] in "di" else r".*"
            i += len(m.group(0))
        else:
            out += re.escape(fmt[i])
            i += 1
    return re.compile("^" + out + "$")


def sheet_frames(assets, profile, sheet, problems):
    """Frame names of one sheet as the profile finds it (empty, with a problem noted, when it cannot)."""
    plist_path = layout.lookup(assets, profile, sheet + ".plist")
    png_path = layout.lookup(assets, profile, sheet + ".png")
    if plist_path is None:
        problems.append(f"{profile}: {sheet}.plist: sheet not found")
        return set()
    if png_path is None:
        problems.append(f"{profile}: {sheet}.png: sheet picture not found")
    elif os.path.dirname(png_path) != os.path.dirname(plist_path):
        problems.append(f"{profile}: {sheet}.png: found in {os.path.relpath(png_path, assets)}, "
                        f"not beside {os.path.relpath(plist_path, assets)}")
    try:
        with open(plist_path, "rb") as f:
            data = plistlib.load(f)
        frames = data["frames"]
        texture = data.get("metadata", {}).get("textureFileName", sheet + ".png")
    except Exception as e:  # any unreadable sheet is a finding, not a crash
        problems.append(f"{profile}: {sheet}.plist: unreadable ({e})")
        return set()
    if texture != sheet + ".png":
        problems.append(f"{profile}: {sheet}.plist: names the picture {texture}, the game loads {sheet}.png")
    return set(frames)


def review_files(assets, profile, problems):
    """Review file names that the databases' level counts call for."""
    names = []
    for db, code in DATABASES.items():
        path = layout.lookup(assets, profile, db)
        if path is None:
            continue  # already reported as a missing file
        try:
            con = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
            row = con.execute("SELECT * FROM levelinfo").fetchone()
            con.close()
            levels = int(row[0]) + int(row[1])
        except Exception as e:
            problems.append(f"{profile}: {db}: levelinfo unreadable ({e})")
            continue
        names += [f"level_{code}_{n}.plist" for n in range(1, levels + 1)]
    return names


def font_pages(path):
    pages = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = re.match(r'page\s+id=\d+\s+file="?([^"\s]+)"?', line)
            if m:
                pages.append(m.group(1))
    return pages


def check(assets, manifest=None, literals=None):
    """Returns the list of problems, each "profile: name: reason" (or "assets: path: reason")."""
    manifest = manifest or read_names()
    literals = code_literals() if literals is None else literals
    problems = []
    known_frames = {name for name, _ in manifest.frames}
    resolved = set()          # absolute paths some profile finds for an asked-for name
    asked = set(manifest.files)
    for sheet in manifest.sheets:
        asked.update((sheet + ".plist", sheet + ".png"))

    for profile in layout.PROFILES:
        def need(name, reason="not found"):
            path = layout.lookup(assets, profile, name)
            if path is None:
                problems.append(f"{profile}: {name}: {reason}")
            else:
                resolved.add(os.path.abspath(path))
            return path

        for name in manifest.files:
            path = need(name)
            if path and name.endswith(".fnt"):
                for page in font_pages(path):
                    asked.add(page)
                    page_path = os.path.join(os.path.dirname(path), page)
                    if not os.path.isfile(page_path):
                        problems.append(f"{profile}: {page}: page of {name} not beside it")
                    else:
                        resolved.add(os.path.abspath(page_path))

        frames_by_sheet = {}
        for sheet in manifest.sheets:
            frames_by_sheet[sheet] = sheet_frames(assets, profile, sheet, problems)
            for suffix in (".plist", ".png"):
                path = layout.lookup(assets, profile, sheet + suffix)
                if path:
                    resolved.add(os.path.abspath(path))
        for name, set_name in manifest.frames:
            sheets = manifest.sets[set_name]
            if not any(name in frames_by_sheet[s] for s in sheets):
                problems.append(f"{profile}: {name}: frame in none of the sheets of {set_name} "
                                f"({', '.join(sheets)})")

        for name in review_files(assets, profile, problems):
            asked.add(name)
            need(name, "review file of an existing level not found")

        all_frames = set().union(*frames_by_sheet.values()) if frames_by_sheet else set()
        for lit, where in sorted(literals.items()):
            if "%" in lit:
                continue  # a family; its members are listed in names.txt
            if lit in known_frames or lit in all_frames:
                continue
            need(lit, f"asked for by {where}, neither a file nor a frame of any sheet")

    # A format stands for the files it can name only when it has a stem of its own ("bg_%d.jpg"): a generic
    # builder such as "%s%d.png" would otherwise excuse any file at all.
    patterns = [format_to_regex(lit) for lit in literals if lit.find("%") >= 2] + [REVIEW]
    asked.update(lit for lit in literals if "%" not in lit)
    for path in sorted(glob.glob(os.path.join(assets, "**", "*"), recursive=True)):
        if not os.path.isfile(path):
            continue
        rel = os.path.relpath(path, assets)
        base = os.path.basename(path)
        if not (base in asked or any(p.match(base) for p in patterns)):
            problems.append(f"assets: {rel}: made but asked for by nothing")
        elif os.path.abspath(path) not in resolved and not REVIEW.match(base):
            problems.append(f"assets: {rel}: asked for, but no profile finds this copy "
                            f"(outside the searched directories or behind another copy)")
    return problems


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--assets", default=os.path.join(ROOT, "build", "assets"), help="assets directory")
    args = ap.parse_args(argv)
    try:
        problems = check(args.assets)
    except (OSError, ValueError) as e:
        print(e, file=sys.stderr)
        return 1
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
