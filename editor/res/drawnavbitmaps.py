#!/usr/bin/env python3
"""Draws the database navigation bar's pictures as 16-colour bitmaps in
navbar/ beside this script:

- a small icon (17 x 15) of each component type, with its mask: the image
  is black where the bar shows through, the mask white there and black
  under the picture (the bar combines the mask with AND, the image with OR);
  typeNNN.bmp is the bitmap of resource id NNN;
- the three faces (22 x 20: up, down, focused) of the attachment button and
  of each create button, the type's picture on a button face with a yellow
  star that says "new".

Run it again after changing a drawing; the files are kept in the tree, so
the build needs no Python."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drawbitmaps import (image_and_mask, BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GREY, RED,  # noqa: E402
                         LIME, YELLOW, BLUE, AQUA, WHITE, Canvas)

CLEAR = -1  # where the bar shows through
W, H = 17, 15


class Icon(Canvas):
    def __init__(self):
        super().__init__(W, H, CLEAR)

    def rect(self, x1, y1, x2, y2, fill, edge=BLACK):
        """The box from (x1, y1) to (x2, y2) inclusive, outlined in edge."""
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                border = x in (x1, x2) or y in (y1, y2)
                self.put(x, y, edge if border and edge is not None else fill)

    def disc(self, cx, cy, r, fill, edge=BLACK):
        for y in range(self.height):
            for x in range(self.width):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if d <= r - 0.5:
                    self.put(x, y, fill)
                elif d <= r + 0.5 and edge is not None:
                    self.put(x, y, edge)

    def outline(self, points, colour=BLACK):
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            self.line(x1, y1, x2, y2, colour)

    def image_and_mask(self):
        return image_and_mask(self, CLEAR)


# The type pictures.

def floor():
    """A slab seen from above the front edge."""
    c = Icon()
    top = [(1, 8), (5, 3), (16, 3), (12, 8)]
    c.polygon(top, YELLOW)
    c.polygon([(1, 8), (12, 8), (12, 12), (1, 12)], OLIVE)
    c.polygon([(12, 8), (16, 3), (16, 7), (12, 12)], GREY)
    c.outline(top)
    c.outline([(1, 8), (1, 12), (12, 12), (12, 8)])
    c.line(12, 12, 16, 7, BLACK), c.line(16, 3, 16, 7, BLACK)
    return c


def space():
    """A room: an open box with a teal floor and a white back wall."""
    c = Icon()
    c.polygon([(1, 13), (5, 9), (16, 9), (12, 13)], TEAL)
    c.rect(5, 1, 16, 9, WHITE)
    c.polygon([(1, 5), (5, 1), (5, 9), (1, 13)], SILVER)
    c.outline([(1, 5), (5, 1), (5, 9), (1, 13)])
    c.outline([(1, 13), (5, 9), (16, 9), (12, 13)])
    return c


def brick_wall(c, x1, y1, x2, y2):
    c.rect(x1, y1, x2, y2, RED)
    for row, y in enumerate(range(y1 + 3, y2, 3)):
        c.line(x1 + 1, y, x2 - 1, y, SILVER)
    for row, y in enumerate(range(y1 + 1, y2, 3)):
        start = x1 + (2 if row % 2 else 5)
        for x in range(start, x2, 6):
            c.line(x, y, x, y + 1, SILVER)


def exterior_wall():
    """A brick wall."""
    c = Icon()
    brick_wall(c, 0, 1, 16, 14)
    return c


def roof():
    """A pitched roof of red tiles with a chimney."""
    c = Icon()
    c.rect(11, 1, 13, 6, MAROON)
    c.polygon([(0, 11), (8, 2), (16, 11)], RED)
    for y in (5, 8):
        c.line(8 - (y - 2) * 8 / 9 + 1, y, 8 + (y - 2) * 8 / 9 - 1, y, MAROON)
    c.outline([(0, 11), (8, 2), (16, 11)])
    c.rect(3, 11, 13, 14, SILVER)
    return c


def interior_wall():
    """A plastered partition of boards on studs."""
    c = Icon()
    c.rect(1, 1, 15, 14, WHITE)
    for x in (5, 9, 13):
        c.line(x, 2, x, 13, SILVER)
    c.rect(1, 12, 15, 14, GREY)
    return c


def ground(c, top):
    """Grass on a line at `top` over brown earth below it."""
    for y in range(top + 1, H):
        for x in range(W):
            c.put(x, y, OLIVE)
    c.line(0, top, 16, top, LIME)
    for x in range(1, W, 4):
        c.put(x, top - 1, GREEN)


def underground_wall():
    """A concrete wall standing in the earth below the grass."""
    c = Icon()
    ground(c, 4)
    c.rect(6, 1, 10, 14, SILVER)
    return c


def underground_floor():
    """A concrete slab lying in the earth below the grass."""
    c = Icon()
    ground(c, 3)
    c.rect(1, 8, 15, 11, SILVER)
    return c


def trombe_wall():
    """A dark wall behind a pane of glass, the sun shining on it."""
    c = Icon()
    c.disc(3, 3, 2.5, YELLOW, OLIVE)
    c.rect(10, 1, 15, 14, MAROON)
    c.rect(6, 4, 8, 14, AQUA, NAVY)
    return c


def window():
    """A window of four blue panes in a white frame."""
    c = Icon()
    c.rect(2, 0, 14, 14, WHITE)
    for x1, y1 in ((3, 1), (9, 1), (3, 8), (9, 8)):
        c.rect(x1, y1, x1 + 4, y1 + 5, AQUA, None)
        c.line(x1, y1 + 5, x1 + 4, y1 + 5, BLUE)
    c.put(4, 2, WHITE), c.put(10, 2, WHITE), c.put(4, 9, WHITE), c.put(10, 9, WHITE)
    return c


def door():
    """A brown panelled door with a yellow handle in its frame."""
    c = Icon()
    c.rect(4, 0, 12, 14, SILVER)
    c.rect(5, 1, 11, 14, MAROON)
    c.rect(6, 2, 10, 6, MAROON, OLIVE)
    c.rect(6, 8, 10, 12, MAROON, OLIVE)
    c.put(10, 7, YELLOW), c.put(9, 7, YELLOW)
    return c


def circulation_loop():
    """A loop of pipe: hot supply along the top, cold return along the
    bottom, with the flow's arrows."""
    c = Icon()
    c.line(2, 2, 14, 2, RED, 2)
    c.line(2, 12, 14, 12, BLUE, 2)
    c.line(2, 2, 2, 12, PURPLE, 2)
    c.line(14, 2, 14, 12, PURPLE, 2)
    c.polygon([(7, 0), (11, 2.5), (7, 5)], RED)
    c.polygon([(9, 9.5), (5, 12), (9, 14.5)], BLUE)
    return c


def fan_box(c, body):
    c.rect(0, 2, 16, 13, body)
    c.disc(8, 7.5, 4.5, WHITE)
    c.line(5, 5, 11, 10, NAVY)
    c.line(5, 10, 11, 5, NAVY)


def system():
    """An air handler: a grey casing with a fan."""
    c = Icon()
    fan_box(c, SILVER)
    return c


def snowflake(c, cx, cy, r, colour):
    c.line(cx - r, cy, cx + r, cy, colour)
    c.line(cx, cy - r, cx, cy + r, colour)
    c.line(cx - r + 1, cy - r + 1, cx + r - 1, cy + r - 1, colour)
    c.line(cx - r + 1, cy + r - 1, cx + r - 1, cy - r + 1, colour)


def chiller():
    """A blue machine with a white snowflake."""
    c = Icon()
    c.rect(1, 1, 15, 14, BLUE)
    snowflake(c, 8, 7, 4, WHITE)
    return c


def flame(c, cx, bottom, height):
    c.polygon([(cx - 3, bottom), (cx - 3, bottom - height // 2), (cx - 1, bottom - height + 2),
               (cx, bottom - height // 2), (cx + 2, bottom - height), (cx + 3, bottom - height // 2),
               (cx + 3, bottom)], RED)
    c.polygon([(cx - 1.5, bottom), (cx - 1.5, bottom - height // 3), (cx + 0.5, bottom - height // 2),
               (cx + 1.5, bottom - height // 3), (cx + 1.5, bottom)], YELLOW)


def boiler():
    """A maroon casing with a flame in its fire door."""
    c = Icon()
    c.rect(1, 1, 15, 14, MAROON)
    c.rect(4, 4, 12, 12, BLACK)
    flame(c, 8, 12, 8)
    return c


def tower(c):
    """A cooling tower's waisted shell with vapour rising."""
    c.polygon([(2, 14), (5, 8), (4, 5), (12, 5), (11, 8), (14, 14)], SILVER)
    c.outline([(2, 14), (5, 8), (4, 5), (12, 5), (11, 8), (14, 14)])
    for x, y in ((6, 2), (9, 1), (11, 3)):
        c.disc(x, y, 1.5, WHITE, GREY)


def heat_rejection():
    c = Icon()
    tower(c)
    return c


def tower_free_cooling():
    """The cooling tower with a blue arrow: its water cools the loop."""
    c = Icon()
    tower(c)
    c.line(7, 9, 7, 13, BLUE, 2)
    c.polygon([(4, 10), (7.5, 14.5), (11, 10)], BLUE)
    return c


def dw_heater():
    """A tall red tank with a tap dripping water."""
    c = Icon()
    c.rect(3, 0, 10, 14, RED)
    c.line(4, 1, 9, 1, MAROON)
    c.rect(10, 4, 14, 5, GREY)
    c.rect(13, 5, 14, 7, GREY)
    c.disc(13.5, 10.5, 1.5, AQUA, BLUE)
    return c


def elec_generator():
    """A casing with a yellow lightning bolt."""
    c = Icon()
    c.rect(0, 1, 16, 14, OLIVE)
    c.polygon([(9, 2), (4, 8), (8, 8), (6, 13), (12, 6), (8, 6), (10, 2)], YELLOW)
    return c


def pump():
    """The pump's symbol: a circle round a triangle, on a pipe."""
    c = Icon()
    c.line(0, 11, 16, 11, GREY, 2)
    c.disc(8, 7, 6, GREEN)
    c.polygon([(5, 3.5), (13, 7), (5, 10.5)], WHITE)
    c.outline([(5, 3.5), (13, 7), (5, 10.5)])
    return c


def thermal_storage():
    """A wide tank, warm water over cold."""
    c = Icon()
    c.rect(1, 2, 15, 14, RED)
    for y in range(8, 14):
        c.line(2, y, 14, y, BLUE)
    c.line(2, 8, 4, 7, WHITE), c.line(4, 7, 6, 8, WHITE), c.line(6, 8, 8, 7, WHITE)
    c.line(8, 7, 10, 8, WHITE), c.line(10, 8, 12, 7, WHITE), c.line(12, 7, 14, 8, WHITE)
    c.disc(8, 2, 1.5, SILVER)
    return c


def heat_exchanger():
    """A box the hot and the cold stream pass through."""
    c = Icon()
    c.rect(3, 1, 13, 14, WHITE)
    c.line(0, 4, 3, 4, RED, 2), c.line(13, 11, 16, 11, BLUE, 2)
    points = [(4, 4), (6, 11), (8, 4), (10, 11), (12, 4)]
    for (x1, y1), (x2, y2) in zip(points, points[1:]):
        c.line(x1, y1, x2, y2, PURPLE)
    return c


def ground_loop_hx():
    """A U of pipe going down into the earth below the grass."""
    c = Icon()
    ground(c, 3)
    c.line(5, 0, 5, 12, RED, 2)
    c.line(11, 0, 11, 12, BLUE, 2)
    c.line(5, 13, 11, 13, PURPLE, 2)
    return c


def utility_rate():
    """A gold coin with a dollar sign."""
    c = Icon()
    c.disc(8, 7, 6.5, YELLOW, OLIVE)
    c.line(10, 4, 7, 4, BLACK), c.line(7, 4, 6, 5, BLACK), c.line(6, 5, 7, 7, BLACK)
    c.line(7, 7, 9, 7, BLACK), c.line(9, 7, 10, 9, BLACK), c.line(10, 9, 9, 10, BLACK)
    c.line(9, 10, 6, 10, BLACK), c.line(8, 2, 8, 12, BLACK)
    return c


def dial(c, cx=8, cy=8, r=6):
    c.disc(cx, cy, r, WHITE)
    for angle_point in ((cx - 4, cy), (cx, cy - 4), (cx + 4, cy)):
        c.put(*angle_point, GREY)
    c.line(cx, cy, cx + 3, cy - 3, RED)


def steam_meter():
    """A meter's dial with a puff of steam."""
    c = Icon()
    dial(c, 9, 8, 6)
    c.disc(2, 3, 2, SILVER, GREY)
    c.disc(4, 1.5, 1.5, SILVER, GREY)
    return c


def chw_meter():
    """A meter's dial with a blue snowflake."""
    c = Icon()
    dial(c, 9, 8, 6)
    snowflake(c, 2, 3, 2, BLUE)
    return c


def elec_meter():
    c = Icon()
    dial(c, 9, 8, 6)
    bolt = [(3, 0), (0, 4), (2, 4), (1, 7), (4, 3), (2, 3), (4, 0)]
    c.polygon(bolt, YELLOW)
    c.outline(bolt, OLIVE)
    return c


def fuel_meter():
    c = Icon()
    dial(c, 9, 8, 6)
    flame(c, 3, 7, 7)
    return c


def paper_clip():
    """A paper clip on a sheet: the component's attachments."""
    c = Icon()
    c.rect(3, 2, 13, 14, WHITE)
    for y in (6, 8, 10, 12):
        c.line(5, y, 11, y, GREY)
    c.line(9, 0, 9, 7, NAVY), c.line(9, 7, 11, 9, NAVY), c.line(11, 9, 13, 7, NAVY)
    c.line(13, 7, 13, 1, NAVY), c.line(13, 1, 11, 0, NAVY), c.line(11, 0, 11, 5, NAVY)
    return c


# Resource ids of the type pictures: (image, mask) and the drawing.
TYPE_ICONS = [
    (180, 190, floor), (181, 191, space), (182, 192, exterior_wall), (183, 193, interior_wall),
    (184, 194, underground_wall), (185, 195, trombe_wall), (186, 196, roof), (187, 197, underground_floor),
    (188, 198, window), (189, 199, door),
    (390, 415, circulation_loop), (391, 416, system), (392, 417, chiller), (393, 418, boiler),
    (394, 419, heat_rejection), (395, 420, dw_heater), (396, 421, tower_free_cooling),
    (397, 422, elec_generator), (398, 423, thermal_storage), (399, 424, heat_exchanger), (400, 425, pump),
    (401, 426, ground_loop_hx), (402, 427, utility_rate), (403, 428, steam_meter), (404, 429, chw_meter),
]

# The bar's buttons: base name, picture and whether it creates.
BUTTONS = [
    ("dbnatch", paper_clip, False), ("dbncrsp", space, True), ("dbncrew", exterior_wall, True),
    ("dbncriw", interior_wall, True), ("dbncruw", underground_wall, True), ("dbncrw", window, True),
    ("dbncrd", door, True), ("dbncpmp", pump, True), ("dbncchl", chiller, True), ("dbncbol", boiler, True),
    ("dbnctes", thermal_storage, True), ("dbncctw", heat_rejection, True), ("dbncdwh", dw_heater, True),
    ("dbncstm", steam_meter, True), ("dbncchm", chw_meter, True), ("dbncelm", elec_meter, True),
    ("dbncfum", fuel_meter, True), ("dbncglp", ground_loop_hx, True),
]

BW, BH = 22, 20


def button(picture, creates, state):
    """A 22 x 20 face: "U" raised, "D" pressed (sunken, the picture one
    pixel down and right), "F" raised with a dotted focus frame."""
    c = Canvas(BW, BH, SILVER)
    light, dark = (GREY, WHITE) if state == "D" else (WHITE, BLACK)
    for x in range(BW):
        c.put(x, 0, light), c.put(x, BH - 1, dark)
    for y in range(BH):
        c.put(0, y, light), c.put(BW - 1, y, dark)
    if state != "D":
        for x in range(1, BW - 1):
            c.put(x, BH - 2, GREY)
        for y in range(1, BH - 1):
            c.put(BW - 2, y, GREY)
    d = 1 if state == "D" else 0
    ox, oy = 2 + d, 3 + d
    for y in range(H):
        for x in range(W):
            if picture.pixels[y][x] != CLEAR and 0 < y + oy < BH - 2:
                c.put(x + ox, y + oy, picture.pixels[y][x])
    if creates:
        # A yellow star in the top right corner: a new one.
        sx, sy = 17 + d, 4 + d
        for x, y in ((0, -3), (0, -2), (0, -1), (0, 0), (0, 1), (0, 2), (0, 3), (-3, 0), (-2, 0), (-1, 0),
                     (1, 0), (2, 0), (3, 0), (-1, -1), (1, -1), (-1, 1), (1, 1)):
            c.put(sx + x, sy + y, YELLOW)
        for x, y in ((0, -4), (0, 4), (-4, 0), (4, 0)):
            c.put(sx + x, sy + y, OLIVE)
    if state == "F":
        for x in range(2, BW - 2, 2):
            c.put(x, 1, BLACK), c.put(x, BH - 3, BLACK)
        for y in range(1, BH - 2, 2):
            c.put(1, y, BLACK), c.put(BW - 3, y, BLACK)
    return c


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "navbar")
    os.makedirs(out, exist_ok=True)
    for image_id, mask_id, draw in TYPE_ICONS:
        image, mask = draw().image_and_mask()
        image.write_bmp(os.path.join(out, "type%d.bmp" % image_id))
        mask.write_bmp(os.path.join(out, "type%d.bmp" % mask_id))
    for name, draw, creates in BUTTONS:
        for state in "UDF":
            button(draw(), creates, state).write_bmp(os.path.join(out, "%s%s.bmp" % (name, state.lower())))
