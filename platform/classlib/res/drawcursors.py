#!/usr/bin/env python3
"""Draws contexthelp.cur beside this script: the help pointer of the help
mode (Shift+F1), an arrow with a question mark beside it, white with a black
outline, hot spot at the arrow's tip (0, 0). The class library's resources
list it as AFX_IDC_CONTEXTHELP.

Run it again after changing the drawing; the file is kept in the tree, so
the build needs no Python."""
import os
import struct

SIZE = 32

ARROW = [
    "B",
    "BB",
    "BWB",
    "BWWB",
    "BWWWB",
    "BWWWWB",
    "BWWWWWB",
    "BWWWWWWB",
    "BWWWWWWWB",
    "BWWWWWWWWB",
    "BWWWWWBBBBB",
    "BWWBWWB",
    "BWB BWWB",
    "BB  BWWB",
    "B    BWWB",
    "     BWWB",
    "      BB",
]

QUESTION = [
    " BBBBB ",
    "BWWWWWB",
    "BWBBBWWB",
    "BB  BWWB",
    "   BWWB",
    "  BWWB",
    "  BWWB",
    "  BBBB",
    "  BWWB",
    "  BWWB",
    "  BBBB",
]


def pixels():
    grid = {}
    for y, row in enumerate(ARROW):
        for x, c in enumerate(row):
            if c in "BW":
                grid[(x, y)] = c
    for y, row in enumerate(QUESTION):
        for x, c in enumerate(row):
            if c in "BW":
                grid[(x + 13, y + 2)] = c
    return grid


def cursor():
    grid = pixels()

    def rows(bit_set):
        data = b""
        for y in reversed(range(SIZE)):
            value = 0
            for x in range(SIZE):
                if bit_set(x, y):
                    value |= 1 << (31 - x)
            data += struct.pack(">I", value)
        return data

    # Black: mask 0, XOR 0; white: mask 0, XOR 1; elsewhere the screen.
    xor = rows(lambda x, y: grid.get((x, y)) == "W")
    mask = rows(lambda x, y: (x, y) not in grid)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    palette = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    image = header + palette + xor + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, 0, 0, len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "contexthelp.cur"), "wb") as f:
        f.write(cursor())
