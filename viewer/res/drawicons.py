#!/usr/bin/env python3
"""Draws LUMIRA's two icons (32 x 32, 16 colours): lumira.ico, a report page
with a bar chart, and companion.ico, the same page before a building. Run it
to rewrite both."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'icons'))
from icofile import blank, icon  # noqa: E402

BLACK, MAROON, GREEN, NAVY, SILVER, GREY, RED, BLUE, YELLOW, WHITE = 0, 1, 2, 4, 7, 8, 9, 12, 11, 15


def page(pixels, x0, y0, x1, y1):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            pixels[y][x] = BLACK if edge else WHITE
    bars = [(RED, 8), (GREEN, 13), (BLUE, 6), (MAROON, 10)]
    for k, (colour, height) in enumerate(bars):
        left = x0 + 3 + k * 4
        for y in range(y1 - 2 - height, y1 - 2):
            for x in range(left, left + 3):
                if x < x1:
                    pixels[y][x] = colour
    for x in range(x0 + 2, x1 - 1):
        pixels[y1 - 2][x] = BLACK


def report():
    pixels = blank()
    page(pixels, 6, 3, 25, 28)
    return pixels


def companion():
    pixels = blank()
    for y in range(2, 30):
        for x in range(2, 14):
            edge = x in (2, 13) or y in (2, 29)
            pixels[y][x] = BLACK if edge else SILVER
    for floor in range(6):
        for y in range(5 + floor * 4, 7 + floor * 4):
            for x in range(5, 11):
                pixels[y][x] = YELLOW if floor % 2 else NAVY
    page(pixels, 12, 8, 29, 29)
    return pixels


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    for name, draw in (('lumira.ico', report), ('companion.ico', companion)):
        with open(os.path.join(here, name), 'wb') as out:
            out.write(icon(draw()))
