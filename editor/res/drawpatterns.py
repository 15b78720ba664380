#!/usr/bin/env python3
"""Draws the floor plan's six pattern bitmaps as 8 x 8 16-colour bitmaps in
patterns/ beside this script: the floor on a black (225) and a white (226)
background, the active space (215, 217) and the other spaces (216, 218) on
black and on white. Each is a field of one colour with dots of another.
Run it again after changing a pattern; the files are kept in the tree, so the
build needs no Python."""
import os
import struct

# The 16 colours of the standard palette, by index.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, SILVER, GREY, BLUE, FUCHSIA, AQUA, WHITE = 0, 7, 8, 12, 13, 14, 15

# Dots, (x, y) from the top-left.
FLOOR_DOTS = [(1, 1), (5, 3), (1, 5), (5, 7)]
SPACE_DOTS = [(1, 1), (5, 1), (3, 3), (7, 3), (1, 5), (5, 5), (3, 7), (7, 7)]

PATTERNS = [
    (225, BLACK, SILVER, FLOOR_DOTS),
    (226, WHITE, GREY, FLOOR_DOTS),
    (215, GREY, WHITE, SPACE_DOTS),
    (216, BLACK, AQUA, SPACE_DOTS),
    (217, SILVER, FUCHSIA, SPACE_DOTS),
    (218, WHITE, BLUE, SPACE_DOTS),
]


def write_bmp(path, pixels):
    width, height = len(pixels[0]), len(pixels)
    row_bytes = ((width + 1) // 2 + 3) // 4 * 4
    bits = bytearray()
    for y in range(height - 1, -1, -1):
        row = pixels[y]
        packed = bytearray((row[x] << 4) | row[x + 1] for x in range(0, width, 2))
        bits += packed + bytes(row_bytes - len(packed))
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(bits), 0, 0, 16, 16)
    with open(path, "wb") as f:
        f.write(header + info + palette + bits)


def main():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "patterns")
    os.makedirs(here, exist_ok=True)
    for number, field, dot, dots in PATTERNS:
        pixels = [[field] * 8 for _ in range(8)]
        for x, y in dots:
            pixels[y][x] = dot
        write_bmp(os.path.join(here, "plan%d.bmp" % number), pixels)


if __name__ == "__main__":
    main()
