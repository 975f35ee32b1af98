#!/usr/bin/env python3
"""Engraves every figure of the catalogue with LilyPond and writes the figure
pictures resources/IMAGES/101.png .. 660.png (figure f -> f + 100.png) and the
blank 100.png, all 233 x 57 pixels at one common scale, the staff line at the
same height in every picture.

    render_figures.py [catalogue] [output folder]

Needs lilypond and ImageMagick's convert (generator only; the pictures are committed).
"""
import hashlib
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rhythm import read_catalogue  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WIDTH, HEIGHT = 233, 57
STAFF_Y = 39          # row of the staff line in the final picture
MARGIN = 2            # free pixels at the left and right
LINE_WIDTH_MM = 54
RESOLUTION = 400

BEAMING = {
    # meter: (base moment, beat structure): eighths and sixteenths are beamed by beat
    "2/4": ("1/4", "1,1"), "3/4": ("1/4", "1,1,1"), "4/4": ("1/4", "1,1,1,1"),
    "6/8": ("1/8", "3,3"),
    "2/2": ("1/2", "1,1"), "3/2": ("1/2", "1,1,1"), "4/2": ("1/2", "1,1,1,1"),
}


def lily_music(fig):
    out = []
    for tok in fig.rhythm.replace("[", "[ ").replace("]", " ]").split():
        if tok == "t[":
            out.append("\\tuplet 3/2 {")
        elif tok == "d[":
            out.append("\\tuplet 2/3 {")
        elif tok == "]":
            out.append("}")
        elif tok.startswith("r"):
            out.append("r" + tok[1:])
        else:
            out.append("c" + tok)
    return " ".join(out)


def lily_source(figures):
    parts = [r'''\version "2.24.0"
#(set-global-staff-size 20)
\paper {
  indent = 0 line-width = %d\mm ragged-right = ##f ragged-last = ##f
  oddHeaderMarkup = ##f evenHeaderMarkup = ##f oddFooterMarkup = ##f evenFooterMarkup = ##f
  tagline = ##f print-page-number = ##f
}
\layout {
  \context { \RhythmicStaff
    \numericTimeSignature
  }
}
''' % LINE_WIDTH_MM]
    for fig in figures:
        meter = f"{fig.num}/{fig.den}"
        base, beats = BEAMING[meter]
        parts.append(
            '\\book { \\bookOutputSuffix "%d" \\score { \\new RhythmicStaff { \\time %s '
            "\\set Timing.beamExceptions = #'() \\set Timing.baseMoment = #(ly:make-moment %s) "
            '\\set Timing.beatStructure = %s %s \\bar "|" } } }\n'
            % (fig.number + 100, meter, base, beats, lily_music(fig)))
    return "".join(parts)


def gray_pixels(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True,
                          text=True).stdout.split()
    w, h = int(size[0]), int(size[1])
    data = subprocess.run(["convert", path, "-colorspace", "Gray", "-depth", "8", "gray:-"], check=True,
                          capture_output=True).stdout
    return w, h, data


def staff_row(w, h, data):
    """The staff line is the row with the most dark pixels."""
    best, best_row = -1, 0
    for y in range(h):
        row = data[y * w:(y + 1) * w]
        dark = sum(1 for v in row if v < 128)
        if dark > best:
            best, best_row = dark, y
    return best_row


def compose(source, new_w, new_h, left, top, out):
    """Scales the cropped engraving and places it on a white picture of the final size."""
    subprocess.run(["convert", "-size", f"{WIDTH}x{HEIGHT}", "xc:white",
                    "(", source, "-colorspace", "Gray", "-filter", "Lanczos", "-resize",
                    f"{new_w}x{new_h}!", ")",
                    "-geometry", f"+{left}{top:+d}", "-composite",
                    "-colorspace", "Gray", "-depth", "8", "-strip", out], check=True)


def main():
    catalogue = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "resources/catalogue/figures.txt")
    outdir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "resources/IMAGES")
    figures = read_catalogue(catalogue)
    os.makedirs(outdir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        # LilyPond runs in parallel on chunks of the catalogue.
        jobs = []
        chunks = max(1, min(os.cpu_count() or 1, 8))
        for c in range(chunks):
            part = figures[c::chunks]
            if not part:
                continue
            src = os.path.join(tmp, f"figures{c}.ly")
            with open(src, "w") as f:
                f.write(lily_source(part))
            jobs.append(subprocess.Popen(["lilypond", "-s", "--png", "-dcrop", "-dno-print-pages", f"-dresolution={RESOLUTION}",
                                          "-o", os.path.join(tmp, "fig"), src]))
        if any(j.wait() != 0 for j in jobs):
            raise SystemExit("lilypond failed")
        scale = None
        for fig in figures:
            n = fig.number + 100
            path = os.path.join(tmp, f"fig-{n}.cropped.png")
            w, h, data = gray_pixels(path)
            if scale is None:
                scale = (WIDTH - 2 * MARGIN) / w   # every bar spans the same line width
            row = staff_row(w, h, data)
            new_w = round(w * scale)
            new_h = max(1, round(h * scale))
            top = STAFF_Y - round(row * scale)
            if top < 0 or top + new_h > HEIGHT:
                print(f"warning: figure {fig.number} does not fit ({top}, {new_h})", file=sys.stderr)
            left = (WIDTH - new_w) // 2
            out = os.path.join(outdir, f"{n}.png")
            # The scaled line may land half a pixel off and round to the row above
            # or below: measure where it came out and move the picture onto STAFF_Y.
            for _ in range(3):
                compose(path, new_w, new_h, left, top, out)
                landed = staff_row(*gray_pixels(out))
                if landed == STAFF_Y:
                    break
                top += STAFF_Y - landed
            else:
                raise SystemExit(f"figure {fig.number}: staff line on row {landed}, not {STAFF_Y}")
        subprocess.run(["convert", "-size", f"{WIDTH}x{HEIGHT}", "xc:white", "-colorspace", "Gray",
                        "-depth", "8", "-strip", os.path.join(outdir, "100.png")], check=True)
    # The manifest ties each picture to the rhythm it shows, so that a test
    # notices a catalogue change that was not engraved again.
    manifest = os.path.join(os.path.dirname(catalogue), "pictures.txt")
    with open(manifest, "w") as f:
        f.write("# Written by tools/content/render_figures.py: picture number | meter | rhythm | SHA-1 of the file\n")
        for fig in figures:
            n = fig.number + 100
            with open(os.path.join(outdir, f"{n}.png"), "rb") as img:
                digest = hashlib.sha1(img.read()).hexdigest()
            f.write(f"{n} | {fig.num}/{fig.den} | {fig.rhythm} | {digest}\n")
    print(f"render_figures: {len(figures)} figures -> {outdir}")


if __name__ == "__main__":
    main()
