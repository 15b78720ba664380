#!/usr/bin/env python3
"""Draws the About box's and the splash window's two pictures as 16-colour
bitmaps beside this script: BUILDING.BMP (160 x 331), a tall building with
its floors outlined in colour, and BANNER.BMP (227 x 40), the product's name
as a banner; and the three faces of the main menu's component-tree button,
dbntreeu.bmp, dbntreed.bmp and dbntreef.bmp (24 x 24: up, down, focused), a
small tree of components on a button face. Run it again after changing a drawing; the files are kept in
the tree, so the build needs no Python."""
import os
import struct

# The 16 colours of the standard palette, by index.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(16)


class Canvas:
    def __init__(self, width, height, fill):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def polygon(self, points, colour):
        """Fills a convex or concave polygon by scan lines (alternate rule)."""
        for y in range(self.height):
            yc = y + 0.5
            xs = []
            for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
                if (y1 <= yc < y2) or (y2 <= yc < y1):
                    xs.append(x1 + (yc - y1) * (x2 - x1) / (y2 - y1))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(round(a)), int(round(b))):
                    self.put(x, y, colour)

    def line(self, x1, y1, x2, y2, colour, thickness=1):
        """Every pixel whose centre lies within half the thickness of the
        segment (at least the pixels the segment passes through)."""
        r = max(thickness / 2, 0.5)
        dx, dy = x2 - x1, y2 - y1
        length2 = dx * dx + dy * dy or 1e-9
        for y in range(int(min(y1, y2) - r) - 1, int(max(y1, y2) + r) + 2):
            for x in range(int(min(x1, x2) - r) - 1, int(max(x1, x2) + r) + 2):
                t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / length2))
                ex, ey = x1 + t * dx - x, y1 + t * dy - y
                if ex * ex + ey * ey <= r * r:
                    self.put(x, y, colour)

    def write_bmp(self, path):
        row_bytes = ((self.width + 1) // 2 + 3) // 4 * 4
        bits = bytearray()
        for y in range(self.height - 1, -1, -1):
            row = self.pixels[y] + [0]
            packed = bytearray((row[x] << 4) | row[x + 1] for x in range(0, self.width, 2))
            bits += packed + bytes(row_bytes - len(packed))
        palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
        offset = 14 + 40 + len(palette)
        header = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 4, 0, len(bits), 0, 0, 16, 16)
        with open(path, "wb") as f:
            f.write(header + info + palette + bits)


def image_and_mask(picture, clear):
    """The image and mask of a picture drawn on `clear`: the image is black
    where the background shows through, the mask white there and black under
    the picture (drawn by combining the mask with AND, then the image with
    OR)."""
    image, mask = Canvas(picture.width, picture.height, BLACK), Canvas(picture.width, picture.height, WHITE)
    for y in range(picture.height):
        for x in range(picture.width):
            if picture.pixels[y][x] != clear:
                image.pixels[y][x] = picture.pixels[y][x]
                mask.pixels[y][x] = BLACK
    return image, mask


def building():
    """A tower seen from a front corner: two faces with bands of windows,
    every floor's outline in a colour of its own, a roof and a mast."""
    c = Canvas(160, 331, SILVER)
    front = (80.0, 318.0)         # the front corner at ground level
    left, right = (-62.0, -19.0), (62.0, -19.0)
    floors, storey = 17, 15.0
    top = floors * storey

    def at(u, v, z):
        return (front[0] + left[0] * u + right[0] * v, front[1] + left[1] * u + right[1] * v - z)

    # The ground the tower stands on.
    c.polygon([at(1.25, -0.2, 0), at(1.25, 1.25, 0), at(-0.2, 1.25, 0), at(-0.2, -0.2, 0)], GREEN)
    # The two faces: the left in shade.
    c.polygon([at(0, 0, 0), at(1, 0, 0), at(1, 0, top), at(0, 0, top)], GREY)
    c.polygon([at(0, 0, 0), at(0, 1, 0), at(0, 1, top), at(0, 0, top)], WHITE)
    # Windows: a band on each storey, in columns.
    for floor in range(floors):
        z0 = floor * storey + 4
        z1 = z0 + 8
        for i in range(6):
            a, b = 0.06 + i * 0.155, 0.06 + i * 0.155 + 0.11
            c.polygon([at(a, 0, z0), at(b, 0, z0), at(b, 0, z1), at(a, 0, z1)], NAVY)
            c.polygon([at(0, a, z0), at(0, b, z0), at(0, b, z1), at(0, a, z1)], TEAL)
    # Every floor outlined in its own colour, the far edges thin.
    colours = [RED, YELLOW, LIME, AQUA, BLUE, FUCHSIA]
    for floor in range(floors + 1):
        z = floor * storey
        colour = colours[floor % len(colours)]
        p00, p10, p01, p11 = at(0, 0, z), at(1, 0, z), at(0, 1, z), at(1, 1, z)
        if floor == floors:
            c.polygon([p00, p10, p11, p01], SILVER)
            c.line(*p10, *p11, colour, 2)
            c.line(*p01, *p11, colour, 2)
        c.line(*p00, *p10, colour, 2)
        c.line(*p00, *p01, colour, 2)
    # The corners.
    for u, v in ((0, 0), (1, 0), (0, 1)):
        c.line(*at(u, v, 0), *at(u, v, top), BLACK)
    # A mast on the roof.
    base = at(0.5, 0.5, top)
    c.line(base[0], base[1], base[0], base[1] - 22, BLACK, 2)
    c.put(int(base[0]), int(base[1] - 23), RED)
    return c


# Letters on a grid 0-4 wide and 0-6 high, as strokes.
LETTERS = {
    "V": [[(0, 0), (2, 6), (4, 0)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "O": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "R": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    "A": [[(0, 6), (2, 0), (4, 6)], [(0.8, 3.8), (3.2, 3.8)]],
}


def banner():
    """The name in yellow on navy, with a shadow, between two rules."""
    c = Canvas(227, 40, NAVY)
    for x in range(227):
        c.put(x, 0, BLUE), c.put(x, 39, BLACK)
    for y in range(40):
        c.put(0, y, BLUE), c.put(226, y, BLACK)
    text = "VELORA"
    scale_x, scale_y, advance = 6.0, 4.3, 36
    x0 = (227 - (advance * len(text) - (advance - 4 * scale_x))) / 2
    y0 = 7
    for shadow, colour, thickness in ((2, BLACK, 4), (0, YELLOW, 4)):
        for i, letter in enumerate(text):
            for stroke in LETTERS[letter]:
                for (ax, ay), (bx, by) in zip(stroke, stroke[1:]):
                    c.line(x0 + i * advance + ax * scale_x + shadow, y0 + ay * scale_y + shadow,
                           x0 + i * advance + bx * scale_x + shadow, y0 + by * scale_y + shadow, colour, thickness)
    for x in range(8, 219):
        c.put(x, 4, AQUA), c.put(x, 36, AQUA)
    return c


def tree_button(state):
    """A 24 x 24 button face with a tree of three components: state "U" is
    raised, "D" pressed (sunken, the picture one pixel down and right) and
    "F" raised with a dotted focus frame."""
    size = 24
    c = Canvas(size, size, SILVER)
    last = size - 1
    light, dark = (GREY, WHITE) if state == "D" else (WHITE, BLACK)
    for i in range(size):
        c.put(i, 0, light), c.put(0, i, light)
        c.put(i, last, dark), c.put(last, i, dark)
    if state != "D":
        for i in range(1, last):
            c.put(i, last - 1, GREY), c.put(last - 1, i, GREY)
    d = 1 if state == "D" else 0
    # The root with its two children, joined by the tree's lines.
    for x in range(7 + d, 8 + d):
        for y in range(8 + d, 18 + d):
            c.put(x, y, BLACK)
    for y in (11 + d, 17 + d):
        for x in range(7 + d, 13 + d):
            c.put(x, y, BLACK)
    boxes = [(4, 4, 10, 8, NAVY), (12, 9, 18, 13, TEAL), (12, 15, 18, 19, GREEN)]
    for x1, y1, x2, y2, colour in boxes:
        for y in range(y1 + d, y2 + d + 1):
            for x in range(x1 + d, x2 + d + 1):
                edge = x in (x1 + d, x2 + d) or y in (y1 + d, y2 + d)
                c.put(x, y, BLACK if edge else colour)
    if state == "F":
        for i in range(3, size - 3, 2):
            c.put(i, 2, BLACK), c.put(i, size - 3, BLACK)
            c.put(2, i, BLACK), c.put(size - 3, i, BLACK)
    return c


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    building().write_bmp(os.path.join(here, "BUILDING.BMP"))
    banner().write_bmp(os.path.join(here, "BANNER.BMP"))
    for state in "UDF":
        tree_button(state).write_bmp(os.path.join(here, "dbntree%s.bmp" % state.lower()))
