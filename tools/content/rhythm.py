"""Reading the figure catalogue: figures, their meters and their rhythms in ticks.

Rhythm tokens (one bar, separated by spaces):
  4 8 16 2 1       a note of that value (1 whole, 2 half, 4 quarter, ...)
  4. 8.            dotted values
  r4 r8.           rests
  4~               the note is tied to the next one (they sound as one)
  t[8 8 8]         a triplet: three in the time of two
  d[8 8]           a duplet: two in the time of three
"""
from dataclasses import dataclass, field
from fractions import Fraction
import re

TPQ = 480  # ticks per quarter note
SERIES = {"Q": "quarter", "T": "six-eight", "H": "half"}
BASE = {1: 4 * TPQ, 2: 2 * TPQ, 4: TPQ, 8: TPQ // 2, 16: TPQ // 4, 32: TPQ // 8}


@dataclass
class Item:
    rest: bool
    value: int          # 1, 2, 4, 8, 16, 32
    dots: int
    tie: bool
    scale: Fraction     # 1, 2/3 (triplet), 3/2 (duplet)
    group: int = -1     # tuplet group index or -1
    group_kind: str = ""

    @property
    def ticks(self):
        t = Fraction(BASE[self.value]) * (2 - Fraction(1, 2 ** self.dots)) * self.scale
        if t.denominator != 1:
            raise ValueError("duration not a whole number of ticks")
        return int(t)


@dataclass
class Figure:
    number: int
    series: str
    num: int
    den: int
    rhythm: str
    items: list = field(default_factory=list)

    @property
    def bar_ticks(self):
        return self.num * 4 * TPQ // self.den

    def sounds(self):
        """(onset, duration) of each sounding note, ties merged."""
        out = []
        t = 0
        tie_open = False
        for it in self.items:
            if it.rest:
                if tie_open:
                    raise ValueError(f"figure {self.number}: tie into a rest")
                t += it.ticks
                continue
            if tie_open:
                on, d = out[-1]
                out[-1] = (on, d + it.ticks)
            else:
                out.append((t, it.ticks))
            tie_open = it.tie
            t += it.ticks
        if tie_open:
            raise ValueError(f"figure {self.number}: tie at the end of the bar")
        return out

    def ear_key(self):
        return (self.num, self.den, tuple(self.sounds()))


TOKEN = re.compile(r"^(r?)(1|2|4|8|16|32)(\.*)(~?)$")


def parse_rhythm(text):
    items = []
    group = 0
    for m in re.finditer(r"([td])\[([^\]]*)\]|(\S+)", text):
        if m.group(1):
            kind = m.group(1)
            scale = Fraction(2, 3) if kind == "t" else Fraction(3, 2)
            for tok in m.group(2).split():
                items.append(parse_token(tok, scale, group, kind))
            group += 1
        else:
            items.append(parse_token(m.group(3), Fraction(1), -1, ""))
    return items


def parse_token(tok, scale, group, kind):
    m = TOKEN.match(tok)
    if not m:
        raise ValueError(f"bad rhythm token {tok!r}")
    return Item(rest=m.group(1) == "r", value=int(m.group(2)), dots=len(m.group(3)),
                tie=m.group(4) == "~", scale=scale, group=group, group_kind=kind)


def read_catalogue(path):
    figures = []
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            parts = line.split(None, 3)
            if len(parts) != 4:
                raise ValueError(f"{path}:{lineno}: expected number, series, meter, rhythm")
            num, den = (int(x) for x in parts[2].split("/"))
            fig = Figure(int(parts[0]), parts[1], num, den, parts[3])
            fig.items = parse_rhythm(fig.rhythm)
            if sum(i.ticks for i in fig.items) != fig.bar_ticks:
                raise ValueError(f"{path}:{lineno}: rhythm does not fill the bar")
            fig.sounds()
            figures.append(fig)
    for i, fig in enumerate(figures):
        if fig.number != i + 1:
            raise ValueError(f"figure {fig.number} out of order")
    return figures


def read_bands(path):
    """Band table: index, name, rhythm voice, click voice (voice = 'gm PROGRAM KEY' or 'kit KIT KEY')."""
    bands = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            cols = [c.strip() for c in line.split("|")]
            bands.append((int(cols[0]), cols[1], cols[2], cols[3], cols[4] if len(cols) > 4 else ""))
    return bands
