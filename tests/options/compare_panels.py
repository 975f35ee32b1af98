#!/usr/bin/env python3
"""Compares two shots of the options panel (the 800 x 599 exercise screen) from
two X window dumps, each cropped at its window's corner. They must be the same
pixel for pixel, except for a text cursor: inside the three text boxes at most
30 pixels may differ (a blinking caret is about 1 x 17 pixels; a changed digit
is far more).
usage: compare_panels.py <before.xwd> <after.xwd> <x> <y> [<x2> <y2>]"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'exercise'))
from xwd_to_png import read_xwd  # noqa: E402

WIDTH, HEIGHT = 800, 599
# The volume, duration and tempo boxes (x, y, width, height in pixels).
BOXES = [(376, 376, 36, 25), (376, 436, 36, 25), (508, 408, 36, 25)]
CARET = 30


def crop(path, x, y):
    pixels, _w, _h, stride, _order = read_xwd(path)
    return [pixels[(y + r) * stride + 4 * x: (y + r) * stride + 4 * (x + WIDTH)] for r in range(HEIGHT)]


def in_box(px, py):
    return any(bx <= px < bx + bw and by <= py < by + bh for bx, by, bw, bh in BOXES)


def main():
    x, y = int(sys.argv[3]), int(sys.argv[4])
    x2, y2 = (int(sys.argv[5]), int(sys.argv[6])) if len(sys.argv) >= 7 else (x, y)
    a, b = crop(sys.argv[1], x, y), crop(sys.argv[2], x2, y2)
    outside, inside = [], 0
    for r in range(HEIGHT):
        if a[r] == b[r]:
            continue
        for c in range(WIDTH):
            if a[r][4 * c: 4 * c + 3] != b[r][4 * c: 4 * c + 3]:
                if in_box(c, r):
                    inside += 1
                else:
                    outside.append((c, r))
    if outside:
        xs, ys = [p[0] for p in outside], [p[1] for p in outside]
        print('%d pixels differ outside the text boxes, within x %d..%d, y %d..%d'
              % (len(outside), min(xs), max(xs), min(ys), max(ys)))
        return 1
    if inside > CARET:
        print('%d pixels differ inside the text boxes' % inside)
        return 1
    print('the panel is the same (%d pixels of a text cursor)' % inside)
    return 0


if __name__ == '__main__':
    sys.exit(main())
