#!/usr/bin/env python3
"""Draws the pictures of the diagrams' icon buttons as 16-colour bitmaps in
iconbtn/ beside this script:

- the icon of each icon case (80 x 60), with its mask: the image is black
  where the diagram shows through, the mask white there and black under the
  picture (the button combines the mask with AND, the image with OR);
- the two plain faces a button shows while it is not installed, named by
  the button's height and width in design units: U<h><w>D, the dark face
  for the black diagram background, and U<h><w>L, the light one.

iconbuttons.rc names each file after the resource the screen records ask
for. Run it again after changing a drawing; the files are kept in the tree,
so the build needs no Python."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drawbitmaps import (image_and_mask, BLACK, NAVY, TEAL, SILVER, GREY, LIME, YELLOW, AQUA, WHITE, RED,  # noqa: E402
                         Canvas)

CLEAR = -1
W, H = 80, 60


class Icon(Canvas):
    def __init__(self):
        super().__init__(W, H, CLEAR)

    def box(self, x1, y1, x2, y2, edge, fill=None, thickness=1):
        if fill is not None:
            self.polygon([(x1, y1), (x2, y1), (x2, y2), (x1, y2)], fill)
        for a, b in (((x1, y1), (x2, y1)), ((x2, y1), (x2, y2)), ((x2, y2), (x1, y2)), ((x1, y2), (x1, y1))):
            self.line(*a, *b, edge, thickness)

    def image_and_mask(self):
        return image_and_mask(self, CLEAR)


def room(c, ox=0, oy=0, fill=NAVY):
    """A conditioned room in plan: its walls, a supply diffuser blowing into
    it and a thermostat on the wall."""
    c.box(10 + ox, 8 + oy, 62 + ox, 50 + oy, SILVER, fill, 3)
    # The diffuser: a square with its four throws.
    c.box(30 + ox, 22 + oy, 42 + ox, 34 + oy, AQUA, TEAL)
    c.line(30 + ox, 22 + oy, 42 + ox, 34 + oy, AQUA)
    c.line(42 + ox, 22 + oy, 30 + ox, 34 + oy, AQUA)
    for (x1, y1, x2, y2) in ((36, 20, 36, 13), (36, 36, 36, 43), (28, 28, 18, 28), (44, 28, 54, 28)):
        c.line(x1 + ox, y1 + oy, x2 + ox, y2 + oy, LIME, 2)
    # The thermostat.
    for y in range(-3, 4):
        for x in range(-3, 4):
            if x * x + y * y <= 10:
                c.put(57 + ox + x, 44 + oy + y, YELLOW)
    c.put(57 + ox, 44 + oy, RED)


def zone():
    c = Icon()
    room(c, 4, 2)
    return c


def zone_multiplied():
    """The room with copies of itself behind it: a zone that stands for
    several alike."""
    c = Icon()
    room(c, 12, -4, GREY)
    room(c, 8, -1, GREY)
    room(c, 4, 2)
    # "x" beside it.
    c.line(2, 46, 10, 54, YELLOW, 2)
    c.line(10, 46, 2, 54, YELLOW, 2)
    return c


def face(background, edge):
    """A plain face: the background with a dotted outline inside its edge."""
    c = Canvas(W, H, background)
    for x in range(3, W - 3, 3):
        c.put(x, 3, edge), c.put(x, H - 4, edge)
    for y in range(3, H - 3, 3):
        c.put(3, y, edge), c.put(W - 4, y, edge)
    return c


ICONS = [("zone", zone), ("zonemult", zone_multiplied)]


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "iconbtn")
    os.makedirs(out, exist_ok=True)
    for name, draw in ICONS:
        image, mask = draw().image_and_mask()
        image.write_bmp(os.path.join(out, "%s.bmp" % name))
        mask.write_bmp(os.path.join(out, "%sm.bmp" % name))
    face(BLACK, GREY).write_bmp(os.path.join(out, "u6080d.bmp"))
    face(WHITE, SILVER).write_bmp(os.path.join(out, "u6080l.bmp"))
