#!/usr/bin/env python3
"""Draws the pictures of the New Page Layout dialog's layout list as two
16-colour bitmaps in layouts/ beside this script, each a strip of six
144 x 120 sketches side by side: layouts1.bmp holds layouts 0 to 5,
layouts2.bmp layouts 6 to 11. Each sketch is a landscape page with its two
title lines and one framed cell per object, placed as a new page of that
layout places its objects (first object first: left to right, top to
bottom).

Run it again after changing a drawing; the files are kept in the tree, so the
build needs no Python."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'editor', 'res'))
from drawbitmaps import GREY, NAVY, TEAL, WHITE, Canvas  # noqa: E402

WIDTH, HEIGHT = 144, 120
# The page inside a sketch, in pixels.
PAGE_LEFT, PAGE_TOP, PAGE_RIGHT, PAGE_BOTTOM = 10, 8, 132, 110
# The objects' area on the page below the titles, in pixels.
AREA_LEFT, AREA_TOP, AREA_RIGHT, AREA_BOTTOM = 14, 24, 128, 106


def grid(columns, rows):
    """Cells of a grid as (x, y, width, height) fractions from the top left."""
    return [(c / columns, r / rows, 1 / columns, 1 / rows) for r in range(rows) for c in range(columns)]


# Every layout's cells in the order a new page numbers its objects.
LAYOUTS = [
    grid(1, 1),
    grid(2, 1),
    grid(1, 2),
    [(0, 0, 0.5, 1), (0.5, 0, 0.5, 0.5), (0.5, 0.5, 0.5, 0.5)],
    [(0, 0, 0.5, 0.5), (0, 0.5, 0.5, 0.5), (0.5, 0, 0.5, 1)],
    grid(2, 2),
    grid(3, 2),
    grid(1, 3),
    grid(3, 3),
    grid(3, 4),
    grid(6, 4),
    grid(4, 3),
]


def rectangle(canvas, left, top, right, bottom, fill, edge):
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            on_edge = edge is not None and (y in (top, bottom) or x in (left, right))
            canvas.put(x, y, edge if on_edge else fill)


def cell(canvas, ox, fx, fy, fw, fh):
    """One object's frame with a few bars when there is room for them."""
    width, height = AREA_RIGHT - AREA_LEFT, AREA_BOTTOM - AREA_TOP
    left = ox + AREA_LEFT + round(fx * width) + 1
    top = AREA_TOP + round(fy * height) + 1
    right = ox + AREA_LEFT + round((fx + fw) * width) - 1
    bottom = AREA_TOP + round((fy + fh) * height) - 1
    rectangle(canvas, left, top, right, bottom, WHITE, NAVY)
    inner_width, inner_height = right - left - 4, bottom - top - 4
    if inner_width < 6 or inner_height < 6:
        return
    bars = 3
    step = inner_width / bars
    for i, share in enumerate((0.45, 0.8, 0.6)):
        bar_left = left + 2 + round(i * step + step * 0.25)
        bar_right = left + 2 + round(i * step + step * 0.75) - 1
        bar_top = bottom - 2 - round(inner_height * share)
        rectangle(canvas, bar_left, bar_top, max(bar_left, bar_right), bottom - 2, TEAL, None)


def sketch(canvas, index):
    ox = index * WIDTH
    # The page with its shadow, and its two title lines.
    rectangle(canvas, ox + PAGE_LEFT + 3, PAGE_TOP + 3, ox + PAGE_RIGHT + 3, PAGE_BOTTOM + 3, GREY, None)
    rectangle(canvas, ox + PAGE_LEFT, PAGE_TOP, ox + PAGE_RIGHT, PAGE_BOTTOM, WHITE, GREY)
    rectangle(canvas, ox + 46, 12, ox + 96, 14, NAVY, None)
    rectangle(canvas, ox + 56, 17, ox + 86, 18, GREY, None)
    for fx, fy, fw, fh in LAYOUTS[index + canvas.first]:
        cell(canvas, ox, fx, fy, fw, fh)


def strip(first):
    canvas = Canvas(6 * WIDTH, HEIGHT, WHITE)
    canvas.first = first
    for index in range(6):
        sketch(canvas, index)
    return canvas


def main():
    out = os.path.join(HERE, 'layouts')
    os.makedirs(out, exist_ok=True)
    strip(0).write_bmp(os.path.join(out, 'layouts1.bmp'))
    strip(6).write_bmp(os.path.join(out, 'layouts2.bmp'))


if __name__ == '__main__':
    main()
