#!/usr/bin/python3
"""Runs the desktop program the way a tester or a new user does and checks what it leaves behind.

    run_program.py PROGRAM [checks] -- ARGUMENTS...

The program runs in a fresh temporary directory (its working directory, so a script's `shot` files land
there); "{tmp}" in an argument is that directory, and "--data-dir {tmp}/data" is added unless given. Checks:

    --status N             the exit status (default 0)
    --stderr-has TEXT      a line of stderr holds TEXT (repeatable)
    --stdout-has TEXT      a line of stdout holds TEXT (repeatable)
    --no-log TEXT          no line of stdout or stderr holds TEXT (repeatable)
    --picture FILE         FILE (relative to the temporary directory) is a PNG that is not blank (repeatable)
    --quiet-level DB:N     no question or answer text of level N of the database DB shows in the output
"""

import argparse
import os
import sqlite3
import subprocess
import sys
import tempfile

from PIL import Image


def picture_problem(path):
    if not os.path.isfile(path):
        return "%s was not written" % path
    with Image.open(path) as image:
        rgb = image.convert("RGB")
        small = rgb.resize((64, 48))
        colours = len(set(small.getdata()))
    # A blank or black window gives one or two colours; any screen with its art gives hundreds.
    if colours < 16:
        return "%s is blank (%d colours)" % (path, colours)
    return None


def level_texts(db_and_level):
    """The question texts and longer answers of one level, given as DATABASE:LEVEL."""
    db, level = db_and_level.rsplit(":", 1)
    with sqlite3.connect("file:%s?mode=ro" % db, uri=True) as connection:
        rows = connection.execute(
            "SELECT Questions, Ans_1, Ans_2, Ans_3, Ans_4 FROM level_%d" % int(level)).fetchall()
    # Short answers ("Two", "64") could appear in any line by chance; the questions and the longer answers
    # cannot.
    return sorted({t for row in rows for i, t in enumerate(row) if t and (i == 0 or len(t) >= 12)})


def main():
    argv = sys.argv[1:]
    if "--" not in argv:
        print("usage: run_program.py PROGRAM [checks] -- ARGUMENTS...", file=sys.stderr)
        return 2
    split = argv.index("--")
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--status", type=int, default=0)
    parser.add_argument("--stderr-has", action="append", default=[])
    parser.add_argument("--stdout-has", action="append", default=[])
    parser.add_argument("--no-log", action="append", default=[])
    parser.add_argument("--picture", action="append", default=[])
    parser.add_argument("--quiet-level")
    options = parser.parse_args(argv[:split])
    with tempfile.TemporaryDirectory(prefix="slicequiz-run-") as tmp:
        arguments = [a.replace("{tmp}", tmp) for a in argv[split + 1:]]
        if "--data-dir" not in arguments:
            arguments += ["--data-dir", os.path.join(tmp, "data")]
        env = dict(os.environ)
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        run = subprocess.run([os.path.abspath(options.program)] + arguments, cwd=tmp, env=env,
                             capture_output=True, text=True, errors="replace", timeout=1200)
        problems = []
        if run.returncode != options.status:
            problems.append("exit status %d, expected %d" % (run.returncode, options.status))
        lines = run.stdout.splitlines() + run.stderr.splitlines()
        for text in options.stderr_has:
            if not any(text in line for line in run.stderr.splitlines()):
                problems.append("no line of stderr holds %r" % text)
        for text in options.stdout_has:
            if not any(text in line for line in run.stdout.splitlines()):
                problems.append("no line of stdout holds %r" % text)
        for text in options.no_log:
            problems += ["output holds %r: %s" % (text, line) for line in lines if text in line][:5]
        for name in options.picture:
            problem = picture_problem(os.path.join(tmp, name))
            if problem:
                problems.append(problem)
        if options.quiet_level:
            shown = [t for t in level_texts(options.quiet_level) if any(t in line for line in lines)]
            problems += ["the output shows the level's text %r" % t for t in shown[:5]]
        sys.stdout.write(run.stdout)
        sys.stderr.write(run.stderr)
        for problem in problems:
            print("run_program: %s" % problem, file=sys.stderr)
        return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
