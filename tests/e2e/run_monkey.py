#!/usr/bin/python3
"""Runs monkey seeds of the desktop program in parallel and checks each run.

    run_monkey.py PROGRAM ASSETS (--seeds N | --seconds S) [--frames F] [--jobs J]

A run passes when it ends with status 0, prints its "monkey:" line and no sanitizer reports; the screens it
reached are gathered. With --seeds, seeds 1..N run; with --seconds, new seeds start until the time is up.
"""

import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile
import time

REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY:")


def run(program, assets, seed, frames):
    with tempfile.TemporaryDirectory(prefix="slicequiz-monkey-") as tmp:
        env = dict(os.environ)
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
        env.setdefault("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1")
        try:
            done = subprocess.run([program, "--headless", "--monkey", str(seed), "--frames", str(frames),
                                   "--assets", assets, "--data-dir", os.path.join(tmp, "d")],
                                  capture_output=True, text=True, errors="replace", env=env, timeout=900)
        except subprocess.TimeoutExpired:
            return seed, ["no end within 900 s"], []
    problems = []
    if done.returncode != 0:
        problems.append("exit status %d" % done.returncode)
    problems += [line for line in done.stderr.splitlines() if any(r in line for r in REPORTS)][:20]
    reports = [line for line in done.stdout.splitlines() if line.startswith("monkey:")]
    if not reports:
        problems.append("no monkey line")
    screens = reports[0].split(":", 2)[2].split() if reports and reports[0].count(":") >= 2 else []
    if problems:
        problems += done.stderr.splitlines()[-30:]
    return seed, problems, screens


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("assets")
    parser.add_argument("--seeds", type=int)
    parser.add_argument("--seconds", type=float)
    parser.add_argument("--frames", type=int, default=3000)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    deadline = time.monotonic() + (args.seconds or 0)
    screens = set()
    seeds_run = 0
    next_seed = 1
    failed = None
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        running = set()

        def more():
            if args.seeds is not None:
                return next_seed <= args.seeds
            return time.monotonic() < deadline

        while failed is None and (running or more()):
            while failed is None and len(running) < args.jobs and more():
                running.add(pool.submit(run, program, args.assets, next_seed, args.frames))
                next_seed += 1
            done, running = concurrent.futures.wait(running, return_when=concurrent.futures.FIRST_COMPLETED)
            for future in done:
                seed, problems, reached = future.result()
                seeds_run += 1
                screens.update(reached)
                if problems and failed is None:
                    failed = (seed, problems)
        for future in running:
            future.cancel()
    if failed:
        seed, problems = failed
        print("monkey: seed %d failed (rerun: %s --headless --monkey %d --frames %d)" %
              (seed, args.program, seed, args.frames), file=sys.stderr)
        for line in problems:
            print("  %s" % line, file=sys.stderr)
        return 1
    print("monkey: %d seeds of %d frames, no fault; screens reached: %s" %
          (seeds_run, args.frames, " ".join(sorted(screens))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
