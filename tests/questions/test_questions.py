"""Question level files, validator and database builder.

The broken samples are made from fixtures/bio/level_1.yaml by one edit each, so every sample shows
exactly one fault; the builder is run on real files and its databases are read back with SQLite.
"""

import json
import os
import plistlib
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
TOOLS = os.path.join(REPO, "tools", "questions")
sys.path.insert(0, TOOLS)

import validate  # noqa: E402
import yaml  # noqa: E402
from topics import SUBJECTS  # noqa: E402

GOOD = os.path.join(HERE, "fixtures", "bio", "level_1.yaml")
with open(GOOD, encoding="utf-8") as f:
    GOOD_TEXT = f.read()

# The build passes its assets directory, so the question font is the generated one when it exists.
METRICS = validate.make_metrics(os.environ.get("SLICEQUIZ_ASSETS_DIR") or None)


def replace_once(old, new):
    def edit(text):
        assert text.count(old) == 1, "sample edit %r must match once" % old
        return text.replace(old, new)
    return edit


def delete_block(first_line, count):
    """Removes `count` lines starting at the line equal to first_line."""
    def edit(text):
        lines = text.split("\n")
        i = lines.index(first_line)
        return "\n".join(lines[:i] + lines[i + count:])
    return edit


def chain(*edits):
    def edit(text):
        for e in edits:
            text = e(text)
        return text
    return edit


# (name, edit of the good file, expected reason (regex), text on the line the problem is reported at)
BROKEN_SAMPLES = [
    ("three answers",
     replace_once('["Answer 3a", "Answer 3b", "Answer 3c", "Answer 3d"]', '["Answer 3a", "Answer 3b", "Answer 3d"]'),
     r"3 answers, a question needs 4", '["Answer 3a", "Answer 3b", "Answer 3d"]'),
    ("duplicate answers",
     replace_once('"Answer 5c", "Answer 5d"]', '"Answer 5c", "answer 5c"]'),
     r"answers 3 and 4 are the same", '"answer 5c"]'),
    ("right answer not among the answers",
     replace_once('right: ["Answer 6c"]', 'right: ["Answer 6e"]'),
     r"right answer 'Answer 6e' is not one of the four answers", 'right: ["Answer 6e"]'),
    ("double row with equal right answers",
     replace_once('right: ["Answer 47a", "Answer 47c"]', 'right: ["Answer 47a", "Answer 47a"]'),
     r"the two right answers are the same", 'right: ["Answer 47a", "Answer 47a"]'),
    ("49 rows",
     delete_block('  - q: "Sample question 45: which answer is the marked one?"', 4),
     r"49 questions, a level needs 50", "questions:"),
    ("6 double rows",
     chain(replace_once("Sample question 2: which answer is", "Sample question 2: which two answers are"),
           replace_once('right: ["Answer 2c"]', 'right: ["Answer 2a", "Answer 2c"]')),
     r"6 questions with two right answers, a level needs 5", "questions:"),
    ("double row whose wording does not say two",
     replace_once("Sample question 48: which two answers are the marked ones?",
                  "Sample question 48: which answers are the marked ones?"),
     r"two right answers must say so", "Sample question 48:"),
    ("wrong topic",
     replace_once('topic: "Mixed Review Biology"', 'topic: "Molecular Biology"'),
     r"topic 'Molecular Biology', but Biology level 1 is 'Mixed Review Biology'", "topic:"),
    ("level number not matching the file name",
     replace_once("level: 1", "level: 2"),
     r"level 2 does not match the file name", "level: 2"),
    ("repeated question",
     replace_once("Sample question 9: which answer", "Sample question 8: which answer"),
     r"question repeated \(first at .*level_1\.yaml:\d+\)", "Sample question 8: which answer is the marked one?\"\n    a: [\"Answer 9a"),
    ("too-long answer",
     replace_once('"Answer 10b"', '"Answer 10b, written far too long"'),
     r"answer 2 is 32 characters long, at most 28 allowed", "Answer 10b, written"),
    ("answer word too long",
     replace_once('"Answer 11b"', '"Deoxyribonucleotide"'),
     r"answer word 'Deoxyribonucleotide' is 19 characters long", "Deoxyribonucleotide"),
    ("answer too wide for the plate",
     replace_once('"Answer 12b"', '"WWWW WWWW WWWW WWWW WWWW"'),
     r"answer needs 3 lines on the plate, at most 2 fit", "WWWW WWWW"),
    ("question too wide for the bar",
     replace_once("Sample question 13: which answer is the marked one?",
                  "Sample question 13: " + "WWWW " * 17 + "W?"),
     r"question needs \d lines in the bar, at most 3 fit", "Sample question 13:"),
    ("question too long",
     replace_once("Sample question 14: which answer is the marked one?",
                  "Sample question 14: " + "which answer is the marked one " * 3 + "?"),
     r"question is 114 characters long, at most 110 allowed", "Sample question 14:"),
    ("answer spelled like a missing one",
     replace_once('"Answer 16b"', '"(null)"'),
     r"how the game spells a missing second right answer", '"(null)"'),
    ("character outside the fonts",
     replace_once('"Answer 15b"', '"Answer 15 \u03b2"'),
     r"answer 2 uses '\u03b2' \(U\+03B2\), outside the game's fonts", "Answer 15 \u03b2"),
    ("empty fact",
     replace_once('"Sample fact 3."', '""'),
     r"fact 3 is empty", '  - ""'),
    ("too few facts",
     delete_block('  - "Sample fact 8."', 1),
     r"7 facts, a level needs 8 to 12", "facts:"),
    ("missing why",
     delete_block('    why: "Sample explanation 20."', 1),
     r"a question has no 'why'", "Sample question 20:"),
    ("empty why",
     replace_once('why: "Sample explanation 21."', 'why: ""'),
     r"why is empty", 'why: ""'),
    ("misspelt key",
     replace_once('right: ["Answer 22c"]', 'rigth: ["Answer 22c"]'),
     r"unknown key 'rigth' in a question", "rigth:"),
    ("bad YAML",
     replace_once('["Answer 23a", "Answer 23b", "Answer 23c", "Answer 23d"]',
                  '["Answer 23a", "Answer 23b", "Answer 23c", "Answer 23d"'),
     r"bad YAML: .*", None),
    # The `ok:` notes of a question: each names the rule it exempts and says why, and exempts something.
    ("ok that exempts nothing",
     replace_once('    why: "Sample explanation 24."', '    why: "Sample explanation 24."\n'
                  '    ok: "giveaway: the answer repeats the stem on purpose"'),
     r"ok for 'giveaway', but the question has no such finding", "ok:"),
    ("ok for a rule that takes none",
     replace_once('    why: "Sample explanation 24."', '    why: "Sample explanation 24."\n'
                  '    ok: "facts: this level needs fewer"'),
     r"ok 'facts: this level needs fewer' does not start with the name of a rule", "ok:"),
    ("ok without its reason",
     replace_once('    why: "Sample explanation 24."', '    why: "Sample explanation 24."\n    ok: ["shared: ok"]'),
     r"ok for 'shared' does not say why", "ok:"),
    ("ok that is not a text",
     replace_once('    why: "Sample explanation 24."',
                  '    why: "Sample explanation 24."\n    ok: {shared: "all four"}'),
     r"ok must be a text or a list of texts", "ok:"),
    ("two oks for one rule",
     replace_once('    why: "Sample explanation 24."', '    why: "Sample explanation 24."\n'
                  '    ok: ["repeat: asks the other way round", "repeat: and once more"]'),
     r"a second ok for 'repeat'", "ok:"),
]


def question(n, q, a, right, ok=None):
    """Edit: question n of the good file replaced by the given one (its explanation kept)."""
    def edit(text):
        rows = list(re.finditer(r"  - q: .*?\n(?=  - q:|facts:)", text, re.S))
        m = rows[n - 1]
        row = '  - q: %s\n    a: %s\n    right: %s\n    why: "Sample explanation %d."\n' % (
            json.dumps(q), json.dumps(a), json.dumps(right), n)
        if ok is not None:
            row += "    ok: %s\n" % json.dumps(ok)
        return text[:m.start()] + row + text[m.end():]
    return edit


MYOPIA = ["Tunnel vision", "Alcohol myopia", "Blackout", "Disinhibition"]
OVULATION = dict(q="A surge of which hormone triggers ovulation?",
                 a=["Progesterone", "Prolactin", "Oxytocin", "Luteinizing hormone"], right=["Luteinizing hormone"])
REM = question(3, "Which stage has vivid dreams and paralysis of the skeletal muscles?",
               ["NREM stage 1", "NREM stage 2", "NREM stage 3", "REM sleep"], ["REM sleep"])
FOVEA = question(3, "Where in the retina are the photoreceptors packed most densely?",
                 ["At the fovea", "At the optic disc", "In the periphery", "At the ora serrata"], ["At the fovea"])
LYSOSOME = question(3, "A mannose-6-phosphate tag directs enzymes to which organelle?",
                    ["Lysosome", "Peroxisome", "Golgi apparatus", "Nucleus"], ["Lysosome"])
HELICASE = question(3, "Which enzyme unwinds the DNA double helix at the replication fork?",
                    ["Helicase", "Primase", "Ligase", "Topoisomerase"], ["Helicase"])
OXPHOS = question(3, "Which organelle is the main site of ATP production by oxidative phosphorylation?",
                  ["Mitochondrion", "Ribosome", "Golgi apparatus", "Lysosome"], ["Mitochondrion"])
ALL_DOUBLES_AT_1_AND_3 = replace_once('right: ["Answer 46b", "Answer 46d"]', 'right: ["Answer 46a", "Answer 46c"]')

# The wording rules: (name, edit of the good file that breaks the rule, expected reason (regex), text on
# the line it is reported at, text on the line of the other question the reason names (or None), edit
# of the broken file that fixes it).
WORDING_CASES = [
    ("give-away word of the right answer in the stem",
     question(3, "Alcohol's narrowing of attention to immediate cues is called:", MYOPIA, ["Alcohol myopia"]),
     r"^give-away: 'alcohol' of the right answer 'Alcohol myopia' is in the stem and in no wrong answer$",
     "Alcohol's narrowing", None,
     question(3, "A drinker's narrowing of attention to immediate cues is called:", MYOPIA, ["Alcohol myopia"])),
    ("give-away word kept with a reviewed ok",
     question(3, **OVULATION),
     r"^give-away: 'hormone' of the right answer 'Luteinizing hormone'", "A surge of which hormone", None,
     question(3, ok="giveaway: every answer is a hormone, only this one says so in its name", **OVULATION)),
    ("stem naming another's right answer in its words",
     chain(REM, question(4, "Acting out dreams because the muscle paralysis of REM sleep fails is called:",
                         ["REM behaviour disorder", "Narcolepsy", "Sleep apnea", "Night terrors"],
                         ["REM behaviour disorder"])),
     r"^answered by another question: the stem at .* names the right answer 'REM sleep', and both are about "
     r"'dreams', 'muscles', 'paralysis'$", "Which stage has vivid", "Acting out dreams",
     question(4, "Acting out dreams because the usual muscle paralysis fails is called:",
              ["REM behaviour disorder", "Narcolepsy", "Sleep apnea", "Night terrors"], ["REM behaviour disorder"])),
    ("stem naming the key word of another's right answer",
     chain(FOVEA, question(4, "Which photoreceptors fill the fovea?",
                           ["Rods", "Cones", "Ganglion cells", "Bipolar cells"], ["Cones"])),
     r"^answered by another question: the stem at .* names the right answer 'At the fovea', and both are about "
     r"'photoreceptors'$", "Where in the retina", "Which photoreceptors fill",
     question(4, "Which photoreceptors work best in dim light?",
              ["Rods", "Cones", "Ganglion cells", "Bipolar cells"], ["Rods"])),
    ("three answers shared with another question",
     chain(LYSOSOME, question(4, "Which organelle detoxifies drugs in liver cells?",
                              ["Peroxisome", "Golgi apparatus", "Lysosome", "Smooth ER"], ["Smooth ER"])),
     r"^shares 3 answers with the question at .* \('Lysosome', 'Peroxisome', 'Golgi apparatus'\)$",
     "Which organelle detoxifies", "A mannose-6-phosphate",
     question(4, "Which organelle detoxifies drugs in liver cells?",
              ["Smooth ER", "Rough ER", "Nucleolus", "Lysosome"], ["Smooth ER"])),
    ("stem repeated with its words in another order",
     chain(HELICASE, question(4, "At the replication fork, which enzyme unwinds the double helix of DNA?",
                              ["DNA helicase", "Telomerase", "Gyrase", "DNA polymerase I"], ["DNA helicase"])),
     r"^near repeat of the question at .* \('Which enzyme unwinds the DNA double helix at the replication fork\?'\)$",
     "At the replication fork", "Which enzyme unwinds",
     question(4, "Which enzyme relieves the supercoiling ahead of the replication fork?",
              ["DNA helicase", "Telomerase", "Gyrase", "DNA polymerase I"], ["Gyrase"])),
    ("same fact asked again in other words",
     chain(OXPHOS, question(4, "Oxidative phosphorylation, which makes most of a cell's ATP, happens mainly in "
                            "which organelle?", ["Chloroplast", "Nucleus", "Mitochondrion", "Peroxisome"],
                            ["Mitochondrion"])),
     r"^near repeat of the question at .*", "Oxidative phosphorylation, which", "Which organelle is the main site",
     question(4, "Which organelle has its own circular DNA and divides by binary fission?",
              ["Chloroplast", "Nucleus", "Mitochondrion", "Peroxisome"], ["Mitochondrion"])),
    ("two-answer rows all right in the same two places",
     ALL_DOUBLES_AT_1_AND_3,
     r"^the right answers of all 5 two-answer questions are answers 1 and 3 of their rows \(lines \d+, \d+, \d+, \d+, "
     r"\d+\): vary their places$", "questions:", None,
     replace_once('right: ["Answer 50a", "Answer 50c"]', 'right: ["Answer 50b", "Answer 50c"]')),
]

# Wordings the rules must let pass: close to a fault, but not one.
ACCEPTED_WORDINGS = [
    ("word of the right answer in the stem and in a wrong answer",
     question(3, "Which kind of diffusion needs a carrier protein?",
              ["Facilitated diffusion", "Simple diffusion", "Osmosis", "Active transport"], ["Facilitated diffusion"])),
    ("right answer named by many stems of the level",
     chain(question(3, "On a velocity-time graph, what does the slope give?",
                    ["Acceleration", "Displacement", "Distance", "Force"], ["Acceleration"]),
           question(4, "A velocity-time graph rises by 4 m/s every second. What is the acceleration?",
                    ["4 m/s^2", "2 m/s^2", "8 m/s^2", "16 m/s^2"], ["4 m/s^2"]),
           question(5, "A net force of 12 N acts on a 3 kg mass. What is its acceleration?",
                    ["36 m/s^2", "0.25 m/s^2", "9 m/s^2", "4 m/s^2"], ["4 m/s^2"]),
           question(6, "A block slides down a frictionless 30 degree incline. What is its acceleration?",
                    ["5 m/s^2", "10 m/s^2", "8.7 m/s^2", "0 m/s^2"], ["5 m/s^2"]),
           question(7, "A car rounds a bend at steady speed. Which way does its acceleration point?",
                    ["Toward the center", "Forward", "Outward", "Nowhere"], ["Toward the center"]))),
    ("two questions on one setup",
     chain(question(3, "What is the electric field 3 m from a point charge of 10^-6 C?",
                    ["1000 N/C", "3000 N/C", "9000 N/C", "333 N/C"], ["1000 N/C"]),
           question(4, "What is the electric potential 3 m from a point charge of 10^-6 C?",
                    ["3000 V", "1000 V", "9000 V", "27000 V"], ["3000 V"]))),
    ("two questions with one right answer",
     chain(OXPHOS, question(4, "Which organelle has its own circular DNA and divides by binary fission?",
                            ["Chloroplast", "Nucleus", "Mitochondrion", "Peroxisome"], ["Mitochondrion"]))),
]


def line_of(text, needle):
    return text[:text.index(needle)].count("\n") + 1


def level_word(number):
    """A word of its own for each level, so that the same question of two levels is not a near repeat."""
    return "lev" + "".join("zqxjkvwbfp"[int(d)] for d in str(number)) + "o"


def level_text(subject, number, prefix):
    """The good fixture turned into level `number` of `subject`, with questions and answers unique to it."""
    text = GOOD_TEXT.replace("level: 1", "level: %d" % number, 1)
    text = text.replace('topic: "Mixed Review Biology"', 'topic: "%s"' % subject.topic(number), 1)
    text = text.replace('"Answer ', '"L%d answer ' % number)
    return text.replace("Sample question ", "%s %s question " % (prefix, level_word(number)))


def write_level(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def write_tree(root, levels):
    """levels: {subject folder: [level numbers]}."""
    for folder, numbers in levels.items():
        d = os.path.join(root, folder)
        os.makedirs(d, exist_ok=True)
        for n in numbers:
            with open(os.path.join(d, "level_%d.yaml" % n), "w", encoding="utf-8") as f:
                f.write(level_text(SUBJECTS[folder], n, folder))


def run_tool(name, *args):
    return subprocess.run([sys.executable, os.path.join(TOOLS, name), *args],
                          capture_output=True, text=True, timeout=120)


class TempDirTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="questions_test_")

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)


class BrokenSamples(TempDirTest):
    def test_good_file_is_accepted(self):
        self.assertEqual([str(p) for p in validate.check_path(GOOD, METRICS)], [])

    def test_each_broken_sample_is_rejected_with_its_reason(self):
        for name, edit, reason, marker in BROKEN_SAMPLES:
            with self.subTest(name):
                text = edit(GOOD_TEXT)
                self.assertNotEqual(text, GOOD_TEXT)
                d = os.path.join(self.tmp, name.replace(" ", "_"), "bio")
                os.makedirs(d)
                path = os.path.join(d, "level_1.yaml")
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
                problems = validate.check_path(path, METRICS)
                self.assertTrue(problems, "accepted")
                matching = [p for p in problems if re.search(reason, p.reason)]
                self.assertTrue(matching, "reasons given: %s" % [p.reason for p in problems])
                self.assertEqual(matching[0].path, path)
                if marker is not None:
                    self.assertEqual(matching[0].line, line_of(text, marker), str(matching[0]))

    def test_command_line_reports_file_line_reason_and_fails(self):
        d = os.path.join(self.tmp, "bio")
        os.makedirs(d)
        path = os.path.join(d, "level_1.yaml")
        with open(path, "w", encoding="utf-8") as f:
            f.write(GOOD_TEXT.replace('right: ["Answer 6c"]', 'right: ["Answer 6e"]'))
        result = run_tool("validate.py", d)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.strip(), "%s:%d: right answer 'Answer 6e' is not one of the four answers"
                         % (path, line_of(GOOD_TEXT, 'right: ["Answer 6c"]')))
        self.assertEqual(run_tool("validate.py", GOOD).returncode, 0)


class WordingRules(TempDirTest):
    """Give-aways, stems answering each other, shared answers, near repeats, two-answer places."""

    def check(self, text):
        path = os.path.join(self.tmp, "bio", "level_1.yaml")
        write_level(path, text)
        return path, validate.check_path(path, METRICS)

    def test_each_fault_is_reported_at_its_line_and_its_fix_passes(self):
        for name, fault, reason, marker, other, fix in WORDING_CASES:
            with self.subTest(name):
                text = fault(GOOD_TEXT)
                path, problems = self.check(text)
                self.assertEqual(len(problems), 1, [str(p) for p in problems])
                p = problems[0]
                self.assertRegex(p.reason, reason)
                self.assertEqual((p.path, p.line), (path, line_of(text, marker)), str(p))
                if other is not None:
                    self.assertIn("%s:%d" % (path, line_of(text, other)), p.reason)
                fixed = fix(text)
                self.assertEqual([str(p) for p in self.check(fixed)[1]], [])

    def test_near_misses_pass(self):
        for name, edit in ACCEPTED_WORDINGS:
            with self.subTest(name):
                self.assertEqual([str(p) for p in self.check(edit(GOOD_TEXT))[1]], [])

    def test_ok_exempts_only_the_rule_it_names(self):
        # A give-away with an ok for another rule: the give-away stands and the ok is unused.
        text = question(3, ok="shared: the answers are the only four hormones here", **OVULATION)(GOOD_TEXT)
        path, problems = self.check(text)
        self.assertEqual(sorted((p.line, p.reason.split(":")[0]) for p in problems),
                         [(line_of(text, "A surge of which"), "give-away"),
                          (line_of(text, "ok:"), "ok for 'shared', but the question has no such finding (three or "
                                                 "more answers shared with another question of the level)")])

    def test_ok_list_exempts_each_rule_it_names(self):
        text = chain(LYSOSOME, question(4, "Which organelle detoxifies drugs in liver cells?",
                                        ["Peroxisome", "Golgi apparatus", "Lysosome", "Smooth ER"], ["Smooth ER"],
                                        ok=["shared: the four organelles a vesicle may reach",
                                            "giveaway: there is none, this one is left over"]))(GOOD_TEXT)
        path, problems = self.check(text)
        self.assertEqual([(p.line, p.reason[:22]) for p in problems],
                         [(line_of(text, '"giveaway: there is none'), "ok for 'giveaway', but")])


class FolderRules(TempDirTest):
    def problems(self, levels):
        write_tree(self.tmp, levels)
        return [str(p) for p in validate.check_path(self.tmp, METRICS)]

    def test_complete_subjects_are_accepted(self):
        self.assertEqual(self.problems({"bio": [1, 2, 3], "physical": [1, 2, 3], "psych": [1, 2]}), [])

    def test_gap_in_the_levels_is_rejected(self):
        problems = self.problems({"bio": [1, 3]})
        self.assertEqual(len(problems), 1, problems)
        self.assertRegex(problems[0], r"bio/level_3\.yaml:1: level 2 is missing")

    def test_chemistry_before_all_physics_levels_is_rejected(self):
        problems = self.problems({"physical": [1, 2, 3, 8]})
        self.assertEqual(len(problems), 1, problems)
        self.assertRegex(problems[0], r"physical/level_8\.yaml:1: chemistry level 8, but physics levels 4 to 7 are missing")

    def test_question_repeated_in_another_level_of_the_subject(self):
        write_tree(self.tmp, {"bio": [1, 2]})
        path = os.path.join(self.tmp, "bio", "level_2.yaml")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace("bio %s question 7:" % level_word(2), "bio %s question 7:" % level_word(1)))
        problems = self.problems({})
        self.assertEqual(len(problems), 1, problems)
        self.assertRegex(problems[0], r"bio/level_2\.yaml:\d+: question repeated \(first at .*bio/level_1\.yaml:\d+\)")

    def test_same_question_in_two_subjects_is_allowed(self):
        write_tree(self.tmp, {"bio": [1]})
        with open(os.path.join(self.tmp, "bio", "level_1.yaml"), encoding="utf-8") as f:
            text = f.read().replace('"Mixed Review Biology"', '"Sensation & Perception"')
        os.makedirs(os.path.join(self.tmp, "psych"))
        with open(os.path.join(self.tmp, "psych", "level_1.yaml"), "w", encoding="utf-8") as f:
            f.write(text)
        self.assertEqual(self.problems({}), [])

    def test_near_repeat_in_another_level_is_reported_in_the_later_one(self):
        write_tree(self.tmp, {"bio": [1, 2]})
        first = os.path.join(self.tmp, "bio", "level_1.yaml")
        later = os.path.join(self.tmp, "bio", "level_2.yaml")
        with open(first, encoding="utf-8") as f:
            write_level(first, OXPHOS(f.read()))
        with open(later, encoding="utf-8") as f:
            text = question(9, "Oxidative phosphorylation, which makes most of a cell's ATP, happens mainly in which "
                            "organelle?", ["Chloroplast", "Nucleus", "Mitochondrion", "Peroxisome"],
                            ["Mitochondrion"])(f.read())
        write_level(later, text)
        expected = ["%s:%d: near repeat of the question at %s:%d ('Which organelle is the main site of ATP production "
                    "by oxidative phosphorylation?')" % (later, line_of(text, "Oxidative phosphorylation, which"),
                                                         first, line_of(OXPHOS(GOOD_TEXT), "Which organelle is"))]
        self.assertEqual(self.problems({}), expected)
        # Checked alone, the later file is still compared with the levels beside it; the first has no finding.
        self.assertEqual([str(p) for p in validate.check_path(later, METRICS)], expected)
        self.assertEqual([str(p) for p in validate.check_path(first, METRICS)], [])
        # The reviewed exception goes next to the question the finding is reported at.
        ok = '    ok: "repeat: the mixed review asks the topic level\'s fact once more"\n'
        write_level(later, text.replace('["Mitochondrion"]\n', '["Mitochondrion"]\n' + ok, 1))
        self.assertEqual(self.problems({}), [])

    def test_level_without_key_facts(self):
        no_facts = re.sub(r"facts:\n(  - .*\n)+", "facts: []\n", level_text(SUBJECTS["psych"], 22, "psych"))
        with_facts = level_text(SUBJECTS["psych"], 22, "psych")
        cases = [
            (22, no_facts, None),
            (22, with_facts, r"8 facts, but psychology level 22 holds none"),
            (21, no_facts.replace("level: 22", "level: 21").replace(SUBJECTS["psych"].topic(22),
                                                                   SUBJECTS["psych"].topic(21)),
             r"0 facts, a level needs 8 to 12"),
        ]
        for number, text, reason in cases:
            with self.subTest(number=number, reason=reason):
                path = os.path.join(self.tmp, "psych", "level_%d.yaml" % number)
                write_level(path, text)
                problems = validate.check_path(path, METRICS)
                os.unlink(path)
                if reason is None:
                    self.assertEqual([str(p) for p in problems], [])
                else:
                    self.assertEqual(len(problems), 1, [str(p) for p in problems])
                    self.assertRegex(problems[0].reason, reason)
                    self.assertEqual(problems[0].line, line_of(text, "facts:"))


class Builder(TempDirTest):
    def build(self, levels, *extra):
        src = os.path.join(self.tmp, "src")
        write_tree(src, levels)
        self.out = os.path.join(self.tmp, "out", "assets")
        return run_tool("build.py", "--src", src, "--out", self.out, *extra)

    def db(self, folder):
        return os.path.join(self.out, "Common", folder, SUBJECTS[folder].database)

    def query(self, folder, sql):
        con = sqlite3.connect("file:%s?mode=ro" % self.db(folder), uri=True)
        try:
            return con.execute(sql).fetchall()
        finally:
            con.close()

    def levelinfo(self, folder):
        rows = self.query(folder, "SELECT * FROM levelinfo")
        self.assertEqual(len(rows), 1)
        return rows[0]

    def stamp(self, folder):
        rows = self.query(folder, "SELECT stamp FROM contentstamp")
        self.assertEqual(len(rows), 1)
        return rows[0][0]

    def test_content_stamp_follows_the_content(self):
        # The game replaces a writable copy whose stamp differs from the packaged database's.
        self.assertEqual(self.build({"bio": [1, 2]}).returncode, 0)
        first = self.stamp("bio")
        self.assertRegex(first, "^[0-9a-f]{64}$")
        self.assertEqual(self.build({"bio": [1, 2]}).returncode, 0)
        self.assertEqual(self.stamp("bio"), first, "the same levels give the same stamp")
        self.assertEqual(self.build({"bio": [1, 2, 3]}).returncode, 0)
        self.assertNotEqual(self.stamp("bio"), first, "another level changes it")
        path = os.path.join(self.tmp, "src", "bio", "level_2.yaml")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace("?", " now?", 1))
        src = os.path.join(self.tmp, "src")
        self.assertEqual(run_tool("build.py", "--src", src, "--out", self.out).returncode, 0)
        self.assertNotEqual(self.stamp("bio"), first, "a changed question changes it")

    def test_database_schema(self):
        result = self.build({"bio": [1, 2]})
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        self.assertEqual(self.levelinfo("bio"), (2, 0))
        tables = [r[0] for r in self.query("bio", "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")]
        self.assertEqual(tables, ["contentstamp", "level_1", "level_2", "levelinfo"])
        columns = [r[1] for r in self.query("bio", "PRAGMA table_info(level_1)")]
        self.assertEqual(columns, ["Questions", "Ans_1", "Ans_2", "Ans_3", "Ans_4",
                                   "Correct_Ans_1", "Correct_Ans_2", "Explanation"])
        rows = self.query("bio", "SELECT * FROM level_1")
        self.assertEqual(len(rows), 50)
        singles = self.query("bio", "SELECT * FROM level_1 WHERE Correct_Ans_2 IS NULL")
        doubles = self.query("bio", "SELECT * FROM level_1 WHERE Correct_Ans_2 IS NOT NULL")
        self.assertEqual((len(singles), len(doubles)), (45, 5))
        for q, a1, a2, a3, a4, c1, c2, why in rows:
            self.assertIn(c1, (a1, a2, a3, a4))
            if c2 is not None:
                self.assertIn(c2, (a1, a2, a3, a4))
                self.assertNotEqual(c1, c2)
            self.assertTrue(why)
        self.assertEqual(rows[0], ("bio levqo question 1: which answer is the marked one?", "L1 answer 1a",
                                   "L1 answer 1b", "L1 answer 1c", "L1 answer 1d", "L1 answer 1b", None,
                                   "Sample explanation 1."))

    def test_database_opens_in_the_sqlite3_shell(self):
        shell = shutil.which("sqlite3")
        if shell is None:
            self.skipTest("no sqlite3 shell")
        self.assertEqual(self.build({"bio": [1]}).returncode, 0)
        out = subprocess.run([shell, self.db("bio"), "SELECT * FROM levelinfo;",
                              "SELECT count(*), count(Correct_Ans_2) FROM level_1;"],
                             capture_output=True, text=True, timeout=60)
        self.assertEqual(out.stdout.split(), ["1|0", "50|5"])

    def test_review_files(self):
        self.assertEqual(self.build({"bio": [1], "psych": [1, 2]}).returncode, 0)
        for folder, code, level in (("bio", 2, 1), ("psych", 1, 2)):
            path = os.path.join(self.out, "Common", folder, "comments", "level_%d_%d.plist" % (code, level))
            with open(path, "rb") as f:
                facts = plistlib.load(f)
            self.assertEqual(facts, {str(i): "Sample fact %d." % i for i in range(1, 9)})

    def test_levelinfo_counts(self):
        cases = [
            ({"physical": [1, 2, 3]}, "physical", (3, 0)),                  # physics only
            ({"physical": list(range(1, 10))}, "physical", (7, 2)),          # chemistry too
            ({"psych": [1, 2, 3]}, "psych", (3, 0)),
            ({"psych": list(range(1, 22))}, "psych", (20, 1)),
            ({"bio": [1, 2, 3]}, "bio", (3, 0)),
            ({"bio": [1]}, "physical", (0, 0)),                             # no levels yet
        ]
        for levels, folder, counts in cases:
            with self.subTest(levels=levels, folder=folder):
                shutil.rmtree(self.tmp)
                os.makedirs(self.tmp)
                self.assertEqual(self.build(levels).returncode, 0)
                self.assertEqual(self.levelinfo(folder), counts)
                n = sum(counts)
                tables = self.query(folder, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'level!_%' ESCAPE '!'")
                self.assertEqual(tables, [(n,)])

    def test_failed_validation_leaves_the_previous_outputs(self):
        self.assertEqual(self.build({"bio": [1]}).returncode, 0)
        with open(self.db("bio"), "rb") as f:
            good = f.read()
        before = sorted(os.listdir(os.path.dirname(self.db("bio"))))
        path = os.path.join(self.tmp, "src", "bio", "level_2.yaml")
        write_tree(os.path.join(self.tmp, "src"), {"bio": [2]})
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace('right: ["L2 answer 6c"]', 'right: ["L2 answer 6e"]'))
        result = run_tool("build.py", "--src", os.path.join(self.tmp, "src"), "--out", self.out)
        self.assertEqual(result.returncode, 1)
        self.assertIn("%s:%d: right answer 'L2 answer 6e' is not one of the four answers"
                      % (path, line_of(GOOD_TEXT, 'right: ["Answer 6c"]')), result.stderr)
        with open(self.db("bio"), "rb") as f:
            self.assertEqual(f.read(), good)
        self.assertEqual(sorted(os.listdir(os.path.dirname(self.db("bio")))), before)
        self.assertEqual(self.levelinfo("bio"), (1, 0))

    def test_failed_write_leaves_the_previous_outputs(self):
        self.assertEqual(self.build({"bio": [1], "psych": [1]}).returncode, 0)
        with open(self.db("bio"), "rb") as f:
            good = f.read()
        # A second bio level whose review file cannot be written: its folder is blocked by a file.
        write_tree(os.path.join(self.tmp, "src"), {"bio": [2]})
        comments = os.path.join(self.out, "Common", "psych", "comments")
        shutil.rmtree(comments)
        with open(comments, "w") as f:
            f.write("not a folder")
        result = run_tool("build.py", "--src", os.path.join(self.tmp, "src"), "--out", self.out)
        self.assertNotEqual(result.returncode, 0)
        with open(self.db("bio"), "rb") as f:
            self.assertEqual(f.read(), good)
        leftovers = [n for n in os.listdir(os.path.dirname(self.db("bio"))) if n.endswith(".tmp")]
        self.assertEqual(leftovers, [])

    def test_same_sources_give_the_same_bytes(self):
        self.assertEqual(self.build({"bio": [1, 2]}).returncode, 0)
        with open(self.db("bio"), "rb") as f:
            first = f.read()
        os.unlink(self.db("bio"))
        self.assertEqual(self.build({"bio": [1, 2]}).returncode, 0)
        with open(self.db("bio"), "rb") as f:
            self.assertEqual(f.read(), first)

    def test_readme_table(self):
        readme = os.path.join(self.tmp, "README.md")
        with open(readme, "w", encoding="utf-8") as f:
            f.write("# Title\n\n<!-- questions:begin -->\nold table\n<!-- questions:end -->\n\nMore text.\n")
        self.assertEqual(self.build({"bio": [1, 2], "physical": [1]}, "--readme", readme).returncode, 0)
        with open(readme, encoding="utf-8") as f:
            text = f.read()
        self.assertTrue(text.startswith("# Title\n\n<!-- questions:begin -->\n| Subject |"))
        self.assertTrue(text.endswith("<!-- questions:end -->\n\nMore text.\n"))
        self.assertNotIn("old table", text)
        self.assertIn("| Biology | db_bio.sqlite | 2 | 0 | 100 |", text)
        self.assertIn("| Physical sciences | 1 | physics | Motions and Forces | 50 (45 + 5) | 8 |", text)
        with open(os.path.join(self.tmp, "out", "question_table.md"), encoding="utf-8") as f:
            self.assertIn(f.read(), text)

    def test_readme_without_markers_fails(self):
        readme = os.path.join(self.tmp, "README.md")
        with open(readme, "w", encoding="utf-8") as f:
            f.write("# Title\n")
        result = self.build({"bio": [1]}, "--readme", readme)
        self.assertEqual(result.returncode, 1)
        self.assertIn("questions:begin", result.stderr)
        self.assertFalse(os.path.exists(self.db("bio")))


class Review(TempDirTest):
    """review.py: the blind sheet of the fixture level, and the scoring of a reviewer's answers to it."""

    GOOD_ANSWERS = os.path.join(HERE, "fixtures", "review", "answers_good.txt")
    BAD_ANSWERS = os.path.join(HERE, "fixtures", "review", "answers_bad.txt")

    def sheet(self, path, seed):
        result = run_tool("review.py", "sheet", path, "--seed", str(seed))
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        return result.stdout

    @staticmethod
    def blocks(sheet):
        """[(number, stem, [answers in sheet order])] of a sheet."""
        out = []
        for block in sheet.split("\n\n")[1:]:
            lines = block.strip("\n").split("\n")
            number, stem = re.match(r"^(\d+)\. (.*)$", lines[0]).groups()
            options = [re.match(r"^   ([A-D])\. (.*)$", l).groups() for l in lines[1:]]
            assert [o[0] for o in options] == list("ABCD"), block
            out.append((int(number), stem, [o[1] for o in options]))
        return out

    def test_sheet_holds_every_question_and_no_key(self):
        with open(GOOD, encoding="utf-8") as f:
            level = yaml.safe_load(f)
        sheet = self.sheet(GOOD, 5)
        blocks = self.blocks(sheet)
        self.assertEqual([b[0] for b in blocks], list(range(1, 51)))
        for (number, stem, options), row in zip(blocks, level["questions"]):
            with self.subTest(number=number):
                two = len(row["right"]) == 2
                self.assertEqual(stem, row["q"] + (" (choose two)" if two else ""))
                self.assertEqual(sorted(options), sorted(row["a"]))
        for secret in ("Sample explanation", "Sample fact", "right"):
            self.assertNotIn(secret, sheet)
        # The order is shuffled, and not always the same way.
        orders = [[row["a"].index(o) for o in options] for (_, _, options), row in zip(blocks, level["questions"])]
        self.assertGreater(len({tuple(o) for o in orders}), 5)

    def test_sheet_order_depends_on_the_seed_only(self):
        first = self.sheet(GOOD, 5)
        self.assertEqual(self.sheet(GOOD, 5), first)
        self.assertNotEqual(self.blocks(self.sheet(GOOD, 6)), self.blocks(first))
        # The same level elsewhere, with the answers of a row reordered and another row reworded: same sheet
        # but for the reworded stem.
        d = os.path.join(self.tmp, "bio")
        os.makedirs(d)
        copy = os.path.join(d, "level_1.yaml")
        text = GOOD_TEXT.replace('["Answer 3a", "Answer 3b", "Answer 3c", "Answer 3d"]',
                                 '["Answer 3d", "Answer 3c", "Answer 3b", "Answer 3a"]')
        text = text.replace("Sample question 4: which", "Sample question 4, reworded: which")
        with open(copy, "w", encoding="utf-8") as f:
            f.write(text)
        self.assertEqual(self.sheet(copy, 5), first.replace("question 4: which", "question 4, reworded: which"))

    def test_score_of_good_answers(self):
        result = run_tool("review.py", "score", GOOD, self.GOOD_ANSWERS, "--seed", "5")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual(result.stdout, "\n".join([
            "Agreement: 48 of 50 (96%)",
            "",
            "Mismatches: 2",
            "9. Sample question 9: which answer is the marked one?",
            "   key: D (Answer 9b); reviewer: A (Answer 9c)",
            "47. Sample question 47: which two answers are the marked ones?",
            "   key: C (Answer 47a), D (Answer 47c); reviewer: B (Answer 47d), C (Answer 47a)",
            "",
            "Marked: 2",
            "12. Sample question 12: which answer is the marked one?",
            "   ! the stem fits two answers",
            "47. Sample question 47: which two answers are the marked ones?",
            "   ! Answer 47d is also true",
            ""]))
        # Scored against another seed's sheet, the same answers mostly miss.
        other = run_tool("review.py", "score", GOOD, self.GOOD_ANSWERS, "--seed", "6")
        self.assertEqual(other.returncode, 0)
        self.assertLess(int(re.match(r"Agreement: (\d+) of 50", other.stdout).group(1)), 30)

    def test_malformed_answers_are_reported_at_their_lines(self):
        result = run_tool("review.py", "score", GOOD, self.BAD_ANSWERS, "--seed", "5")
        self.assertEqual((result.returncode, result.stdout), (2, ""))
        where = self.BAD_ANSWERS + ":"
        self.assertEqual(result.stderr.splitlines(), [where + l for l in (
            '3: expected "N: B", "N: A C" or either followed by " ! reason"',
            "4: 'E' is not one of the letters A to D",
            "5: the same letter given twice",
            "6: question 5 takes one answer, 2 given",
            '7: a mark needs its reason after the "!"',
            "9: question 1 answered twice (first at line 2)",
            "11: no question 51 (the level has questions 1 to 50)",
            "49: question 46 takes two answers, 1 given",
            "52: no answer to questions 2, 50",
        )])

    def test_unusable_level_is_reported_at_its_row(self):
        cases = [
            ("right answer not among the answers", 'right: ["Answer 6c"]', 'right: ["Answer 6e"]',
             "Sample question 6:", "question 6: the right answers must be one or two of the four answers"),
            ("three answers", '["Answer 3a", "Answer 3b", "Answer 3c", "Answer 3d"]',
             '["Answer 3a", "Answer 3b", "Answer 3d"]', "Sample question 3:",
             "question 3: a question needs four different answers"),
        ]
        for name, old, new, marker, reason in cases:
            with self.subTest(name):
                path = os.path.join(self.tmp, "level_1.yaml")
                text = GOOD_TEXT.replace(old, new)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
                for args in (("sheet", path), ("score", path, self.GOOD_ANSWERS)):
                    result = run_tool("review.py", *args)
                    self.assertEqual((result.returncode, result.stdout), (2, ""))
                    self.assertEqual(result.stderr, "%s:%d: %s\n" % (path, line_of(text, marker), reason))


class Content(unittest.TestCase):
    """The real level files of the project."""

    def test_content_is_valid(self):
        problems = validate.check_path(os.path.join(REPO, "content", "questions"), METRICS)
        self.assertEqual([str(p) for p in problems], [])


if __name__ == "__main__":
    unittest.main()
