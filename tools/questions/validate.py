#!/usr/bin/python3
"""Checks question level files.

    validate.py [--assets DIR] PATH...

PATH is a level file (content/questions/<subject>/level_<n>.yaml), a subject folder or the questions
folder holding the subject folders. Every problem is printed as "file:line: reason"; the exit status is
1 when there is any. With --assets, the question font is measured from the generated
fonts/fontArialForQuestion.fnt there (when it exists); without it, from build/assets of this checkout when
that holds the font, else from Liberation Sans at 40 px.
"""

import argparse
import os
import re
import sys

import yaml

sys.dont_write_bytecode = True   # keep the source tree clean when the build runs the tools
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import metrics as metrics_mod  # noqa: E402
from topics import SUBJECTS  # noqa: E402

QUESTIONS_PER_LEVEL = 50
DOUBLE_ROWS_PER_LEVEL = 5
ANSWERS_PER_QUESTION = 4

# Character limits: the stand-in rules that hold whatever the fonts turn out to be. The measured
# limits of metrics.py are checked as well.
MAX_QUESTION_CHARS = 110
MAX_ANSWER_CHARS = 28
MAX_ANSWER_WORD_CHARS = 15
MAX_WHY_CHARS = 200
MAX_FACT_CHARS = 300
MIN_FACTS = 5
MAX_FACTS = 12

LEVEL_FILE = re.compile(r"^level_([1-9][0-9]*)\.yaml$")
TOP_KEYS = ("level", "topic", "questions", "facts")
QUESTION_KEYS = ("q", "a", "right", "why")

STR_TAG = "tag:yaml.org,2002:str"
INT_TAG = "tag:yaml.org,2002:int"
NULL_TAG = "tag:yaml.org,2002:null"
NULL_TEXT = "(null)"   # the game reads a NULL Correct_Ans_2 as this text

Loader = getattr(yaml, "CSafeLoader", yaml.SafeLoader)

REPO_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_ASSETS = os.path.join(REPO_ROOT, "build", "assets")


def font_char_ok(ch):
    # The game's fonts hold printable ASCII and the Latin-1 letters.
    o = ord(ch)
    return 0x20 <= o <= 0x7E or (0xC0 <= o <= 0xFF and o not in (0xD7, 0xF7))


class Problem:
    def __init__(self, path, line, reason):
        self.path = path
        self.line = line
        self.reason = reason

    def __str__(self):
        return "%s:%d: %s" % (self.path, self.line, self.reason)


class Question:
    def __init__(self, line, text, answers, right, why):
        self.line = line
        self.text = text
        self.answers = answers   # four texts
        self.right = right       # one or two texts, each one of the answers
        self.why = why


class Level:
    def __init__(self, path, subject, number, topic, questions, facts):
        self.path = path
        self.subject = subject
        self.number = number
        self.topic = topic
        self.questions = questions
        self.facts = facts

    @property
    def doubles(self):
        return sum(1 for q in self.questions if len(q.right) == 2)


def line_of(node):
    return node.start_mark.line + 1


class FileChecker:
    """Checks one level file; collects problems instead of stopping at the first."""

    def __init__(self, path, subject, number, metrics):
        self.path = path
        self.subject = subject
        self.number = number
        self.metrics = metrics
        self.problems = []

    def fail(self, node_or_line, reason):
        line = node_or_line if isinstance(node_or_line, int) else line_of(node_or_line)
        self.problems.append(Problem(self.path, line, reason))

    def mapping(self, node, keys, what):
        """Returns {key: value node} of a mapping node with exactly the given keys, or None."""
        if not isinstance(node, yaml.MappingNode):
            self.fail(node, "%s must be a mapping with the keys %s" % (what, ", ".join(keys)))
            return None
        out = {}
        self.keys = {}
        for k, v in node.value:
            key = k.value if isinstance(k, yaml.ScalarNode) else None
            if key not in keys:
                self.fail(k, "unknown key %r in %s (expected %s)" % (key, what, ", ".join(keys)))
            elif key in out:
                self.fail(k, "key %r given twice in %s" % (key, what))
            else:
                out[key] = v
                self.keys[key] = k
        missing = [k for k in keys if k not in out]
        if missing:
            self.fail(node, "%s has no %s" % (what, " and no ".join(repr(k) for k in missing)))
        return out

    def text(self, node, what, limit=None):
        """The text of a scalar as written, or None after reporting why it is not usable."""
        if not isinstance(node, yaml.ScalarNode):
            self.fail(node, "%s must be a text" % what)
            return None
        if node.tag == NULL_TAG or node.value.strip() == "":
            self.fail(node, "%s is empty" % what)
            return None
        value = node.value
        if value != value.strip():
            self.fail(node, "%s has leading or trailing blanks" % what)
        if "\n" in value or "\t" in value:
            self.fail(node, "%s must be one line" % what)
        bad = sorted({ch for ch in value if not font_char_ok(ch)})
        if bad:
            self.fail(node, "%s uses %s, outside the game's fonts (printable ASCII and Latin-1 letters)"
                      % (what, ", ".join("%r (U+%04X)" % (c, ord(c)) for c in bad)))
        if limit is not None and len(value) > limit:
            self.fail(node, "%s is %d characters long, at most %d allowed" % (what, len(value), limit))
        return value

    def sequence(self, node, what):
        if not isinstance(node, yaml.SequenceNode):
            self.fail(node, "%s must be a list" % what)
            return None
        return node.value

    def check(self, root):
        if root is None:
            self.fail(1, "empty file")
            return None
        top = self.mapping(root, TOP_KEYS, "the level")
        if top is None:
            return None
        top_keys = self.keys   # counts are reported at the line of their key

        level_node = top.get("level")
        if level_node is not None:
            if (not isinstance(level_node, yaml.ScalarNode) or level_node.tag != INT_TAG
                    or not level_node.value.isdigit()):
                self.fail(level_node, "level must be a whole number")
            elif int(level_node.value) != self.number:
                self.fail(level_node, "level %s does not match the file name (level %d)"
                          % (level_node.value, self.number))

        topic = None
        if top.get("topic") is not None:
            topic = self.text(top["topic"], "topic")
            expected = self.subject.topic(self.number) if self.number <= self.subject.max_levels else None
            if topic is not None and topic != expected:
                self.fail(top["topic"], "topic %r, but %s level %d is %r in the topic table"
                          % (topic, self.subject.name, self.number, expected))

        questions = []
        if top.get("questions") is not None:
            rows = self.sequence(top["questions"], "questions")
            if rows is not None:
                for row in rows:
                    q = self.question(row)
                    if q is not None:
                        questions.append(q)
                doubles = sum(1 for r in rows if self._right_count(r) == 2)
                if len(rows) != QUESTIONS_PER_LEVEL:
                    self.fail(top_keys["questions"], "%d questions, a level needs %d"
                              % (len(rows), QUESTIONS_PER_LEVEL))
                if doubles != DOUBLE_ROWS_PER_LEVEL:
                    self.fail(top_keys["questions"], "%d questions with two right answers, a level needs %d"
                              % (doubles, DOUBLE_ROWS_PER_LEVEL))

        facts = []
        if top.get("facts") is not None:
            items = self.sequence(top["facts"], "facts")
            if items is not None:
                for i, item in enumerate(items, 1):
                    f = self.text(item, "fact %d" % i, MAX_FACT_CHARS)
                    if f is not None:
                        facts.append(f)
                if not MIN_FACTS <= len(items) <= MAX_FACTS:
                    self.fail(top_keys["facts"], "%d facts, a level needs %d to %d" % (len(items), MIN_FACTS, MAX_FACTS))

        return Level(self.path, self.subject, self.number, topic, questions, facts)

    @staticmethod
    def _right_count(row):
        if isinstance(row, yaml.MappingNode):
            for k, v in row.value:
                if isinstance(k, yaml.ScalarNode) and k.value == "right" and isinstance(v, yaml.SequenceNode):
                    return len(v.value)
        return 0

    def question(self, row):
        fields = self.mapping(row, QUESTION_KEYS, "a question")
        if fields is None:
            return None
        before = len(self.problems)
        text = answers = right = why = None

        if "q" in fields:
            text = self.text(fields["q"], "question", MAX_QUESTION_CHARS)
            if text is not None:
                for reason in self.metrics.question_problems(text):
                    self.fail(fields["q"], reason)

        if "a" in fields:
            nodes = self.sequence(fields["a"], "answers")
            if nodes is not None:
                answers = []
                for i, n in enumerate(nodes, 1):
                    a = self.text(n, "answer %d" % i, MAX_ANSWER_CHARS)
                    answers.append(a)
                    if a is None:
                        continue
                    if a == NULL_TEXT:
                        self.fail(n, "answer %r is how the game spells a missing second right answer" % a)
                    for word in a.split():
                        if len(word) > MAX_ANSWER_WORD_CHARS:
                            self.fail(n, "answer word %r is %d characters long, at most %d allowed"
                                      % (word, len(word), MAX_ANSWER_WORD_CHARS))
                    for reason in self.metrics.answer_problems(a):
                        self.fail(n, reason)
                if len(nodes) != ANSWERS_PER_QUESTION:
                    self.fail(fields["a"], "%d answers, a question needs %d" % (len(nodes), ANSWERS_PER_QUESTION))
                seen = {}
                for i, a in enumerate(answers, 1):
                    if a is None:
                        continue
                    key = " ".join(a.casefold().split())
                    if key in seen:
                        self.fail(nodes[i - 1], "answers %d and %d are the same (%r)" % (seen[key], i, a))
                    else:
                        seen[key] = i

        if "right" in fields:
            nodes = self.sequence(fields["right"], "right")
            if nodes is not None:
                right = [self.text(n, "right answer") for n in nodes]
                if len(nodes) not in (1, 2):
                    self.fail(fields["right"], "%d right answers, a question has one or two" % len(nodes))
                if answers is not None:
                    for n, r in zip(nodes, right):
                        if r is not None and r not in answers:
                            near = [a for a in answers if a and a.casefold() == r.casefold()]
                            hint = " (the answer is spelled %r)" % near[0] if near else ""
                            self.fail(n, "right answer %r is not one of the four answers%s" % (r, hint))
                if len(nodes) == 2 and right[0] is not None and right[0] == right[1]:
                    self.fail(nodes[1], "the two right answers are the same (%r)" % right[0])
                if len(nodes) == 2 and text is not None and not re.search(r"\btwo\b", text, re.I):
                    self.fail(fields["q"], "a question with two right answers must say so (\"Which two ...\")")

        if "why" in fields:
            why = self.text(fields["why"], "why", MAX_WHY_CHARS)

        if len(self.problems) != before or None in (text, why) or answers is None or right is None:
            return None
        return Question(line_of(row), text, answers, right, why)


def load_yaml(path):
    """(root node or None, problems)."""
    try:
        with open(path, "rb") as f:
            data = f.read()
        text = data.decode("utf-8")
    except OSError as e:
        return None, [Problem(path, 1, "cannot read: %s" % e.strerror)]
    except UnicodeDecodeError as e:
        line = data[:e.start].count(b"\n") + 1
        return None, [Problem(path, line, "not UTF-8 text")]
    try:
        return yaml.compose(text, Loader=Loader), []
    except yaml.YAMLError as e:
        mark = getattr(e, "problem_mark", None) or getattr(e, "context_mark", None)
        line = mark.line + 1 if mark is not None else 1
        reason = " ".join(str(x) for x in (getattr(e, "context", None), getattr(e, "problem", None)) if x)
        return None, [Problem(path, line, "bad YAML: %s" % (reason or e))]


def check_file(path, subject, number, metrics):
    root, problems = load_yaml(path)
    if problems:
        return None, problems
    checker = FileChecker(path, subject, number, metrics)
    # The level comes back even with problems, so that repeated questions are still found across files;
    # its questions are the rows without problems.
    return checker.check(root), checker.problems


def subject_of(path):
    folder = os.path.basename(os.path.dirname(os.path.abspath(path)))
    return SUBJECTS.get(folder)


def repeated_questions(levels):
    """A question text used twice within one subject (case and blanks ignored)."""
    problems = []
    first = {}
    for level in levels:
        for q in level.questions:
            key = " ".join(q.text.casefold().split())
            if key in first:
                p, line = first[key]
                problems.append(Problem(level.path, q.line, "question repeated (first at %s:%d)" % (p, line)))
            else:
                first[key] = (level.path, q.line)
    return problems


def check_single_file(path, metrics):
    subject = subject_of(path)
    m = LEVEL_FILE.match(os.path.basename(path))
    if subject is None:
        return None, [Problem(path, 1, "a level file belongs in one of the folders %s"
                              % ", ".join(sorted(SUBJECTS)))]
    if m is None:
        return None, [Problem(path, 1, "a level file is named level_<n>.yaml")]
    number = int(m.group(1))
    if number > subject.max_levels:
        return None, [Problem(path, 1, "%s has at most %d levels" % (subject.name, subject.max_levels))]
    level, problems = check_file(path, subject, number, metrics)
    if level is not None:
        problems += repeated_questions([level])
    return level, problems


def check_subject(folder, subject, metrics):
    """(levels in order 1..k, problems) for one subject folder; a missing folder has no levels."""
    problems = []
    numbers = {}
    if os.path.isdir(folder):
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            m = LEVEL_FILE.match(name)
            if m:
                numbers[int(m.group(1))] = path
            elif name.endswith((".yaml", ".yml")):
                problems.append(Problem(path, 1, "a level file is named level_<n>.yaml"))
    levels = []
    if not numbers:
        return levels, problems
    top = max(numbers)
    for n in sorted(numbers):
        if n > subject.max_levels:
            problems.append(Problem(numbers[n], 1, "%s has at most %d levels" % (subject.name, subject.max_levels)))
    n = 1
    while n <= min(top, subject.max_levels):
        if n in numbers:
            n += 1
            continue
        # One report per gap, at the first file after it.
        after = min(k for k in numbers if k > n)
        gap = ("level %d is" % n) if after == n + 1 else ("levels %d to %d are" % (n, after - 1))
        if subject.folder == "physical" and after > subject.normal_max >= n:
            reason = ("chemistry level %d, but physics %s missing: chemistry starts only after "
                      "all %d physics levels" % (after, gap, subject.normal_max))
        else:
            reason = "%s missing: levels are numbered from 1 without gaps" % gap
        problems.append(Problem(numbers[after], 1, reason))
        n = after
    for n in sorted(numbers):
        if n > subject.max_levels:
            continue
        level, file_problems = check_file(numbers[n], subject, n, metrics)
        problems += file_problems
        if level is not None:
            levels.append(level)
    problems += repeated_questions(levels)
    return levels, problems


def check_tree(root, metrics):
    """({subject folder: levels}, problems) for the questions folder holding the subject folders."""
    problems = []
    result = {}
    if not os.path.isdir(root):
        return result, [Problem(root, 1, "no such folder")]
    for name in sorted(os.listdir(root)):
        path = os.path.join(root, name)
        if os.path.isdir(path) and name not in SUBJECTS:
            problems.append(Problem(path, 1, "unknown subject folder (expected %s)" % ", ".join(sorted(SUBJECTS))))
        elif name.endswith((".yaml", ".yml")):
            problems.append(Problem(path, 1, "level files belong in a subject folder"))
    for folder, subject in SUBJECTS.items():
        levels, p = check_subject(os.path.join(root, folder), subject, metrics)
        result[folder] = levels
        problems += p
    return result, problems


def check_path(path, metrics):
    if os.path.isfile(path):
        _, problems = check_single_file(path, metrics)
        return problems
    if os.path.isdir(path):
        name = os.path.basename(os.path.normpath(path))
        if name in SUBJECTS:
            _, problems = check_subject(path, SUBJECTS[name], metrics)
            return problems
        _, problems = check_tree(path, metrics)
        return problems
    return [Problem(path, 1, "no such file or folder")]


def make_metrics(assets):
    if assets is None and os.path.isfile(os.path.join(DEFAULT_ASSETS, metrics_mod.QUESTION_FONT_FILE)):
        assets = DEFAULT_ASSETS
    return metrics_mod.Metrics(assets)


def sort_key(p):
    return (p.path, p.line)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Check question level files.")
    parser.add_argument("paths", nargs="+", metavar="PATH", help="level file, subject folder or questions folder")
    parser.add_argument("--assets", help="generated assets directory (for the question font)")
    args = parser.parse_args(argv)
    try:
        metrics = make_metrics(args.assets)
    except metrics_mod.FontError as e:
        print(e, file=sys.stderr)
        return 1
    problems = []
    for path in args.paths:
        problems += check_path(path, metrics)
    for p in sorted(problems, key=sort_key):
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
