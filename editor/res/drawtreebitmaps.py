#!/usr/bin/env python3
"""Draws the component tree's pictures as 16-colour bitmaps in tree/ beside
this script, each 21 x 14 on the tree's white: treeNNN.bmp is the bitmap of
resource id NNN.

- 163-172: the building's floor, space, exterior, interior and underground
  walls, trombe wall, roof, underground floor, window and door;
- 173, 174: the marker of a node whose children are shown (a box with a
  minus) and of one whose children are not (a box with a plus);
- 223, 224: an hourly report (a page with a clock) and a report block (a
  block of columns);
- 360-380: the plant: loops that carry hot water (red), chilled water
  (blue), either (red and blue) or neither (teal); systems on a hot, a
  chilled or another loop (a badge of that colour), the air-side system;
  chillers, boilers, heat rejection, water heaters, free cooling, generators,
  thermal storage with ice and with water, heat exchangers, pumps, fuel,
  steam and chilled-water meters.

The component pictures are the database navigation bar's (drawnavbitmaps.py),
so that a component looks the same on the bar and in the tree. Run it again
after changing a drawing; the files are kept in the tree, so the build needs
no Python."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drawbitmaps import BLACK, BLUE, GREY, MAROON, NAVY, RED, SILVER, TEAL, WHITE, YELLOW, Canvas  # noqa: E402
import drawnavbitmaps as nav  # noqa: E402

TW, TH = 21, 14


def tree_picture(icon, recolour=None):
    """The bar's 17 x 15 icon on the tree's cell: two pixels in, the row
    holding the least of the drawing left out; colours swapped by
    `recolour`."""
    c = Canvas(TW, TH, WHITE)
    drawn = lambda y: sum(1 for p in icon.pixels[y] if p != nav.CLEAR)  # noqa: E731
    skip = 0 if drawn(0) <= drawn(icon.height - 1) else icon.height - 1
    rows = [y for y in range(icon.height) if y != skip]
    for ty, y in enumerate(rows[:TH]):
        for x in range(icon.width):
            p = icon.pixels[y][x]
            if p != nav.CLEAR:
                c.put(x + 2, ty, (recolour or {}).get(p, p))
    return c


def badge(c, colour):
    """A dot in the lower right corner: the kind of loop it hangs on."""
    for y in range(TH - 6, TH):
        for x in range(TW - 6, TW):
            d = ((x - (TW - 3.5)) ** 2 + (y - (TH - 3.5)) ** 2) ** 0.5
            if d <= 2.5:
                c.put(x, y, colour)
            elif d <= 3.3:
                c.put(x, y, BLACK)
    return c


def marker(open_):
    """A 9 x 9 box with a minus (children shown) or a plus."""
    c = Canvas(TW, TH, WHITE)
    x0, y0 = 6, 2
    for i in range(9):
        c.put(x0 + i, y0, GREY), c.put(x0 + i, y0 + 8, GREY)
        c.put(x0, y0 + i, GREY), c.put(x0 + 8, y0 + i, GREY)
    for i in range(2, 7):
        c.put(x0 + i, y0 + 4, BLACK)
        if not open_:
            c.put(x0 + 4, y0 + i, BLACK)
    return c


def hourly_report():
    """A page of lines with a clock on it."""
    c = Canvas(TW, TH, WHITE)
    for y in range(0, 14):
        for x in range(4, 15):
            c.put(x, y, BLACK if x in (4, 14) or y in (0, 13) else WHITE)
    for y in (3, 5, 7, 9):
        c.line(6, y, 12, y, GREY)
    for y in range(5, 14):
        for x in range(10, 20):
            d = ((x - 14.5) ** 2 + (y - 9.5) ** 2) ** 0.5
            if d <= 3.5:
                c.put(x, y, YELLOW)
            elif d <= 4.4:
                c.put(x, y, BLACK)
    c.line(14.5, 9.5, 14.5, 7, BLACK), c.line(14.5, 9.5, 16.5, 9.5, BLACK)
    return c


def report_block():
    """A block of columns, one for each series it reports."""
    c = Canvas(TW, TH, WHITE)
    for y in range(1, 13):
        for x in range(3, 18):
            c.put(x, y, BLACK if x in (3, 17) or y in (1, 12) else SILVER)
    for x, top, colour in ((5, 7, RED), (8, 4, BLUE), (11, 6, TEAL), (14, 3, MAROON)):
        for y in range(top, 11):
            c.put(x, y, colour), c.put(x + 1, y, colour)
    return c


LOOP = nav.circulation_loop
HOT = {nav.BLUE: RED, nav.PURPLE: RED}
CHILLED = {nav.RED: BLUE, nav.PURPLE: BLUE}
NEITHER = {nav.RED: TEAL, nav.BLUE: TEAL, nav.PURPLE: TEAL}
ICE = {nav.RED: WHITE}

PICTURES = {
    163: lambda: tree_picture(nav.floor()),
    164: lambda: tree_picture(nav.space()),
    165: lambda: tree_picture(nav.exterior_wall()),
    166: lambda: tree_picture(nav.interior_wall()),
    167: lambda: tree_picture(nav.underground_wall()),
    168: lambda: tree_picture(nav.trombe_wall()),
    169: lambda: tree_picture(nav.roof()),
    170: lambda: tree_picture(nav.underground_floor()),
    171: lambda: tree_picture(nav.window()),
    172: lambda: tree_picture(nav.door()),
    173: lambda: marker(True),
    174: lambda: marker(False),
    223: hourly_report,
    224: report_block,
    360: lambda: tree_picture(LOOP(), HOT),
    361: lambda: tree_picture(LOOP(), CHILLED),
    362: lambda: tree_picture(LOOP(), NEITHER),
    363: lambda: tree_picture(LOOP()),
    364: lambda: badge(tree_picture(nav.system()), RED),
    365: lambda: badge(tree_picture(nav.system()), BLUE),
    366: lambda: badge(tree_picture(nav.system()), TEAL),
    367: lambda: tree_picture(nav.system()),
    368: lambda: tree_picture(nav.chiller()),
    369: lambda: tree_picture(nav.boiler()),
    370: lambda: tree_picture(nav.heat_rejection()),
    371: lambda: tree_picture(nav.dw_heater()),
    372: lambda: tree_picture(nav.tower_free_cooling()),
    373: lambda: tree_picture(nav.elec_generator()),
    374: lambda: tree_picture(nav.thermal_storage(), ICE),
    375: lambda: tree_picture(nav.thermal_storage()),
    376: lambda: tree_picture(nav.heat_exchanger()),
    377: lambda: tree_picture(nav.pump()),
    378: lambda: tree_picture(nav.fuel_meter()),
    379: lambda: tree_picture(nav.steam_meter()),
    380: lambda: tree_picture(nav.chw_meter()),
}

if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tree")
    os.makedirs(out, exist_ok=True)
    for number, draw in PICTURES.items():
        draw().write_bmp(os.path.join(out, "tree%d.bmp" % number))
