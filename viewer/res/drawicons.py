#!/usr/bin/env python3
"""Draws LUMIRA's two icons (32 x 32, 16 colours): lumira.ico, a report page
with a bar chart, and companion.ico, the same page before a building. Run it
to rewrite both."""
import os
import struct

W = H = 32
# The 16 standard colours, in palette order.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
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
    pixels = [[None] * W for _ in range(H)]
    page(pixels, 6, 3, 25, 28)
    return pixels


def companion():
    pixels = [[None] * W for _ in range(H)]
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


def icon(pixels):
    xor = bytearray()
    andmask = bytearray()
    for y in reversed(range(H)):
        row = pixels[y]
        for x in range(0, W, 2):
            a, b = row[x] or 0, row[x + 1] or 0
            xor.append((a << 4) | b)
        bits = 0
        line = bytearray()
        for x in range(W):
            bits = (bits << 1) | (1 if row[x] is None else 0)
            if x % 8 == 7:
                line.append(bits)
                bits = 0
        andmask += line
    header = struct.pack('<IiiHHIIiiII', 40, W, H * 2, 1, 4, 0, len(xor) + len(andmask), 0, 0, 16, 0)
    palette = b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in PALETTE)
    image = header + palette + bytes(xor) + bytes(andmask)
    directory = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', W, H, 16, 0, 1, 4, len(image), 22)
    return directory + image


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    for name, draw in (('lumira.ico', report), ('companion.ico', companion)):
        with open(os.path.join(here, name), 'wb') as out:
            out.write(icon(draw()))
