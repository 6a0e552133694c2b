#!/usr/bin/python3
"""Blind review of a question level.

    review.py sheet LEVEL.yaml [--seed N]                  > sheet.txt
    review.py score LEVEL.yaml ANSWERS.txt [--seed N]

`sheet` prints every question of the level, numbered 1..n in file order, with its four answers labelled
A-D in a shuffled order and "(choose two)" on the two-answer questions; it shows no right answer, no
explanation and no key fact. `score` reads the reviewer's answers to that sheet (same level, same seed),
one line per question:

    7: B
    12: A C ! both A and C are true, the stem does not say which one is meant

and prints the agreement rate, every answer that differs from the key and every marked question. Blank
lines and lines starting with "#" are ignored. Problems with the level or the answers file are printed as
"file:line: reason"; the exit status is then 2.

The order of a question's answers depends only on the seed, the level's subject folder and file name, the
question's number and the set of its answer texts: editing another question, or reordering the answers in
the file, does not change it.
"""

import argparse
import hashlib
import os
import random
import re
import sys

import yaml

sys.dont_write_bytecode = True

LETTERS = "ABCD"
EXIT_BAD_INPUT = 2
Loader = getattr(yaml, "CSafeLoader", yaml.SafeLoader)


class InputError(Exception):
    def __init__(self, problems):
        super().__init__("\n".join(problems))
        self.problems = problems


class Row:
    def __init__(self, number, line, text, answers, right):
        self.number = number
        self.line = line
        self.text = text
        self.answers = answers   # as in the file
        self.right = right       # one or two of the answers

    @property
    def double(self):
        return len(self.right) == 2


def level_name(path):
    """The level as "<subject folder>/<file name>": the same in every checkout."""
    path = os.path.abspath(path)
    return "%s/%s" % (os.path.basename(os.path.dirname(path)), os.path.basename(path))


def load_level(path):
    """The level's questions, in file order; raises InputError naming every unusable row."""
    try:
        with open(path, encoding="utf-8") as f:
            root = yaml.compose(f.read(), Loader=Loader)
    except OSError as e:
        raise InputError(["%s:1: cannot read: %s" % (path, e.strerror)])
    except UnicodeDecodeError:
        raise InputError(["%s:1: not UTF-8 text" % path])
    except yaml.YAMLError as e:
        mark = getattr(e, "problem_mark", None)
        raise InputError(["%s:%d: bad YAML: %s" % (path, mark.line + 1 if mark else 1, getattr(e, "problem", e))])

    def line(node):
        return node.start_mark.line + 1

    def scalar(node):
        return node.value if isinstance(node, yaml.ScalarNode) and node.value.strip() else None

    problems = []
    rows_node = None
    if isinstance(root, yaml.MappingNode):
        for k, v in root.value:
            if isinstance(k, yaml.ScalarNode) and k.value == "questions":
                rows_node = v
    if not isinstance(rows_node, yaml.SequenceNode) or not rows_node.value:
        raise InputError(["%s:%d: no list of questions" % (path, line(root) if root is not None else 1)])
    rows = []
    for number, node in enumerate(rows_node.value, 1):
        fields = {}
        if isinstance(node, yaml.MappingNode):
            fields = {k.value: v for k, v in node.value if isinstance(k, yaml.ScalarNode)}
        text = scalar(fields.get("q"))
        answers = right = None
        if isinstance(fields.get("a"), yaml.SequenceNode):
            answers = [scalar(n) for n in fields["a"].value]
        if isinstance(fields.get("right"), yaml.SequenceNode):
            right = [scalar(n) for n in fields["right"].value]
        if text is None:
            reason = "no question text"
        elif answers is None or len(answers) != 4 or None in answers or len(set(answers)) != 4:
            reason = "a question needs four different answers"
        elif right is None or len(right) not in (1, 2) or len(set(right)) != len(right) \
                or any(r not in answers for r in right):
            reason = "the right answers must be one or two of the four answers"
        else:
            rows.append(Row(number, line(node), text, answers, right))
            continue
        problems.append("%s:%d: question %d: %s" % (path, line(node), number, reason))
    if problems:
        raise InputError(problems)
    return rows


def shuffled(row, seed, name):
    """The row's answers in their order on the sheet."""
    base = sorted(row.answers)
    key = "%d\n%s\n%d\n%s" % (seed, name, row.number, "\n".join(base))
    rng = random.Random(int.from_bytes(hashlib.sha256(key.encode("utf-8")).digest()[:8], "big"))
    rng.shuffle(base)
    return base


def letters_of(order, texts):
    return " ".join(sorted(LETTERS[order.index(t)] for t in texts))


def sheet(path, seed, out):
    rows = load_level(path)
    name = level_name(path)
    out.write("Blind review: %s, seed %d, %d questions\n" % (name, seed, len(rows)))
    out.write('Answer every question on a line of its own: "N: B", or "N: A C" where it says (choose two).\n')
    out.write('To mark a question (wrong, ambiguous, too easy to guess, leaks another\'s answer), add " ! reason".\n')
    for row in rows:
        out.write("\n%d. %s%s\n" % (row.number, row.text, " (choose two)" if row.double else ""))
        for letter, answer in zip(LETTERS, shuffled(row, seed, name)):
            out.write("   %s. %s\n" % (letter, answer))


ANSWER_LINE = re.compile(r"^\s*(\d+)\s*[:.]\s*([^!]*?)\s*(?:!\s*(.*?))?\s*$")


def read_answers(path, rows):
    """{number: (letters set, mark reason or None)}; raises InputError naming every bad line."""
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
    except OSError as e:
        raise InputError(["%s:1: cannot read: %s" % (path, e.strerror)])
    except UnicodeDecodeError:
        raise InputError(["%s:1: not UTF-8 text" % path])
    if lines and lines[-1] == "":
        lines.pop()
    by_number = {row.number: row for row in rows}
    answers = {}
    first_line = {}
    problems = []
    for i, text in enumerate(lines, 1):
        if not text.strip() or text.lstrip().startswith("#"):
            continue
        where = "%s:%d: " % (path, i)
        m = ANSWER_LINE.match(text)
        if m is None:
            problems.append(where + 'expected "N: B", "N: A C" or either followed by " ! reason"')
            continue
        number = int(m.group(1))
        picks = m.group(2).replace(",", " ").upper().split()
        mark = m.group(3)
        if number not in by_number:
            problems.append(where + "no question %d (the level has questions 1 to %d)" % (number, len(rows)))
            continue
        if number in first_line:
            problems.append(where + "question %d answered twice (first at line %d)" % (number, first_line[number]))
            continue
        first_line[number] = i
        bad = [p for p in picks if p not in LETTERS]
        need = len(by_number[number].right)
        if bad:
            problems.append(where + "%s is not one of the letters A to D" % ", ".join(repr(p) for p in bad))
        elif len(set(picks)) != len(picks):
            problems.append(where + "the same letter given twice")
        elif len(picks) != need:
            problems.append(where + "question %d takes %s, %d given"
                            % (number, "two answers" if need == 2 else "one answer", len(picks)))
        elif m.group(3) is not None and not mark:
            problems.append(where + 'a mark needs its reason after the "!"')
        else:
            answers[number] = (set(picks), mark or None)
    missing = [row.number for row in rows if row.number not in first_line]
    if missing:
        problems.append("%s:%d: no answer to question%s %s"
                        % (path, max(len(lines), 1), "s" if len(missing) > 1 else "",
                           ", ".join(str(n) for n in missing)))
    if problems:
        raise InputError(problems)
    return answers


def score(path, answers_path, seed, out):
    rows = load_level(path)
    answers = read_answers(answers_path, rows)
    name = level_name(path)
    mismatches = []
    marks = []
    for row in rows:
        order = shuffled(row, seed, name)
        key = {LETTERS[order.index(r)] for r in row.right}
        picks, mark = answers[row.number]
        if picks != key:
            mismatches.append((row, order, key, picks))
        if mark:
            marks.append((row, mark))
    agreed = len(rows) - len(mismatches)
    out.write("Agreement: %d of %d (%.0f%%)\n" % (agreed, len(rows), 100.0 * agreed / len(rows)))

    def show(order, letters):
        return ", ".join("%s (%s)" % (l, order[LETTERS.index(l)]) for l in sorted(letters))

    out.write("\nMismatches: %d\n" % len(mismatches))
    for row, order, key, picks in mismatches:
        out.write("%d. %s\n   key: %s; reviewer: %s\n" % (row.number, row.text, show(order, key), show(order, picks)))
    out.write("\nMarked: %d\n" % len(marks))
    for row, mark in marks:
        out.write("%d. %s\n   ! %s\n" % (row.number, row.text, mark))
    return agreed


def main(argv=None):
    parser = argparse.ArgumentParser(description="Blind review sheet of a question level, and its score.")
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("sheet", help="print the blind answer sheet of a level")
    p.add_argument("level", metavar="LEVEL.yaml")
    p.add_argument("--seed", type=int, default=0, help="shuffle seed (default 0)")
    p = sub.add_parser("score", help="score a reviewer's answers to the sheet")
    p.add_argument("level", metavar="LEVEL.yaml")
    p.add_argument("answers", metavar="ANSWERS.txt")
    p.add_argument("--seed", type=int, default=0, help="the seed the sheet was made with (default 0)")
    args = parser.parse_args(argv)
    try:
        if args.command == "sheet":
            sheet(args.level, args.seed, sys.stdout)
        else:
            score(args.level, args.answers, args.seed, sys.stdout)
    except InputError as e:
        for problem in e.problems:
            print(problem, file=sys.stderr)
        return EXIT_BAD_INPUT
    return 0


if __name__ == "__main__":
    sys.exit(main())
