#!/usr/bin/python3
"""Stops the desktop program with a signal, as a desktop session or a service manager does, and checks that it
ends through its normal path: within five seconds, with status 0 and no report of a sanitizer.

    stop_by_signal.py PROGRAM ASSETS
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")


def stop(program, assets, signum):
    with tempfile.TemporaryDirectory(prefix="slicequiz-signal-") as tmp:
        env = dict(os.environ)
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        process = subprocess.Popen([program, "--headless", "--assets", assets, "--data-dir", os.path.join(tmp, "d")],
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
        time.sleep(3)  # well past the first frames
        if process.poll() is not None:
            return ["%s: ended by itself with status %d before the signal" % (signum.name, process.returncode)]
        process.send_signal(signum)
        sent = time.monotonic()
        try:
            out, err = process.communicate(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.communicate()
            return ["%s: still running 5 s after the signal" % signum.name]
        problems = []
        if process.returncode != 0:
            problems.append("%s: exit status %d" % (signum.name, process.returncode))
        problems += ["%s: %s" % (signum.name, line) for line in err.splitlines() if any(r in line for r in REPORTS)]
        print("%s: ended in %.2f s" % (signum.name, time.monotonic() - sent))
        return problems


def main(program, assets):
    problems = []
    for signum in (signal.SIGTERM, signal.SIGINT):
        problems += stop(program, assets, signum)
    for p in problems:
        print("stop_by_signal: %s" % p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print("usage: stop_by_signal.py PROGRAM ASSETS", file=sys.stderr)
        sys.exit(2)
    sys.exit(main(os.path.abspath(sys.argv[1]), sys.argv[2]))
