#!/usr/bin/env python3
"""Drafts the figure catalogue, stage by stage, with a fixed random seed.

The committed catalogue (resources/catalogue/figures.txt) is the source; this
script only helped to write it and can rewrite it:  make_catalogue.py > figures.txt
Each stage brings new cells (what one beat or a few beats may hold); every
figure of a stage uses at least one of its new cells, more as the levels
advance. Figures are one bar; within a series no two figures sound alike
(same meter, same onsets and durations), and within a level no two share
their onsets.
"""
import random
import sys
import os

sys.path.insert(0, os.path.dirname(__file__))
from rhythm import Figure, parse_rhythm  # noqa: E402


class Cell:
    def __init__(self, text, beats, starts=None):
        self.text = text
        self.beats = beats
        self.starts = starts or {}   # meter -> allowed start beats (missing meter: anywhere it fits)

    def allowed(self, meter, pos, beats_in_bar):
        if pos + self.beats > beats_in_bar:
            return False
        if self.beats > 1 and meter not in self.starts:
            return False
        s = self.starts.get(meter)
        return s is None or pos in s


# --- quarter-note series: beat = quarter ------------------------------------
Q = {
    "q": Cell("4", 1),
    "h": Cell("2", 2, {"4/4": {0, 1, 2}, "3/4": {0, 1}, "2/4": {0}}),
    "dh": Cell("2.", 3, {"4/4": {0, 1}, "3/4": {0}}),
    "w": Cell("1", 4, {"4/4": {0}}),
    "qr": Cell("r4", 1),
    "hr": Cell("r2", 2, {"4/4": {0, 2}}),
    "ee": Cell("8 8", 1),
    "er": Cell("8 r8", 1),
    "re": Cell("r8 8", 1),
    "ssss": Cell("16 16 16 16", 1),
    "ess": Cell("8 16 16", 1),
    "sse": Cell("16 16 8", 1),
    "dqe": Cell("4. 8", 2, {"4/4": {0, 2}, "3/4": {0, 1}, "2/4": {0}}),
    "des": Cell("8. 16", 1),
    "tie_mid": Cell("4~ 8 8", 2, {"4/4": {1}}),
    "eqe": Cell("8 4 8", 2, {"4/4": {0, 2}, "3/4": {0, 1}, "2/4": {0}}),
    "sync_mid": Cell("8 8~ 8 8", 2, {"4/4": {1}}),
    "edq": Cell("8 4.", 2, {"4/4": {0, 2}, "3/4": {0, 1}, "2/4": {0}}),
    "ses": Cell("16 8 16", 1),
    "sde": Cell("16 8.", 1),
    "h_tie": Cell("2~ 8 8", 3, {"4/4": {0}, "3/4": {0}}),
    "trip": Cell("t[8 8 8]", 1),
    "trip_qe": Cell("t[4 8]", 1),
    "trip_eq": Cell("t[8 4]", 1),
    "trip_rest": Cell("t[r8 8 8]", 1),
    "rsss": Cell("r16 16 16 16", 1),
    "trip_mid": Cell("t[8 8 8] 4", 2, {"4/4": {0, 2}, "3/4": {0, 1}, "2/4": {0}}),
}

# --- 6/8 series: beat = dotted quarter ---------------------------------------
T = {
    "dq": Cell("4.", 1),
    "qe": Cell("4 8", 1),
    "eee": Cell("8 8 8", 1),
    "dh": Cell("2.", 2, {"6/8": {0}}),
    "dqr": Cell("r4.", 1),
    "qr8": Cell("4 r8", 1),
    "eq": Cell("8 4", 1),
    "ree": Cell("r8 8 8", 1),
    "ere": Cell("8 r8 8", 1),
    "dses": Cell("8. 16 8", 1),
    "ssee": Cell("16 16 8 8", 1),
    "esse": Cell("8 16 16 8", 1),
    "eess": Cell("8 8 16 16", 1),
    "ssssss": Cell("16 16 16 16 16 16", 1),
    "hemiola": Cell("4 8~ 8 4", 2, {"6/8": {0}}),
    "dq_tie": Cell("4.~ 8 8 8", 2, {"6/8": {0}}),
    "duplet": Cell("d[8 8]", 1),
    "rsse": Cell("r8 16 16 8", 1),
    "e_tie": Cell("8 8 8~ 8 4", 2, {"6/8": {0}}),
    "tie_a": Cell("4 8~ 8 8 8", 2, {"6/8": {0}}),
    "tie_b": Cell("8 8 8~ 8 8 8", 2, {"6/8": {0}}),
    "tie_c": Cell("4 8~ 4 8", 2, {"6/8": {0}}),
    "tie_d": Cell("8 8 8~ 4.", 2, {"6/8": {0}}),
    "tie_e": Cell("4.~ 4 8", 2, {"6/8": {0}}),
    "tie_f": Cell("8 4~ 8 4", 2, {"6/8": {0}}),
}

# --- half-note series: beat = half --------------------------------------------
H = {
    "h": Cell("2", 1),
    "w": Cell("1", 2, {"4/2": {0, 1, 2}, "3/2": {0, 1}, "2/2": {0}}),
    "dw": Cell("1.", 3, {"4/2": {0, 1}, "3/2": {0}}),
    "hr": Cell("r2", 1),
    "qq": Cell("4 4", 1),
    "qr": Cell("4 r4", 1),
    "rq": Cell("r4 4", 1),
    "dhq": Cell("2. 4", 2, {"4/2": {0, 2}, "3/2": {0, 1}, "2/2": {0}}),
    "eeq": Cell("8 8 4", 1),
    "qee": Cell("4 8 8", 1),
    "eeee": Cell("8 8 8 8", 1),
    "dqe": Cell("4. 8", 1),
    "qhq": Cell("4 2 4", 2, {"4/2": {0, 2}, "3/2": {0, 1}, "2/2": {0}}),
    "tie_mid": Cell("2~ 4 4", 2, {"4/2": {1}}),
    "trip": Cell("t[4 4 4]", 1),
    "trip_hq": Cell("t[2 4]", 1),
    "eqe": Cell("8 4 8", 1),
    "q_tie": Cell("4 4~ 4 4", 2, {"4/2": {0, 1, 2}, "3/2": {0, 1}, "2/2": {0}}),
}

BEATS = {"2/4": 2, "3/4": 3, "4/4": 4, "6/8": 2, "2/2": 2, "3/2": 3, "4/2": 4}


def build(meter, cells, series):
    return Figure(0, series, *map(int, meter.split("/")), " ".join(c.text for c in cells))


def figure_from_text(series, meter, text):
    f = Figure(0, series, *map(int, meter.split("/")), text)
    f.items = parse_rhythm(text)
    return f


def onsets(fig):
    return (fig.num, fig.den, tuple(on for on, _ in fig.sounds()))


class Series:
    def __init__(self, letter, table, seed):
        self.letter = letter
        self.table = table
        self.rng = random.Random(seed)
        self.used = set()
        self.levels = []   # list of (title, [texts with meter])

    def level(self, title, meters, vocab, new, min_new, max_new=99, fixed=(), max_rest_beats=None,
              count=8):
        """Draws one level of `count` figures."""
        figs = []
        level_onsets = set()
        for meter, text in fixed:
            f = figure_from_text(self.letter, meter, text)
            self.used.add(f.ear_key())
            level_onsets.add(onsets(f))
            figs.append((meter, text))
        tries = 0
        while len(figs) < count:
            tries += 1
            if tries > 200000:
                raise SystemExit(f"cannot fill level {title}")
            meter = self.rng.choice(meters)
            nb = BEATS[meter]
            pos = 0
            chosen = []
            ok = True
            while pos < nb:
                options = [k for k in vocab if self.table[k].allowed(meter, pos, nb)]
                if not options:
                    ok = False
                    break
                k = self.rng.choice(options)
                chosen.append(k)
                pos += self.table[k].beats
            if not ok:
                continue
            n_new = sum(1 for k in chosen if k in new)
            if not (min_new <= n_new <= max_new):
                continue
            text = " ".join(self.table[k].text for k in chosen)
            text = tidy_rests(meter, text)
            f = figure_from_text(self.letter, meter, text)
            sounds = f.sounds()
            if not sounds:
                continue
            rest_ticks = sum(i.ticks for i in f.items if i.rest)
            limit = max_rest_beats if max_rest_beats is not None else nb / 2
            if rest_ticks > limit * (f.bar_ticks // nb):
                continue
            if f.ear_key() in self.used or onsets(f) in level_onsets:
                continue
            self.used.add(f.ear_key())
            level_onsets.add(onsets(f))
            figs.append((meter, text))
        self.levels.append((title, figs))

    def exchange(self, a, fig_a, b, fig_b):
        """Swaps a figure of level index a with one of level index b, each keeping its place."""
        figs_a, figs_b = self.levels[a][1], self.levels[b][1]
        i, j = figs_a.index(fig_a), figs_b.index(fig_b)
        figs_a[i], figs_b[j] = fig_b, fig_a

    def check_levels(self):
        """All eight figures of a level are offered at once: no two of one meter share their onsets."""
        for title, figs in self.levels:
            seen = set()
            for meter, text in figs:
                key = onsets(figure_from_text(self.letter, meter, text))
                if key in seen:
                    raise SystemExit(f"level {title}: two figures in {meter} share their onsets ({text})")
                seen.add(key)


def tidy_rests(meter, text):
    """Two rests that fill one half of a 4/4 or 4/2 bar are written as one longer rest."""
    pairs = {"4/4": ("r4", "r2", 2.0), "4/2": ("r2", "r1", 4.0)}
    if meter not in pairs:
        return text
    short, long_, half = pairs[meter]
    toks = text.split()
    out = []
    pos = 0.0  # in quarters; inside a tuplet it is no longer tracked
    i = 0
    while i < len(toks):
        t = toks[i]
        if t == short and i + 1 < len(toks) and toks[i + 1] == short and pos in (0.0, half):
            out.append(long_)
            pos += half
            i += 2
            continue
        out.append(t)
        pos += token_quarters(t)
        i += 1
    return " ".join(out)


def token_quarters(tok):
    if tok.startswith("t[") or "[" in tok or "]" in tok:
        return 99.0  # inside a tuplet: position no longer tracked
    tok = tok.rstrip("~").lstrip("r")
    dots = tok.count(".")
    v = int(tok.rstrip("."))
    q = 4.0 / v
    return q * (2 - 0.5 ** dots)


def quarter_series():
    s = Series("Q", Q, 1)
    A = ["q", "h", "dh", "w"]
    # Level 1: the eight ways to fill a 4/4 bar with quarters, halves, dotted halves and wholes.
    # Level "1a" (figures 6-8) comes first: three long, contrasting values; then "1b"
    # (figures 1-5): the plain beat, quarters and dotted halves; level 1 joins both.
    s.level("1 = 1b (figures 1-5) + 1a (figures 6-8): quarter, half, dotted half and whole notes in 4/4",
            ["4/4"], A, set(), 0,
            fixed=[("4/4", "4 4 4 4"), ("4/4", "4 4 2"), ("4/4", "2. 4"), ("4/4", "4 2."), ("4/4", "4 2 4"),
                   ("4/4", "2 2"), ("4/4", "1"), ("4/4", "2 4 4")])
    s.level("2: 2/4 and 3/4; the quarter rest", ["3/4", "2/4"], A + ["qr"], set(), 0,
            fixed=[("2/4", "4 4"), ("3/4", "4 4 4"), ("2/4", "2"), ("3/4", "2 4"), ("3/4", "4 2"),
                   ("3/4", "2."), ("2/4", "4 r4"), ("3/4", "4 4 r4")])
    s.level("3: quarter rests in 4/4", ["4/4"], A + ["qr"], {"qr"}, 1, 1)
    s.level("4: rests in all three meters; the half rest", ["2/4", "3/4", "4/4"], A + ["qr", "hr"], {"qr", "hr"}, 1, 2)
    # Level 2 keeps figures that begin with the quarter rest: "4 r4" sounds like "2" and
    # "4 4 r4" like "4 2" on an instrument that does not hold its notes, so those two go to level 4.
    s.exchange(1, ("2/4", "4 r4"), 3, ("2/4", "r4 4"))
    s.exchange(1, ("3/4", "4 4 r4"), 3, ("3/4", "r4 4 4"))
    s.level("5: review of the first stage", ["3/4", "4/4"], A + ["qr", "hr"], {"qr", "hr"}, 1, 2)
    B = A + ["qr", "hr"]
    s.level("6: eighth notes, one beat of them", ["2/4", "3/4", "4/4"], B + ["ee"], {"ee"}, 1, 1)
    s.level("7: eighth notes", ["2/4", "3/4", "4/4"], B + ["ee"], {"ee"}, 1, 1)
    s.level("8: eighth notes, two beats", ["3/4", "4/4"], B + ["ee"], {"ee"}, 2, 2)
    s.level("9: eighth notes and rests", ["2/4", "3/4", "4/4"], ["q", "h", "qr", "ee"], {"ee"}, 1, 2)
    s.level("10: eighth notes, most of the bar", ["3/4", "4/4"], ["q", "h", "qr", "ee"], {"ee"}, 2, 3)
    s.level("11: eighth notes", ["2/4", "3/4", "4/4"], ["q", "h", "dh", "qr", "hr", "ee"], {"ee"}, 2, 3)
    s.level("12: review of eighth notes", ["3/4", "4/4"], ["q", "h", "qr", "ee"], {"ee"}, 2, 4)
    C = ["q", "h", "qr", "ee"]
    s.level("13: the eighth rest, after the note", ["2/4", "3/4", "4/4"], C + ["er"], {"er"}, 1, 1)
    s.level("14: the eighth rest, before the note", ["2/4", "3/4", "4/4"], C + ["re"], {"re"}, 1, 1)
    s.level("15: eighth rests", ["3/4", "4/4"], C + ["er", "re"], {"er", "re"}, 1, 2)
    s.level("16: eighth rests", ["2/4", "3/4", "4/4"], C + ["er", "re"], {"er", "re"}, 2, 2)
    s.level("17: eighth rests, two or more in a bar", ["3/4", "4/4"], C + ["er", "re", "hr"], {"er", "re"}, 2, 3)
    s.level("18: review of rests", ["2/4", "3/4", "4/4"], C + ["er", "re", "hr", "dh"], {"er", "re"}, 2, 3)
    D = ["q", "h", "qr", "ee", "er", "re"]
    s.level("19: four sixteenths", ["2/4", "3/4", "4/4"], D + ["ssss"], {"ssss"}, 1, 1)
    s.level("20: eighth and two sixteenths", ["2/4", "3/4", "4/4"], D + ["ess"], {"ess"}, 1, 1)
    s.level("21: two sixteenths and eighth", ["2/4", "3/4", "4/4"], D + ["sse"], {"sse"}, 1, 1)
    s.level("22: sixteenths", ["3/4", "4/4"], D + ["ssss", "ess", "sse"], {"ssss", "ess", "sse"}, 2, 2)
    s.level("23: review of sixteenths", ["2/4", "3/4", "4/4"], D + ["ssss", "ess", "sse"],
            {"ssss", "ess", "sse"}, 2, 3)
    E = ["q", "h", "qr", "ee", "er", "re", "ssss", "ess", "sse"]
    s.level("24: dotted quarter and eighth", ["2/4", "3/4", "4/4"], E + ["dqe"], {"dqe"}, 1, 1)
    s.level("25: dotted quarter and eighth", ["3/4", "4/4"], E + ["dqe"], {"dqe"}, 1, 2)
    s.level("26: dotted eighth and sixteenth", ["2/4", "3/4", "4/4"], E + ["des"], {"des"}, 1, 1)
    s.level("27: dotted eighth and sixteenth", ["3/4", "4/4"], E + ["des"], {"des"}, 2, 2)
    s.level("28: dotted notes", ["2/4", "3/4", "4/4"], E + ["dqe", "des", "dh"], {"dqe", "des"}, 1, 2)
    s.level("29: dotted notes", ["3/4", "4/4"], E + ["dqe", "des"], {"dqe", "des"}, 2, 3)
    s.level("30: review of dotted notes", ["2/4", "3/4", "4/4"], E + ["dqe", "des"], {"dqe", "des"}, 2, 3)
    F = E + ["dqe", "des"]
    s.level("31: syncopation, eighth quarter eighth", ["2/4", "3/4", "4/4"], F + ["eqe"], {"eqe"}, 1, 1)
    s.level("32: the tie across the middle of the bar", ["4/4"], F + ["tie_mid", "sync_mid"],
            {"tie_mid", "sync_mid"}, 1, 1)
    s.level("33: eighth and dotted quarter", ["2/4", "3/4", "4/4"], F + ["edq"], {"edq"}, 1, 1)
    s.level("34: syncopation within the beat", ["2/4", "3/4", "4/4"], F + ["ses"], {"ses"}, 1, 1)
    s.level("35: sixteenth and dotted eighth", ["2/4", "3/4", "4/4"], F + ["sde"], {"sde"}, 1, 1)
    s.level("36: ties", ["3/4", "4/4"], F + ["h_tie", "tie_mid", "sync_mid"], {"h_tie", "tie_mid", "sync_mid"}, 1, 1)
    s.level("37: syncopation", ["3/4", "4/4"], F + ["eqe", "edq", "ses", "sde", "sync_mid"],
            {"eqe", "edq", "ses", "sde", "sync_mid"}, 2, 2)
    s.level("38: review of syncopation", ["2/4", "3/4", "4/4"],
            F + ["eqe", "edq", "ses", "sde", "sync_mid", "tie_mid"],
            {"eqe", "edq", "ses", "sde", "sync_mid", "tie_mid"}, 2, 3)
    G = ["q", "h", "qr", "ee", "er", "re", "ssss", "dqe", "des"]
    s.level("39: the eighth-note triplet", ["2/4", "3/4", "4/4"], G + ["trip"], {"trip"}, 1, 1)
    s.level("40: triplets", ["2/4", "3/4", "4/4"], G + ["trip"], {"trip"}, 2, 2)
    s.level("41: triplets with quarters and halves", ["3/4", "4/4"], ["q", "ee", "trip", "qr", "h"], {"trip"}, 1, 2,
            max_rest_beats=1)
    s.level("42: quarter and eighth in a triplet", ["2/4", "3/4", "4/4"], G + ["trip", "trip_qe", "trip_eq"],
            {"trip_qe", "trip_eq"}, 1, 1)
    s.level("43: triplets with a rest", ["2/4", "3/4", "4/4"], G + ["trip", "trip_rest", "trip_qe"],
            {"trip_rest", "trip_qe", "trip_eq"}, 1, 2)
    ALL = ["q", "h", "qr", "ee", "er", "re", "ssss", "ess", "sse", "dqe", "des", "eqe", "ses", "sde", "edq",
           "trip", "trip_qe", "trip_eq", "rsss", "sync_mid", "tie_mid"]
    HARD = {"ssss", "ess", "sse", "des", "eqe", "ses", "sde", "edq", "trip", "trip_qe", "trip_eq", "rsss",
            "sync_mid", "tie_mid"}
    s.level("44: the sixteenth rest; all together", ["2/4", "3/4", "4/4"], ALL, {"rsss"}, 1, 1)
    s.level("45: all together", ["3/4", "4/4"], ALL, HARD, 3, 4)
    s.level("46: mastery", ["4/4"], ALL, HARD, 4, 4)
    return s


def six_eight_series():
    s = Series("T", T, 2)
    A = ["dq", "qe", "eee", "dh"]
    s.level("101: dotted quarter beats", ["6/8"], A, set(), 0,
            fixed=[("6/8", "4. 4."), ("6/8", "8 8 8 8 8 8"), ("6/8", "2."), ("6/8", "4 8 4 8"),
                   ("6/8", "4. 8 8 8"), ("6/8", "8 8 8 4."), ("6/8", "4 8 4."), ("6/8", "4. 4 8")])
    s.level("102: the dotted quarter rest and the eighth rest", ["6/8"], A + ["dqr", "qr8"], {"dqr", "qr8"}, 1, 1)
    s.level("103: eighth then quarter", ["6/8"], A + ["eq", "qr8", "dqr"], {"eq"}, 1, 2)
    s.level("104: eighth rests", ["6/8"], A + ["eq", "ree", "ere", "qr8"], {"ree", "ere"}, 1, 2)
    B = ["dq", "qe", "eee", "eq", "qr8", "ree", "ere"]
    s.level("105: sixteenths", ["6/8"], B + ["ssee", "eess"], {"ssee", "eess"}, 1, 1)
    s.level("106: sixteenths", ["6/8"], B + ["ssee", "esse", "eess"], {"esse", "ssee", "eess"}, 1, 2)
    s.level("107: the dotted eighth", ["6/8"], B + ["dses"], {"dses"}, 1, 2)
    s.level("108: sixteenths everywhere", ["6/8"], B + ["ssssss", "ssee", "esse", "eess", "dses", "rsse"],
            {"ssssss", "dses", "rsse", "esse"}, 1, 2)
    C = ["dq", "qe", "eee", "eq", "ree", "ssee", "esse", "eess", "dses"]
    TIES = ["hemiola", "dq_tie", "e_tie", "tie_a", "tie_b", "tie_c", "tie_d", "tie_e", "tie_f"]
    s.level("109: ties across the beat", ["6/8"], C + TIES, set(TIES), 1, 1)
    s.level("110: the duplet", ["6/8"], C + ["duplet"], {"duplet"}, 1, 1)
    s.level("111: duplets and sixteenths", ["6/8"], C + ["duplet", "ssssss", "rsse"],
            {"duplet", "ssssss", "rsse"}, 2, 2)
    s.level("112: mastery", ["6/8"], C + ["duplet", "ssssss", "rsse", "hemiola", "tie_a", "tie_c"],
            {"duplet", "ssssss", "rsse", "dses", "esse"}, 2, 2)
    return s


def half_series():
    s = Series("H", H, 3)
    A = ["h", "w", "dw"]
    s.level("201: half-note beats", ["2/2", "3/2", "4/2"], A, set(), 0,
            fixed=[("2/2", "2 2"), ("2/2", "1"), ("3/2", "2 2 2"), ("3/2", "1 2"), ("3/2", "2 1"),
                   ("3/2", "1."), ("4/2", "2 2 2 2"), ("4/2", "1 1")])
    s.level("202: half rests", ["2/2", "3/2", "4/2"], A + ["hr"], {"hr"}, 1, 1)
    s.level("203: quarter notes; the whole rest", ["2/2", "3/2", "4/2"], A + ["hr", "qq"], {"qq"}, 1, 2)
    s.level("204: quarter notes and quarter rests", ["2/2", "3/2", "4/2"], A + ["hr", "qq", "qr", "rq"], {"qr", "rq", "qq"}, 2, 3)
    B = ["h", "w", "hr", "qq", "qr", "rq"]
    s.level("205: dotted half and quarter", ["2/2", "3/2", "4/2"], B + ["dhq"], {"dhq"}, 1, 1)
    s.level("206: eighth notes", ["2/2", "3/2", "4/2"], B + ["eeq", "qee"], {"eeq", "qee"}, 1, 1)
    s.level("207: eighth notes", ["2/2", "3/2", "4/2"], B + ["eeq", "qee", "eeee"], {"eeq", "qee", "eeee"}, 1, 2)
    s.level("208: dotted quarter and eighth", ["2/2", "3/2", "4/2"], B + ["eeq", "qee", "dqe", "dhq"], {"dqe"}, 1, 2)
    C = ["h", "hr", "qq", "qr", "rq", "eeq", "qee", "eeee", "dqe", "dhq"]
    s.level("209: syncopation", ["2/2", "3/2", "4/2"], C + ["qhq", "eqe"], {"qhq", "eqe"}, 1, 1)
    s.level("210: ties", ["2/2", "3/2", "4/2"], C + ["tie_mid", "q_tie"], {"tie_mid", "q_tie"}, 1, 1)
    s.level("211: the quarter-note triplet", ["2/2", "3/2", "4/2"], C + ["trip", "trip_hq"], {"trip", "trip_hq"}, 1, 1)
    s.level("212: mastery", ["3/2", "4/2"], C + ["qhq", "eqe", "q_tie", "trip", "trip_hq"],
            {"qhq", "eqe", "q_tie", "trip", "trip_hq"}, 2, 2)
    return s


def main():
    n = 1
    print("# The figure catalogue: the single source of the figure pictures, the motifs and their tests.")
    print("# One figure per line: number, series (Q quarter-note beat, T 6/8, H half-note beat), meter, rhythm.")
    print("# Rhythm tokens: 1 2 4 8 16 note values, '.' dot, 'r' rest, '~' tie to the next note,")
    print("# t[...] triplet (three in the time of two), d[...] duplet (two in the time of three).")
    for title, series in (("Quarter-note series: figures 1-368, levels 1-46", quarter_series()),
                          ("6/8 series: figures 369-464, levels 101-112", six_eight_series()),
                          ("Half-note series: figures 465-560, levels 201-212", half_series())):
        series.check_levels()
        print()
        print(f"# ===== {title}")
        for level_title, figs in series.levels:
            print(f"# level {level_title}")
            for meter, text in figs:
                print(f"{n:3d} {series.letter} {meter} {text}")
                n += 1


if __name__ == "__main__":
    main()
