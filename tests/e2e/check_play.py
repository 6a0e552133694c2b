#!/usr/bin/python3
"""Checks what the play command left behind: check_play.py PICTURE LOG

Fails when the picture is missing or blank, or when the game's log names a file that was not found (the
build's own status lines, "-- Looking for ... - not found", are not the game's).
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from run_program import picture_problem  # noqa: E402


def main(picture, log):
    problems = []
    problem = picture_problem(picture)
    if problem:
        problems.append(problem)
    with open(log, errors="replace") as f:
        problems += ["%s: %s" % (log, line.rstrip()) for line in f
                     if "not found" in line and not line.startswith("-- ")]
    for p in problems:
        print("check_play: %s" % p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print("usage: check_play.py PICTURE LOG", file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
