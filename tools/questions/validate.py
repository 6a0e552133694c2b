#!/usr/bin/python3
"""Checks question level files.

    validate.py [--assets DIR] PATH...

PATH is a level file (content/questions/<subject>/level_<n>.yaml), a subject folder or the questions
folder holding the subject folders. Every problem is printed as "file:line: reason"; the exit status is
1 when there is any. With --assets, the question font is measured from the generated
fonts/fontArialForQuestion.fnt there (when it exists); without it, from build/assets of this checkout when
that holds the font, else from Liberation Sans at 40 px.

Besides the format, the wording rules (give-aways, stems answering others, shared answers, near repeats
across the subject, the places of the two-answer rows) are checked; a question's `ok:` note exempts it
from the rule it names (tools/questions/README.md).
"""

import argparse
import os
import re
import sys

import yaml

sys.dont_write_bytecode = True   # keep the source tree clean when the build runs the tools
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import metrics as metrics_mod  # noqa: E402
import wording  # noqa: E402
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
MIN_FACTS = 8
MAX_FACTS = 12
# Levels whose review holds no key facts: the game shows psychology level 22 under the header saying
# that its questions were mainly calculations and that it has no review sentences.
NO_FACT_LEVELS = {("psych", 22)}

LEVEL_FILE = re.compile(r"^level_([1-9][0-9]*)\.yaml$")
TOP_KEYS = ("level", "topic", "questions", "facts")
QUESTION_KEYS = ("q", "a", "right", "why")
OPTIONAL_QUESTION_KEYS = ("ok",)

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


class Ok:
    """A reviewed exception to one wording rule, written next to its question."""

    def __init__(self, line, rule, reason):
        self.line = line
        self.rule = rule
        self.reason = reason
        self.used = False


class Question:
    def __init__(self, line, text, answers, right, why, oks=()):
        self.line = line
        self.text = text
        self.answers = answers   # four texts
        self.right = right       # one or two texts, each one of the answers
        self.why = why
        self.oks = list(oks)
        self.path = None         # set by the level


class Level:
    def __init__(self, path, subject, number, topic, questions, facts, questions_line=1):
        self.path = path
        self.subject = subject
        self.number = number
        self.topic = topic
        self.questions = questions
        self.facts = facts
        self.questions_line = questions_line   # line of the "questions" key
        for q in questions:
            q.path = path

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

    def mapping(self, node, keys, what, optional=()):
        """Returns {key: value node} of a mapping node with exactly the given keys (and any of the
        optional ones), or None."""
        if not isinstance(node, yaml.MappingNode):
            self.fail(node, "%s must be a mapping with the keys %s" % (what, ", ".join(keys)))
            return None
        out = {}
        self.keys = {}
        for k, v in node.value:
            key = k.value if isinstance(k, yaml.ScalarNode) else None
            if key not in keys and key not in optional:
                self.fail(k, "unknown key %r in %s (expected %s)" % (key, what, ", ".join(keys + optional)))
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
                if (self.subject.folder, self.number) in NO_FACT_LEVELS:
                    if items:
                        self.fail(top_keys["facts"], "%d facts, but %s level %d holds none: the game shows it "
                                  "with the header saying it has no review sentences (write \"facts: []\")"
                                  % (len(items), self.subject.name.lower(), self.number))
                elif not MIN_FACTS <= len(items) <= MAX_FACTS:
                    self.fail(top_keys["facts"], "%d facts, a level needs %d to %d" % (len(items), MIN_FACTS, MAX_FACTS))

        questions_line = line_of(top_keys["questions"]) if "questions" in top_keys else 1
        return Level(self.path, self.subject, self.number, topic, questions, facts, questions_line)

    @staticmethod
    def _right_count(row):
        if isinstance(row, yaml.MappingNode):
            for k, v in row.value:
                if isinstance(k, yaml.ScalarNode) and k.value == "right" and isinstance(v, yaml.SequenceNode):
                    return len(v.value)
        return 0

    def question(self, row):
        fields = self.mapping(row, QUESTION_KEYS, "a question", OPTIONAL_QUESTION_KEYS)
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

        usable = not (len(self.problems) != before or None in (text, why) or answers is None or right is None)
        oks = self.oks(fields["ok"]) if "ok" in fields else []
        if not usable:
            return None
        return Question(line_of(row), text, answers, right, why, oks)

    def oks(self, node):
        """The reviewed exceptions of a question: a text or a list of texts, each "<rule>: <why>"."""
        if isinstance(node, yaml.SequenceNode):
            nodes = node.value
        elif isinstance(node, yaml.ScalarNode) and node.tag != NULL_TAG:
            nodes = [node]
        else:
            self.fail(node, "ok must be a text or a list of texts")
            return []
        oks = []
        for n in nodes:
            text = self.text(n, "ok")
            if text is None:
                continue
            m = re.match(r"^([A-Za-z-]+):\s*(.*)$", text)
            if m is None or m.group(1) not in OK_RULES:
                self.fail(n, "ok %r does not start with the name of a rule that takes one (%s) and a colon"
                          % (text, ", ".join(OK_RULES)))
            elif len(m.group(2)) < MIN_OK_REASON_CHARS:
                self.fail(n, "ok for %r does not say why (a reason of at least %d characters)"
                          % (m.group(1), MIN_OK_REASON_CHARS))
            elif any(o.rule == m.group(1) for o in oks):
                self.fail(n, "a second ok for %r: one per rule and question" % m.group(1))
            else:
                oks.append(Ok(line_of(n), m.group(1), m.group(2)))
        return oks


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


# The wording rules. Each finding is reported at one question; a question's `ok:` note for the rule
# exempts every finding of that rule reported at it, and a note that exempts nothing is reported itself.
OK_RULES = {
    "giveaway": "a distinctive word of the right answer is in the stem and in no wrong answer",
    "answers": "another stem of the level names the right answer",
    "shared": "three or more answers shared with another question of the level",
    "repeat": "the stem nearly repeats another one of the subject",
}
MIN_OK_REASON_CHARS = 10
SHARED_ANSWERS = 3
# A word is rare in a level when at most this share of its stems (and at least two) hold it: the name
# of the level's topic, in every other stem, is not.
RARE_WORD_SHARE = 0.06
# Near repeats, measured on the content words of two stems weighted by how rare they are in the
# subject: stems that differ by no distinctive word (the same words in another order, or only small
# words and numbers changed) and whose weighted Jaccard similarity reaches REPEAT_SAME_WORDS; or stems
# that share a right answer, hold REPEAT_SAME_ANSWER[0] of the lighter one's weight in common and
# reach a Jaccard similarity of REPEAT_SAME_ANSWER[1] (the same fact asked in other words).
REPEAT_SAME_WORDS = 0.6
REPEAT_SAME_ANSWER = (0.7, 0.4)


class Finding:
    def __init__(self, rule, question, reason):
        self.rule = rule
        self.question = question
        self.reason = reason


def norm_answer(a):
    return " ".join(a.casefold().split())


def wrong_answers(q):
    return [a for a in q.answers if a not in q.right]


def key_words(q, right):
    """{stem: word} of the distinctive words of a right answer that no wrong answer of its row holds."""
    wrong = set()
    for a in wrong_answers(q):
        wrong |= wording.stems(a)
    return {s: w for s, w in wording.distinctive(right).items() if s not in wrong}


def where(q):
    return "%s:%d" % (q.path, q.line)


def giveaway_findings(level):
    for q in level.questions:
        stem_words = wording.stems(q.text)
        for r in q.right:
            found = [w for s, w in key_words(q, r).items() if s in stem_words]
            if found:
                yield Finding("giveaway", q, "give-away: %s of the right answer %r %s in the stem and in no "
                              "wrong answer" % (", ".join(repr(w) for w in found), r, "is" if len(found) == 1 else "are"))


def contains_phrase(text, phrase):
    """Whether the words of phrase stand in text one after the other (as stems)."""
    t = [wording.stem(w) for w in wording.words(text)]
    p = [wording.stem(w) for w in wording.words(phrase)]
    return bool(p) and any(t[i:i + len(p)] == p for i in range(len(t) - len(p) + 1))


def answers_findings(level):
    """A right answer named by another stem of the level that is about the same thing (the two stems,
    or the other's right answer and this stem, share a word rare in the level): that stem tells the
    student the answer. Named means the words of an answer of two or more words in order, or all its
    key words when each of them is rare in the level (a quantity every stem of the level names tells
    nothing)."""
    df = {}
    for q in level.questions:
        for s in wording.distinctive(q.text):
            df[s] = df.get(s, 0) + 1
    rare = max(2, int(RARE_WORD_SHARE * len(level.questions)))
    for q in level.questions:
        own = wording.distinctive(q.text)
        for r in q.right:
            keys = key_words(q, r)
            if not keys:
                continue
            keys_rare = all(df.get(s, 0) <= rare for s in keys)
            for other in level.questions:
                if other is q:
                    continue
                if not ((len(wording.words(r)) > 1 and contains_phrase(other.text, r)) or
                        (keys_rare and set(keys) <= wording.stems(other.text))):
                    continue
                told = dict(wording.distinctive(other.text))
                for a in other.right:
                    told.update(wording.distinctive(a))
                context = sorted(w for s, w in own.items() if s in told and s not in keys and df.get(s, 0) <= rare)
                if context:
                    yield Finding("answers", q, "answered by another question: the stem at %s names the right answer "
                                  "%r, and both are about %s" % (where(other), r, ", ".join(repr(w) for w in context)))


def shared_findings(level):
    qs = level.questions
    for j, q in enumerate(qs):
        mine = {norm_answer(a): a for a in q.answers}
        for p in qs[:j]:
            shared = [mine[k] for k in (norm_answer(a) for a in p.answers) if k in mine]
            if len(shared) >= SHARED_ANSWERS:
                yield Finding("shared", q, "shares %d answers with the question at %s (%s)"
                              % (len(shared), where(p), ", ".join(repr(a) for a in shared)))


def repeat_findings(levels):
    """Stems of a subject that nearly repeat an earlier one (exact repeats are reported on their own)."""
    qs = [q for level in levels for q in level.questions]
    weights = wording.Weights([q.text for q in qs])
    info = []
    for q in qs:
        content = {s: weights.weight(s) for s in wording.content_stems(q.text)}
        info.append((" ".join(q.text.casefold().split()), content, sum(content.values()),
                     set(wording.distinctive(q.text)), {norm_answer(r) for r in q.right}))
    index = {}   # stem -> earlier questions holding it
    for j, q in enumerate(qs):
        key, content, total, dist, right = info[j]
        shared = {}
        for s, w in content.items():
            for i in index.get(s, ()):
                shared[i] = shared.get(i, 0.0) + w
            index.setdefault(s, []).append(j)
        for i in sorted(shared):
            pkey, _, ptotal, pdist, pright = info[i]
            if pkey == key:
                continue
            jaccard = shared[i] / (total + ptotal - shared[i])
            containment = shared[i] / min(total, ptotal)
            if (jaccard >= REPEAT_SAME_WORDS and not dist ^ pdist) or \
                    (right & pright and containment >= REPEAT_SAME_ANSWER[0] and jaccard >= REPEAT_SAME_ANSWER[1]):
                yield Finding("repeat", q, "near repeat of the question at %s (%r)" % (where(qs[i]), qs[i].text))
                break


def placement_problems(level):
    """The two-answer rows keep their order in the game: their right answers must not all sit in the
    same two places."""
    doubles = [q for q in level.questions if len(q.right) == 2]
    places = {tuple(sorted(q.answers.index(r) + 1 for r in q.right)) for q in doubles}
    if len(doubles) >= 2 and len(places) == 1:
        a, b = places.pop()
        return [Problem(level.path, level.questions_line,
                        "the right answers of all %d two-answer questions are answers %d and %d of their rows "
                        "(lines %s): vary their places"
                        % (len(doubles), a, b, ", ".join(str(q.line) for q in doubles)))]
    return []


def wording_problems(levels):
    """The wording rules over the levels of one subject, with the `ok:` notes applied."""
    findings = []
    problems = []
    for level in levels:
        findings += giveaway_findings(level)
        findings += answers_findings(level)
        findings += shared_findings(level)
        problems += placement_problems(level)
    findings += repeat_findings(levels)
    for f in findings:
        ok = [o for o in f.question.oks if o.rule == f.rule]
        if ok:
            ok[0].used = True
        else:
            problems.append(Problem(f.question.path, f.question.line, f.reason))
    for level in levels:
        for q in level.questions:
            for o in q.oks:
                if not o.used:
                    problems.append(Problem(level.path, o.line, "ok for %r, but the question has no such finding "
                                            "(%s): remove it" % (o.rule, OK_RULES[o.rule])))
    return problems


def subject_problems(levels):
    for level in levels:
        for q in level.questions:
            for o in q.oks:
                o.used = False
    return repeated_questions(levels) + wording_problems(levels)


class NoMetrics:
    """Stands in for the font measures when sibling levels are loaded only for the subject-wide rules."""

    def question_problems(self, text):
        return []

    def answer_problems(self, text):
        return []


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
        # The subject-wide rules see the file's sibling levels too; only this file's findings count.
        levels = []
        folder = os.path.dirname(os.path.abspath(path))
        for name in sorted(os.listdir(folder), key=lambda n: (len(n), n)):
            m2 = LEVEL_FILE.match(name)
            if m2 is None or not 1 <= int(m2.group(1)) <= subject.max_levels:
                continue
            if int(m2.group(1)) == number:
                levels.append(level)
                continue
            sibling, _ = check_file(os.path.join(folder, name), subject, int(m2.group(1)), NoMetrics())
            if sibling is not None:
                levels.append(sibling)
        levels.sort(key=lambda l: l.number)
        problems += [p for p in subject_problems(levels) if p.path == level.path]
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
    problems += subject_problems(levels)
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
