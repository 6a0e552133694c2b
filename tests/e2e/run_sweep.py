#!/usr/bin/python3
"""The content sweep: damages every built file in turn and walks every screen over the damaged content.

    run_sweep.py PROGRAM ASSETS [--sample] [--every-profile] [--jobs J] [--frames F] [--seed S]
                 [--timeout SECONDS] [--case FILE:FAULT [--profile NAME] [--keep DIR]]

A case is one file of ASSETS (its path below ASSETS) and one fault: "missing" (removed), "half" (cut to half its
bytes) or "random" (random bytes of the same length, seeded by the case). Each case gets a tree of hard links to
ASSETS with that one file replaced (ASSETS itself is never touched), a fresh data directory, and one run of

    PROGRAM --headless --window WxH --walk --monkey SEED --frames F --verbose --assets TREE --data-dir DATA

(every screen of the program's table with its variants, a few seconds of play on each subject with the pause
overlay, then the monkey) on a resource profile that loads the file. A run that ends by a signal or with a
non-zero status is a crash; one that outlives the time limit is a hang; one that ends with status 0 without
the walk's and the monkey's report lines ended early. A clean walk on each profile first
tells which files are read (the log's "read PATH" debug lines); for a case whose file is read there, the
damaged run must name the file (its base name) in a warning, unless the game read another file of that name
from a later directory of the profile's list instead (a missing file stood in for by design).

--sample runs one case per kind of file (extension) and fault, each fault on another file of that kind (the
test command runs this, in the sanitizer build, with the clean walks in the plain build: --clean-program). --every-profile runs each case on every profile that loads its file, not only the
first. --case runs the given cases only and prints the command of each run; with --keep the damaged tree and
the log stay in DIR. Prints a table; exit status 1 on any crash, hang or damaged file loaded but not named.
"""

import argparse
import concurrent.futures
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "common"))
import layout  # noqa: E402

FAULTS = ("missing", "half", "random")
READ = re.compile(r"^(?:FileUtils|TextureCache|AudioEngine): read (/\S+)")
WARNING = "warning: "


def profile_window(profile):
    width, height = layout.PROFILES[profile]
    return "%dx%d" % (width, height)


def built_files(assets):
    files = []
    for directory, _, names in os.walk(assets):
        for name in names:
            files.append(os.path.relpath(os.path.join(directory, name), assets))
    return sorted(files)


def searching_profiles(rel):
    """The profiles whose directory lists hold the file's directory."""
    directory = os.path.dirname(rel)
    return [p for p in layout.PROFILES if directory in layout.SEARCH_DIRS[p] + layout.SHARED_DIRS + [""]]


def damage(path, fault, seed):
    size = os.path.getsize(path)
    with open(path, "rb") as f:
        data = f.read()
    # The tree holds hard links to the real content: unlink first, never write through the link.
    os.unlink(path)
    if fault == "missing":
        return
    if fault == "half":
        data = data[:size // 2]
    else:
        data = random.Random(seed).randbytes(size)
    with open(path, "wb") as f:
        f.write(data)


class Run:
    """One program run over a tree: its status, what it read and what it warned about."""

    def __init__(self, command, status, hung, seconds, reads, warnings, tail, finished=True):
        self.command = command
        self.finished = finished
        self.status = status
        self.hung = hung
        self.seconds = seconds
        self.reads = reads
        self.warnings = warnings
        self.tail = tail


def walk(program, tree, profile, data, log, options):
    command = [program, "--headless", "--window", profile_window(profile), "--walk", "--monkey", str(options.seed),
               "--frames", str(options.frames), "--verbose", "--assets", tree, "--data-dir", data]
    env = dict(os.environ)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
    env.setdefault("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1")
    started = time.monotonic()
    hung = False
    with open(log, "w") as out:
        process = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT, env=env, cwd=os.path.dirname(data),
                                   start_new_session=True)
        try:
            status = process.wait(timeout=options.timeout)
        except subprocess.TimeoutExpired:
            hung = True
            os.killpg(process.pid, signal.SIGKILL)
            status = process.wait()
    seconds = time.monotonic() - started
    reads = set()
    warnings = []
    prefix = tree.rstrip("/") + "/"
    with open(log, errors="replace") as f:
        lines = f.read().splitlines()
    for line in lines:
        match = READ.match(line)
        if match and match.group(1).startswith(prefix):
            reads.add(match.group(1)[len(prefix):])
        elif line.startswith(WARNING):
            warnings.append(line[len(WARNING):].replace(prefix, "{assets}/"))
    # Both report lines: the walk reached its end and the monkey had all its frames.
    finished = any(line.startswith("walk: ") for line in lines) and any(
        line.startswith("monkey: %d frames" % options.frames) for line in lines)
    return Run(command, status, hung, seconds, reads, warnings, lines[-15:], finished)


def link_tree(assets, tree):
    subprocess.run(["cp", "-al", assets, tree], check=True)


def case_seed(rel, fault):
    return zlib.crc32(("%s:%s" % (rel, fault)).encode())


class Case:
    def __init__(self, rel, fault, profile):
        self.rel = rel
        self.fault = fault
        self.profile = profile
        self.loaded = False
        self.run = None
        self.named = False
        self.stood_in = None
        self.error = None

    @property
    def name(self):
        return "%s:%s" % (self.rel, self.fault)

    def problem(self):
        if self.error:
            return self.error
        if self.run.hung:
            return "hang (no end within the time limit)"
        if self.run.status != 0:
            how = "signal %d" % -self.run.status if self.run.status < 0 else "exit status %d" % self.run.status
            return "crash (%s)" % how
        if not self.run.finished:
            return "ended with status 0 before the end of the walk and the monkey"
        if self.loaded and not self.named and not self.stood_in:
            return "read, but no warning names %s" % os.path.basename(self.rel)
        return None


def run_case(case, program, assets, baseline, options):
    try:
        return damaged_walk(case, program, assets, baseline, options)
    except OSError as error:
        case.run = Run([program], 1, False, 0, set(), [], [])
        case.error = "the sweep could not run it: %s" % error
        return case


def damaged_walk(case, program, assets, baseline, options):
    keep = options.keep
    tmp = keep or tempfile.mkdtemp(prefix="slicequiz-sweep-")
    if keep:
        shutil.rmtree(tmp, ignore_errors=True)
        os.makedirs(tmp)
    tree = os.path.join(tmp, "assets")
    try:
        link_tree(assets, tree)
        damage(os.path.join(tree, case.rel), case.fault, case_seed(case.rel, case.fault))
        case.run = walk(program, tree, case.profile, os.path.join(tmp, "data"), os.path.join(tmp, "log.txt"), options)
        clean = baseline[case.profile]
        case.loaded = case.rel in clean.reads
        base = os.path.basename(case.rel)
        known = set(clean.warnings)
        # The name on its own, not inside a longer one ("line.png" is not named by "Decline.png").
        named = re.compile(r"(?<![\w.-])%s(?!\w)" % re.escape(base))
        case.named = any(named.search(w) for w in case.run.warnings if w not in known)
        if case.fault == "missing":
            others = [r for r in case.run.reads if os.path.basename(r) == base and r != case.rel]
            case.stood_in = others[0] if others else None
    finally:
        if not keep:
            shutil.rmtree(tmp, ignore_errors=True)
    return case


def choose_cases(files, baseline, options):
    profiles = list(layout.PROFILES)
    cases = []
    for rel in files:
        loading = [p for p in profiles if rel in baseline[p].reads]
        chosen = loading if options.every_profile else loading[:1]
        if not chosen:
            chosen = (searching_profiles(rel) or profiles)[:1]
        for fault in FAULTS:
            cases += [Case(rel, fault, p) for p in chosen]
    if options.sample:
        # One case per extension and fault, each fault on another file of the kind, among the files read.
        by_kind = {}
        for rel in files:
            if any(rel in baseline[p].reads for p in profiles):
                by_kind.setdefault(os.path.splitext(rel)[1], []).append(rel)
        picked = []
        for kind, rels in sorted(by_kind.items()):
            for i, fault in enumerate(FAULTS):
                rel = rels[(i * len(rels)) // len(FAULTS)]
                picked += [c for c in cases if c.rel == rel and c.fault == fault][:1]
        cases = picked
    return cases


def reproduce(case, options):
    script = os.path.relpath(os.path.abspath(__file__))
    return "%s %s %s --case %s --profile %s --keep /tmp/sweep-case" % (
        script, options.program, options.assets, case.name, case.profile)


def print_table(cases, files, baseline, seconds, options):
    rows = []
    for fault in FAULTS + ("all",):
        chosen = [c for c in cases if fault in ("all", c.fault)]
        rows.append((fault, len(chosen), sum(c.loaded for c in chosen),
                     sum(c.run.status != 0 and not c.run.hung for c in chosen), sum(c.run.hung for c in chosen),
                     sum(c.run.status == 0 and not c.run.hung and not c.run.finished for c in chosen),
                     sum(c.loaded and not c.named and not c.stood_in for c in chosen),
                     sum(bool(c.stood_in) for c in chosen)))
    read = set().union(*(b.reads for b in baseline.values()))
    print("sweep: %d cases over %d built files, on %d cores, in %.0f s; each a walk of every screen and the monkey "
          "(seed %d, %d frames)" % (len(cases), len(set(c.rel for c in cases)), options.jobs, seconds, options.seed,
                                    options.frames))
    print("clean walks: " + ", ".join("%s %d files read in %.1f s" % (p, len(b.reads), b.seconds)
                                       for p, b in baseline.items()) +
          "; %d of the %d built files read by some profile" % (len(read & set(files)), len(files)))
    print()
    print("| fault | cases | file read by the walk | crashes | hangs | ended early | read but not named "
          "| missing, another of the name read |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|")
    for row in rows:
        print("| %s | %d | %d | %d | %d | %d | %d | %d |" % row)
    unread = sorted(set(files) - read)
    if unread and not options.case and not options.sample:
        print()
        print("built files no walk reads (%d): %s" % (len(unread), " ".join(unread)))
    stood = [c for c in cases if c.stood_in]
    if stood:
        print()
        print("missing files whose name another directory of the profile's list answered:")
        for c in stood:
            print("  %s on %s: %s" % (c.rel, c.profile, c.stood_in))
    failing = [c for c in cases if c.problem()]
    if failing:
        print()
        print("failing cases (%d):" % len(failing))
        for c in failing:
            print("  %s on %s: %s" % (c.name, c.profile, c.problem()))
            print("    reproduce: %s" % reproduce(c, options))
    return failing


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("assets")
    parser.add_argument("--sample", action="store_true")
    parser.add_argument("--every-profile", action="store_true")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--frames", type=int, default=1500, help="monkey frames after the walk")
    parser.add_argument("--seed", type=int, default=1, help="the monkey's seed")
    parser.add_argument("--timeout", type=float, help="seconds a run may take (default: from the clean walks)")
    parser.add_argument("--case", action="append", default=[], help="FILE:FAULT, repeatable")
    parser.add_argument("--profile", choices=list(layout.PROFILES))
    parser.add_argument("--keep", help="with one --case: the directory for its tree and log")
    parser.add_argument("--clean-program", help="another build of the same program for the clean walks (a plain "
                        "build while the cases run in the sanitizer build: the same files are read, sooner)")
    options = parser.parse_args()
    if options.keep and len(options.case) != 1:
        parser.error("--keep goes with one --case")
    if options.clean_program and not options.timeout:
        parser.error("--clean-program wants --timeout: the clean walks' time says nothing of the cases' program")
    assets = os.path.normpath(os.path.abspath(options.assets))
    files = built_files(assets)
    started = time.monotonic()
    # Every run uses the program as it was at the start, whatever is rebuilt meanwhile.
    own = tempfile.mkdtemp(prefix="slicequiz-sweep-program-")
    programs = []
    for i, path in enumerate([options.program, options.clean_program or options.program]):
        programs.append(os.path.join(own, str(i), os.path.basename(path)))
        os.makedirs(os.path.dirname(programs[-1]))
        shutil.copy2(os.path.abspath(path), programs[-1])
    try:
        return sweep(parser, options, programs[0], programs[1], assets, files, started)
    finally:
        shutil.rmtree(own, ignore_errors=True)


def sweep(parser, options, program, clean_program, assets, files, started):

    # The clean walks: what each profile reads, how long a walk takes, and the warnings it gives anyway.
    keep = options.keep
    options.keep = None
    clean_options = argparse.Namespace(**vars(options))
    clean_options.timeout = options.timeout or 900
    baseline = {}

    def clean(profile):
        tmp = tempfile.mkdtemp(prefix="slicequiz-sweep-clean-")
        try:
            return profile, walk(clean_program, assets, profile, os.path.join(tmp, "data"),
                                 os.path.join(tmp, "log.txt"), clean_options)
        finally:
            shutil.rmtree(tmp, ignore_errors=True)

    with concurrent.futures.ThreadPoolExecutor(max_workers=len(layout.PROFILES)) as pool:
        for profile, run in pool.map(clean, layout.PROFILES):
            if run.hung or run.status != 0 or not run.finished:
                print("sweep: the clean walk on %s failed (%s): %s" %
                      (profile, "hang" if run.hung else "status %d" % run.status, " ".join(run.command)),
                      file=sys.stderr)
                print("\n".join(run.tail), file=sys.stderr)
                return 1
            baseline[profile] = run
    # Under load a walk takes longer than alone: a generous limit still tells a hang from a slow run.
    if not options.timeout:
        options.timeout = max(120.0, 6 * max(b.seconds for b in baseline.values()))
    options.keep = keep

    if options.case:
        cases = []
        for named_case in options.case:
            rel, _, fault = named_case.rpartition(":")
            if rel not in files or fault not in FAULTS:
                parser.error("%s: want FILE:FAULT, FILE a built file below ASSETS, FAULT one of %s" %
                             (named_case, ", ".join(FAULTS)))
            profile = options.profile or next((p for p in layout.PROFILES if rel in baseline[p].reads),
                                              (searching_profiles(rel) or list(layout.PROFILES))[0])
            cases.append(Case(rel, fault, profile))
    else:
        cases = choose_cases(files, baseline, options)

    with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
        futures = [pool.submit(run_case, c, program, assets, baseline, options) for c in cases]
        done = failing = 0
        step = max(1, len(cases) // 20)
        for future in concurrent.futures.as_completed(futures):
            case = future.result()
            done += 1
            failing += case.problem() is not None
            if done % step == 0 and done < len(cases):
                print("sweep: %d of %d cases, %d failing, %.0f s" % (done, len(cases), failing,
                                                                    time.monotonic() - started), file=sys.stderr)
    if options.case:
        for c in cases:
            print("%s on %s: %s" % (c.name, c.profile, " ".join(c.run.command)))
            for w in c.run.warnings:
                print("  warning: %s" % w)
    failing = print_table(cases, files, baseline, time.monotonic() - started, options)
    return 1 if failing else 0


if __name__ == "__main__":
    sys.exit(main())
