#!/usr/bin/env python3
"""Draws the editor's program icon (32 x 32, 16 colours): a building with
lit windows under a blue sky. Run it to rewrite velora.ico."""
import struct

W = H = 32
# The 16 standard colours, in palette order.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, GREY, SILVER, YELLOW, CYAN, WHITE, NAVY = 0, 8, 7, 11, 14, 15, 4


def draw():
    pixels = [[None] * W for _ in range(H)]  # None: transparent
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
    import os
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'velora.ico'), 'wb') as out:
        out.write(icon(draw()))
