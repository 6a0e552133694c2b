#!/usr/bin/python3
"""Builds the question databases and the review files from the level files.

    build.py --src content/questions --out <assets dir> [--readme README.md] [--table FILE]

Every level file is checked first; on any problem the problems are printed as "file:line: reason",
nothing is written and the exit status is 1. Otherwise, for each subject folder (bio, physical, psych):

    <out>/Common/<folder>/db_<folder>.sqlite            levelinfo, contentstamp (a digest of the levels) and
                                                        one table level_<n> per level
    <out>/Common/<folder>/comments/level_<code>_<n>.plist  the key facts of level n

Each file is written to a temporary file beside it and renamed over the old one only after every file
has been written, so a failed run leaves the previous outputs in place. A file whose bytes would not
change is left alone. The table of levels and questions goes to --table (default <out>/../question_table.md)
and, with --readme, into README.md between the marker lines.
"""

import argparse
import hashlib
import os
import plistlib
import sqlite3
import sys
import tempfile

sys.dont_write_bytecode = True   # keep the source tree clean when the build runs the tools
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import validate  # noqa: E402
from topics import SUBJECTS, SUBJECT_ORDER  # noqa: E402

README_BEGIN = "<!-- questions:begin -->"
README_END = "<!-- questions:end -->"

LEVEL_COLUMNS = ("Questions", "Ans_1", "Ans_2", "Ans_3", "Ans_4", "Correct_Ans_1", "Correct_Ans_2", "Explanation")


def level_table(n):
    # Table names come only from level numbers checked by the validator.
    if not isinstance(n, int) or isinstance(n, bool) or not 1 <= n <= 99:
        raise ValueError("bad level number %r" % (n,))
    return "level_%d" % n


def content_stamp(subject, levels):
    """A digest of everything the database holds, so that the game can tell its writable copy of the database
    from another build's: the same levels always give the same stamp."""
    digest = hashlib.sha256(subject.database.encode("utf-8"))
    for level in levels:
        digest.update(b"\0level %d" % level.number)
        for q in level.questions:
            for text in (q.text, *q.answers, *q.right, q.why):
                digest.update(b"\0" + text.encode("utf-8"))
    return digest.hexdigest()


def write_database(path, subject, levels):
    normal, bonus = subject.counts(len(levels))
    db = sqlite3.connect(path, isolation_level=None)
    try:
        db.execute("PRAGMA journal_mode=OFF")
        db.execute("BEGIN")
        db.execute("CREATE TABLE levelinfo (normalLevels INTEGER NOT NULL, bonusLevels INTEGER NOT NULL)")
        db.execute("INSERT INTO levelinfo VALUES (?, ?)", (normal, bonus))
        db.execute("CREATE TABLE contentstamp (stamp TEXT NOT NULL)")
        db.execute("INSERT INTO contentstamp VALUES (?)", (content_stamp(subject, levels),))
        columns = ", ".join('"%s" TEXT%s' % (c, "" if c == "Correct_Ans_2" else " NOT NULL") for c in LEVEL_COLUMNS)
        marks = ", ".join("?" * len(LEVEL_COLUMNS))
        for level in levels:
            table = level_table(level.number)
            db.execute('CREATE TABLE "%s" (%s)' % (table, columns))
            db.executemany('INSERT INTO "%s" VALUES (%s)' % (table, marks), [
                (q.text, *q.answers, q.right[0], q.right[1] if len(q.right) == 2 else None, q.why)
                for q in level.questions
            ])
        db.execute("COMMIT")
    finally:
        db.close()


def review_plist(level):
    return plistlib.dumps({str(i): fact for i, fact in enumerate(level.facts, 1)},
                          fmt=plistlib.FMT_XML, sort_keys=False)


class Outputs:
    """Files written beside their targets and moved into place together."""

    def __init__(self):
        self.pending = []   # (temporary path, final path)

    def temp_for(self, final):
        final = os.path.abspath(final)
        d = os.path.dirname(final)
        os.makedirs(d, exist_ok=True)
        fd, tmp = tempfile.mkstemp(prefix="." + os.path.basename(final) + ".", suffix=".tmp", dir=d)
        os.close(fd)
        try:
            mode = os.stat(final).st_mode & 0o777
        except OSError:
            mode = 0o644
        os.chmod(tmp, mode)
        self.pending.append((tmp, final))
        return tmp

    def write_bytes(self, final, data):
        tmp = self.temp_for(final)
        with open(tmp, "wb") as f:
            f.write(data)

    def commit(self):
        for tmp, final in self.pending:
            if same_bytes(tmp, final):
                os.unlink(tmp)
            else:
                os.replace(tmp, final)
        self.pending = []

    def discard(self):
        for tmp, _ in self.pending:
            try:
                os.unlink(tmp)
            except OSError:
                pass
        self.pending = []


def same_bytes(a, b):
    try:
        if os.path.getsize(a) != os.path.getsize(b):
            return False
        with open(a, "rb") as fa, open(b, "rb") as fb:
            return fa.read() == fb.read()
    except OSError:
        return False


def stale_reviews(comments_dir, code, count):
    """Review files of this subject for levels that no longer exist."""
    out = []
    if os.path.isdir(comments_dir):
        prefix = "level_%d_" % code
        for name in os.listdir(comments_dir):
            if name.startswith(prefix) and name.endswith(".plist"):
                rest = name[len(prefix):-len(".plist")]
                if rest.isdigit() and not 1 <= int(rest) <= count:
                    out.append(os.path.join(comments_dir, name))
    return out


def table_markdown(tree):
    lines = [
        "| Subject | Database | Normal levels | Bonus levels | Questions |",
        "|---|---|---:|---:|---:|",
    ]
    for folder in SUBJECT_ORDER:
        s = SUBJECTS[folder]
        levels = tree.get(folder, [])
        normal, bonus = s.counts(len(levels))
        lines.append("| %s | %s | %d | %d | %d |" % (s.name, s.database, normal, bonus,
                                                     sum(len(l.questions) for l in levels)))
    lines += [
        "",
        "| Subject | Level | Group | Topic | Questions (single + double) | Key facts |",
        "|---|---:|---|---|---:|---:|",
    ]
    for folder in SUBJECT_ORDER:
        s = SUBJECTS[folder]
        for l in tree.get(folder, []):
            lines.append("| %s | %d | %s | %s | %d (%d + %d) | %d |" % (
                s.name, l.number, s.group_name(l.number), l.topic, len(l.questions),
                len(l.questions) - l.doubles, l.doubles, len(l.facts)))
    return "\n".join(lines) + "\n"


def readme_with_table(text, table):
    begin = text.find(README_BEGIN)
    end = text.find(README_END)
    if begin < 0 or end < begin:
        return None
    head = text[:begin + len(README_BEGIN)]
    return head + "\n" + table + text[end:]


def main(argv=None):
    parser = argparse.ArgumentParser(description="Build the question databases and review files.")
    parser.add_argument("--src", required=True, help="questions folder holding bio/, physical/, psych/")
    parser.add_argument("--out", required=True, help="assets directory")
    parser.add_argument("--readme", help="README.md whose marked block receives the table")
    parser.add_argument("--table", help="where to write the table (default <out>/../question_table.md)")
    args = parser.parse_args(argv)

    try:
        metrics = validate.make_metrics(args.out)
    except validate.metrics_mod.FontError as e:
        print(e, file=sys.stderr)
        return 1
    tree, problems = validate.check_tree(args.src, metrics)

    readme_text = None
    if args.readme:
        try:
            with open(args.readme, encoding="utf-8") as f:
                readme_text = f.read()
        except OSError as e:
            problems.append(validate.Problem(args.readme, 1, "cannot read: %s" % e.strerror))
        else:
            if readme_with_table(readme_text, "") is None:
                problems.append(validate.Problem(args.readme, 1, "no %s ... %s block" % (README_BEGIN, README_END)))

    if problems:
        for p in sorted(problems, key=validate.sort_key):
            print(p, file=sys.stderr)
        print("questions: %d problem(s), nothing written" % len(problems), file=sys.stderr)
        return 1

    out = Outputs()
    stale = []
    try:
        for folder in SUBJECT_ORDER:
            subject = SUBJECTS[folder]
            levels = tree[folder]
            base = os.path.join(args.out, "Common", folder)
            tmp = out.temp_for(os.path.join(base, subject.database))
            write_database(tmp, subject, levels)
            comments = os.path.join(base, "comments")
            for level in levels:
                out.write_bytes(os.path.join(comments, "level_%d_%d.plist" % (subject.code, level.number)),
                                review_plist(level))
            stale += stale_reviews(comments, subject.code, len(levels))
        table = table_markdown(tree)
        table_path = args.table or os.path.join(os.path.dirname(os.path.abspath(args.out)), "question_table.md")
        out.write_bytes(table_path, table.encode("utf-8"))
        if readme_text is not None:
            out.write_bytes(args.readme, readme_with_table(readme_text, table).encode("utf-8"))
    except BaseException:
        out.discard()
        raise
    out.commit()
    for path in stale:
        os.unlink(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
