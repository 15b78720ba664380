#!/usr/bin/env python3
"""Draws the floor editor's resources in flooredit/ beside this script:

- pat220.bmp, pat222.bmp: the 8 x 8 fill patterns of the spaces of zone
  types 2 and 3 in the floor diagram, dark cyan dots on black (220) and
  silver dots on white (222), a dot every fourth column on every other row,
  shifted by two columns from one dotted row to the next;
- cross430.cur: the floor diagram's cursor, a crosshair across the whole
  32 x 32 cell through its hot spot (15, 15), black with a white outline so
  that it shows on either background.

Run it again after changing a drawing; the files are kept in the tree, so
the build needs no Python."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drawbitmaps import BLACK, SILVER, TEAL, WHITE, Canvas  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "flooredit")
HOT = 15


def pattern(background, dot):
    canvas = Canvas(8, 8, background)
    for y in range(0, 8, 2):
        for x in range((y // 2 % 2) * 2, 8, 4):
            canvas.put(x, y, dot)
    return canvas


def crosshair_cursor():
    """A monochrome cursor file: its directory entry with the hot spot, then
    the bitmap header, a two-colour palette, the XOR image and the AND mask
    (rows bottom up, 4 bytes a row)."""
    size = 32
    black = set()
    for i in range(size):
        black.add((HOT, i))
        black.add((i, HOT))
    outline = set()
    for (x, y) in black:
        for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            p = (x + dx, y + dy)
            if p not in black and 0 <= p[0] < size and 0 <= p[1] < size:
                outline.add(p)

    def rows(bit_set):
        data = b""
        for y in reversed(range(size)):
            value = 0
            for x in range(size):
                if bit_set(x, y):
                    value |= 1 << (31 - x)
            data += struct.pack(">I", value)
        return data

    # XOR 1 makes white where the mask is 0; the mask is 1 (screen kept)
    # everywhere but under the lines and their outline.
    xor = rows(lambda x, y: (x, y) in outline)
    mask = rows(lambda x, y: (x, y) not in black and (x, y) not in outline)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    palette = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    image = header + palette + xor + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 2, 0, HOT, HOT, len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    pattern(BLACK, TEAL).write_bmp(os.path.join(OUT, "pat220.bmp"))
    pattern(WHITE, SILVER).write_bmp(os.path.join(OUT, "pat222.bmp"))
    with open(os.path.join(OUT, "cross430.cur"), "wb") as f:
        f.write(crosshair_cursor())
