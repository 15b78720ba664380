#!/usr/bin/env python3
"""Draws the two pictures of the non-hourly results tree as 16-colour
bitmaps in nhltree/ beside this script, on the tree's white:

- nhl11.bmp (14 x 14): a closed folder, for nodes that open into more;
- nhl12.bmp (13 x 14): a page of figures, for nodes that can be chosen.

Run it again after changing a drawing; the files are kept in the tree, so the
build needs no Python."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'editor', 'res'))
from drawbitmaps import BLACK, GREY, NAVY, OLIVE, WHITE, YELLOW, Canvas  # noqa: E402


def folder():
    c = Canvas(14, 14, WHITE)
    # The tab, then the body, outlined in olive.
    for x in range(1, 6):
        c.put(x, 2, OLIVE)
    c.put(1, 3, OLIVE), c.put(6, 3, OLIVE)
    for y in range(3, 12):
        for x in range(1, 13):
            edge = y in (3, 11) or x in (1, 12)
            c.put(x, y, OLIVE if edge else YELLOW)
    for x in range(2, 6):
        c.put(x, 3, YELLOW)
    # The shadow below and right.
    for x in range(2, 14):
        c.put(x, 12, GREY)
    for y in range(4, 13):
        c.put(13, y, GREY)
    return c


def page():
    c = Canvas(13, 14, WHITE)
    for y in range(0, 13):
        for x in range(1, 11):
            edge = y in (0, 12) or x in (1, 10)
            c.put(x, y, BLACK if edge else WHITE)
    # Lines of figures.
    for y in (3, 5, 7, 9):
        for x in range(3, 9):
            c.put(x, y, NAVY)
    # The shadow below and right.
    for x in range(2, 12):
        c.put(x, 13, GREY)
    for y in range(1, 14):
        c.put(11, y, GREY)
    return c


def main():
    out = os.path.join(HERE, 'nhltree')
    os.makedirs(out, exist_ok=True)
    folder().write_bmp(os.path.join(out, 'nhl11.bmp'))
    page().write_bmp(os.path.join(out, 'nhl12.bmp'))


if __name__ == '__main__':
    main()
