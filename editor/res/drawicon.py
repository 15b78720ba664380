#!/usr/bin/env python3
"""Draws the editor's program icon (32 x 32, 16 colours): a building with
lit windows under a blue sky. Run it to rewrite velora.ico."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'icons'))
from icofile import blank, icon  # noqa: E402

BLACK, GREY, SILVER, YELLOW, CYAN, WHITE, NAVY = 0, 8, 7, 11, 14, 15, 4


def draw():
    pixels = blank()
    for y in range(4, 30):
        for x in range(8, 24):
            edge = x in (8, 23) or y in (4, 29)
            pixels[y][x] = BLACK if edge else SILVER
    for floor in range(6):
        for bay in range(3):
            y0, x0 = 7 + floor * 4, 10 + bay * 4
            for y in range(y0, y0 + 2):
                for x in range(x0, x0 + 3):
                    pixels[y][x] = YELLOW if (floor + bay) % 2 else CYAN
    for x in range(4, 28):
        pixels[30][x] = GREY
    for y in range(1, 4):
        pixels[y][15] = pixels[y][16] = NAVY
    return pixels


if __name__ == '__main__':
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'velora.ico'), 'wb') as out:
        out.write(icon(draw()))
