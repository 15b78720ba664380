"""The icon file the programs' drawing scripts write: one 32 x 32 image in
the 16 standard colours, with a transparency mask."""
import struct

W = H = 32
# The 16 standard colours, in palette order.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def blank():
    """Rows of palette indexes; None is transparent."""
    return [[None] * W for _ in range(H)]


def icon(pixels):
    """The .ico file's bytes for rows of palette indexes (None transparent)."""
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
