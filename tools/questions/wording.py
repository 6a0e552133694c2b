"""Words of question texts, for the validator's wording rules.

A text's words are its runs of letters and digits, case folded. A word's stem drops a plural ending and
then up to two derivational or inflectional endings (-ation, -tion, -ment, -ing, -ed, -ly, -al, -er, -ate,
-ize, ...) and a final "e", so that "regulates", "regulated" and "regulation" share the stem "regul". It is
not a linguist's stemmer: it only has to make the forms of one word in one level meet.
"""

import math
import re

WORD = re.compile(r"[a-z0-9]+(?:\.[0-9]+)?")

# Endings stripped after the plural, longest first; at least three letters stay.
ENDINGS = sorted("""
    ization isation izing ising ized ised ize ise
    ational ative ation ating ated ator ate
    ition tion sion ments ment ness
    ingly ing edly ed
    ically ical ally ly ity ive ous al er ic
""".split(), key=len, reverse=True)

# Words of at least five letters that carry no answer: question words, generic nouns and verbs of
# science stems, comparisons and counts.
COMMON_WORDS = """
    which whose where there these those their other about after before between during under above
    below within without through across around along among toward towards against inside outside
    behind beyond until since because while whereas however again still almost being every would
    could should might
    following statement statements example answer answers question correct false true
    cells process processes change changes increase increases decrease decreases effect effects
    result results cause causes number amount level levels value values total called known named
    describe describes structure structures place takes makes occur occurs happen happens
    three seven eight first second third twice times always never often usually mainly mostly
    typically likely rather greater smaller larger higher lower faster slower least
""".split()


def stem(word):
    w = word.casefold()
    if len(w) <= 3 or not w.isalpha():
        return w
    if w.endswith("ies") and len(w) > 4:
        w = w[:-3] + "y"
    elif w.endswith(("sses", "shes", "ches", "xes", "zes", "ses")):
        w = w[:-2]
    elif w.endswith("s") and not w.endswith(("ss", "us", "is")):
        w = w[:-1]
    for _ in range(2):   # "proportional" -> "proportion" -> "propor", as "proportion" does
        if w.endswith("eed"):
            break
        for ending in ENDINGS:
            if w.endswith(ending) and len(w) - len(ending) >= 3:
                w = w[:-len(ending)]
                break
        else:
            break
    if len(w) > 3 and w.endswith("e"):
        w = w[:-1]
    if len(w) > 3 and w[-1] == w[-2] and w[-1] not in "aeiouylsz":
        w = w[:-1]
    return w


COMMON = frozenset(stem(w) for w in COMMON_WORDS)


def words(text):
    return WORD.findall(text.casefold())


def stems(text):
    return {stem(w) for w in words(text)}


def distinctive(text):
    """{stem: the first word of the text with that stem} for the words that can carry an answer:
    at least five letters, not a number, not a common word."""
    out = {}
    for w in words(text):
        s = stem(w)
        if len(w) >= 5 and w.isalpha() and s not in COMMON:
            out.setdefault(s, w)
    return out


# Function words left out when two stems are compared.
STOP = frozenset("""
    a an the of to in on at by for with from and or is are was were be been it its this that these those
    which what who whom whose how why when where does do did has have had as into than then there their
    they them he she his her you your we our can could would should will may might
""".split())


def content_stems(text):
    return {s for s in (stem(w) for w in words(text) if w not in STOP and (len(w) >= 2 or w.isdigit()))
            if s not in COMMON}


class Weights:
    """Inverse document frequencies of the content stems of a set of texts: a stem found in many of
    them weighs little when two of them are compared."""

    def __init__(self, texts):
        self.count = len(texts)
        self.df = {}
        for t in texts:
            for s in content_stems(t):
                self.df[s] = self.df.get(s, 0) + 1

    def weight(self, stem_):
        return math.log((self.count + 1) / (self.df.get(stem_, 0) + 0.5))

    def total(self, stems_):
        return sum(self.weight(s) for s in stems_)

    def overlap(self, a, b):
        """(weighted Jaccard, weighted containment in the lighter one) of two stem sets."""
        shared = self.total(a & b)
        union = self.total(a | b)
        lighter = min(self.total(a), self.total(b))
        return (shared / union if union else 0.0, shared / lighter if lighter else 0.0)
