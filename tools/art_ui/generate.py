#!/usr/bin/env python3
"""Draws every picture the game loads by file name, for every resource profile, into an assets directory.

Usage: generate.py --out <assets-dir> [--only NAME] [--jobs N]
       generate.py --list      (prints the relative path of every file it writes, one a line)
Prints nothing on success; on a problem prints "file: reason" and exits with status 1.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "common"))


def _fail(msg):
    sys.stderr.write(msg.rstrip() + "\n")
    sys.exit(1)


def _drawers():
    import draw
    import instructions
    table = {}
    for mod in (draw, instructions):
        for k, v in vars(mod).items():
            if callable(v) and not k.startswith("_"):
                table.setdefault(k, v)
    return table


def check_table(pictures):
    """Finds mistakes in the picture table before anything is drawn."""
    import pictures as pmod
    drawers = _drawers()
    seen = set()
    for p in pictures:
        where = "pictures.py: " + p.name
        if p.name in seen:
            raise ValueError(f"{where}: listed twice")
        seen.add(p.name)
        if not p.name.endswith((".png", ".jpg")):
            raise ValueError(f"{where}: a picture name ends in .png or .jpg")
        if p.rule not in ("profile", "height"):
            raise ValueError(f"{where}: unknown directory rule '{p.rule}'")
        if p.draw not in drawers:
            raise ValueError(f"{where}: no drawing function '{p.draw}'")
        for prof in p.profiles():
            w, h = p.size(prof)
            if w <= 0 or h <= 0:
                raise ValueError(f"{where}: empty size {w}x{h} for {prof}")
    return pmod


def render(job):
    """Draws one picture for one profile and writes it; returns an error text or None."""
    name, profile, out = job
    try:
        import layout
        import pictures
        import style
        pic = pictures.by_name()[name]
        w, h = pic.size(profile)
        fn = _drawers()[pic.draw]
        img = fn(w, h, layout.art_scale(profile), profile, **pictures.args_for(pic, profile))
        if img.size != (w, h):
            return f"draw.py: {pic.draw} drew {name} at {img.size[0]}x{img.size[1]}, expected {w}x{h}"
        d = os.path.join(out, pic.directory(profile))
        os.makedirs(d, exist_ok=True)
        path = os.path.join(d, name)
        tmp = path + ".tmp"
        try:
            if name.endswith(".jpg"):
                img.convert("RGB").save(tmp, "JPEG", quality=90, optimize=False, subsampling=0)
            else:
                img.convert("RGBA").save(tmp, "PNG", compress_level=3)
            os.replace(tmp, path)
        finally:
            if os.path.exists(tmp):
                os.remove(tmp)
        return None
    except style.ArtError as e:
        return str(e)
    except Exception as e:  # report the picture that failed, with the reason
        import traceback
        tb = traceback.extract_tb(e.__traceback__)[-1]
        return f"{os.path.basename(tb.filename)}:{tb.lineno}: drawing {name} for {profile}: {type(e).__name__}: {e}"


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", help="assets directory")
    ap.add_argument("--list", action="store_true", help="print the files it writes and stop")
    ap.add_argument("--only", action="append", help="draw only this picture (may be repeated)")
    ap.add_argument("--jobs", type=int, default=0, help="worker processes (default: one per core)")
    a = ap.parse_args(argv)

    import pictures
    import style
    try:
        for f in style.FONT_FILES.values():
            if not os.path.isfile(f):
                raise style.ArtError(f, "font file missing")
        check_table(pictures.PICTURES)
    except (ValueError, style.ArtError) as e:
        _fail(str(e))

    if a.list:
        sys.stdout.write("".join(f + "\n" for f in pictures.outputs()))
        return 0
    if not a.out:
        ap.error("--out is required")

    names = [p.name for p in pictures.PICTURES]
    if a.only:
        for n in a.only:
            if n not in names:
                _fail(f"pictures.py: no picture named '{n}'")
        names = [n for n in names if n in a.only]
    table = pictures.by_name()
    jobs = [(n, prof, a.out) for n in names for prof in table[n].profiles()]
    # Big pictures first, so the pool ends evenly.
    jobs.sort(key=lambda j: -table[j[0]].size(j[1])[0] * table[j[0]].size(j[1])[1])

    n_jobs = a.jobs or os.cpu_count() or 1
    if n_jobs <= 1 or len(jobs) <= 2:
        errors = [render(j) for j in jobs]
    else:
        import multiprocessing as mp
        with mp.get_context("fork").Pool(min(n_jobs, len(jobs))) as pool:
            errors = pool.map(render, jobs, chunksize=1)
    errors = [e for e in errors if e]
    if errors:
        _fail("\n".join(errors))
    return 0


if __name__ == "__main__":
    sys.exit(main())
