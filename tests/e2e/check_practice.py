#!/usr/bin/python3
"""Runs the desktop program as a tester does over several days of a set clock, in one data directory: a level
played wrong, then a practice round two days later (the day given by the SLICEQUIZ_NOW variable), a subject with
nothing due, and a day that is no day of the calendar. Prints one line per problem; exit status 1 if any.

    check_practice.py PROGRAM ASSETS
"""

import os
import sqlite3
import subprocess
import sys
import tempfile


def run(program, assets, data, arguments, now=None):
    env = dict(os.environ)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    env.pop("SLICEQUIZ_NOW", None)
    if now:
        env["SLICEQUIZ_NOW"] = now
    return subprocess.run([program, "--headless", "--assets", assets, "--data-dir", data] + arguments, env=env,
                          capture_output=True, text=True, errors="replace", timeout=1200)


def main():
    program, assets = sys.argv[1], sys.argv[2]
    problems = []
    with tempfile.TemporaryDirectory(prefix="slicequiz-practice-") as tmp:
        data = os.path.join(tmp, "data")

        level = run(program, assets, data, ["--subject", "bio", "--level", "1", "--autopilot", "wrong",
                                            "--now", "2024-03-01"])
        if level.returncode != 0 or "level-end score=0 lives=3" not in level.stdout:
            problems.append("the level: status %d, %r" % (level.returncode, level.stdout + level.stderr))

        practice = run(program, assets, data, ["--subject", "bio", "--practice", "--autopilot", "wrong"],
                       now="2024-03-03")
        lines = practice.stdout.splitlines()
        # 20 of the 50 due are practised and missed again; the other 30 are still due today.
        expected = "practice-end right=0 total=20 next-due=2024-03-03"
        if practice.returncode != 0 or lines != [expected]:
            problems.append("practice two days later: status %d, stdout %r, stderr %r, expected %r"
                            % (practice.returncode, lines, practice.stderr[-400:], expected))

        with sqlite3.connect(os.path.join(data, "StudyRecord.sqlite")) as db:
            rows = db.execute("SELECT practice, day, outcome, COUNT(*) FROM answers GROUP BY practice, day, outcome"
                              " ORDER BY practice").fetchall()
        if rows != [(0, 19783, "wrong", 50), (1, 19785, "wrong", 20)]:
            problems.append("the study record holds %r" % (rows,))

        nothing = run(program, assets, data, ["--subject", "psych", "--practice", "--now", "2024-03-03"])
        if nothing.returncode != 0 or nothing.stdout.splitlines() != ["practice: nothing is due in psych"]:
            problems.append("an empty queue: status %d, %r" % (nothing.returncode, nothing.stdout + nothing.stderr))

        soon = run(program, assets, data, ["--subject", "bio", "--practice", "--autopilot", "right",
                                           "--now", "2024-03-02"])
        if soon.returncode != 0 or "practice-end right=20 total=20 next-due=2024-03-02" not in soon.stdout:
            problems.append("the day before (the clock gone back): status %d, %r"
                            % (soon.returncode, soon.stdout + soon.stderr[-400:]))

        bad = run(program, assets, data, ["--subject", "bio", "--practice", "--now", "2024-02-30"])
        if bad.returncode == 0 or "no day of the calendar" not in bad.stderr:
            problems.append("--now 2024-02-30: status %d, %r" % (bad.returncode, bad.stderr))
        alone = run(program, assets, data, ["--practice"])
        if alone.returncode != 2 or "give --subject" not in alone.stderr:
            problems.append("--practice without a subject: status %d, %r" % (alone.returncode, alone.stderr))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
