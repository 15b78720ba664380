#!/usr/bin/env python3
"""Draws the plant schematic's icons as 16-colour bitmaps in plant/ beside
this script, each at its design size with its mask (the image black where
the diagram shows through, the mask white there and black under the
picture): chillers, boilers, towers, storage, coils, loop parameters, pumps,
the ground loop, water heaters, meters and the loop-to-loop connections.
Chilled water is drawn in blue, hot water and steam in red, condenser water
in teal.

plant.rc names each file after the resource the schematic asks for. Run it
again after changing a drawing; the files are kept in the tree, so the build
needs no Python."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drawbitmaps import (image_and_mask, BLACK, MAROON, OLIVE, NAVY, TEAL, SILVER, GREY, RED, LIME,  # noqa: E402
                         YELLOW, BLUE, AQUA, WHITE, Canvas)
from drawiconbuttons import CLEAR, Icon as ButtonIcon  # noqa: E402

COLD, HOT, CONDENSER = BLUE, RED, TEAL


class Icon(ButtonIcon):
    """The icon buttons' canvas (its boxes) at a size of the plant's own."""
    def __init__(self, width, height):
        Canvas.__init__(self, width, height, CLEAR)

    def disc(self, cx, cy, r, fill, edge=None):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                d = math.hypot(x - cx, y - cy)
                if d <= r:
                    self.put(x, y, edge if edge is not None and d > r - 1.5 else fill)

    def pipe(self, x1, y1, x2, y2, colour):
        self.line(x1, y1, x2, y2, colour, 3)

    def zigzag(self, x1, x2, y, amplitude, turns, colour):
        step = (x2 - x1) / (2 * turns)
        points = [(x1 + i * step, y + (amplitude if i % 2 else -amplitude)) for i in range(2 * turns + 1)]
        for a, b in zip(points, points[1:]):
            self.line(*a, *b, colour, 2)


def chiller(w=80, h=54):
    """A compression chiller: the casing with its compressor, chilled water
    in and out on the left, condenser water on the right."""
    c = Icon(w, h)
    c.box(14, 8, w - 15, h - 9, SILVER, GREY, 2)
    c.disc(w // 2, h // 2, 10, NAVY, SILVER)
    c.line(w // 2 - 6, h // 2, w // 2 + 6, h // 2, WHITE, 2)
    c.line(w // 2, h // 2 - 6, w // 2, h // 2 + 6, WHITE, 2)
    for y in (16, h - 17):
        c.pipe(2, y, 14, y, COLD)
        c.pipe(w - 15, y, w - 3, y, CONDENSER)
    return c


def absorption_chiller(w=80, h=54):
    """An absorption chiller: two shells one above the other, heat in at the
    top, chilled water on the left."""
    c = Icon(w, h)
    for top in (6, 28):
        c.box(14, top, w - 15, top + 19, SILVER, GREY, 2)
        c.disc(14, top + 9, 9, GREY, SILVER)
        c.disc(w - 15, top + 9, 9, GREY, SILVER)
    c.pipe(w // 2, 0, w // 2, 7, HOT)
    for y in (32, 44):
        c.pipe(2, y, 10, y, COLD)
    return c


def boiler(w=74, h=54):
    """A boiler: its casing with a flame in the fire box, hot water out."""
    c = Icon(w, h)
    c.box(14, 6, w - 15, h - 6, SILVER, MAROON, 2)
    c.polygon([(w // 2 - 9, h - 12), (w // 2 - 4, 20), (w // 2, 28), (w // 2 + 5, 16), (w // 2 + 9, h - 12)], RED)
    c.polygon([(w // 2 - 4, h - 12), (w // 2, 30), (w // 2 + 4, h - 12)], YELLOW)
    c.pipe(2, 14, 14, 14, HOT)
    c.pipe(2, h - 14, 14, h - 14, HOT)
    return c


def tower(w=80, h=54):
    """A cooling tower: the casing narrowing to its fan, water falling."""
    c = Icon(w, h)
    c.polygon([(14, h - 4), (w - 15, h - 4), (w - 22, 12), (22, 12)], GREY)
    c.box(24, 4, w - 25, 12, SILVER, GREY)
    c.line(w // 2 - 10, 8, w // 2 + 10, 8, WHITE, 2)
    for x in range(26, w - 26, 6):
        for y in range(18, h - 8, 7):
            c.put(x, y, AQUA), c.put(x, y + 1, AQUA)
    c.pipe(2, h - 12, 16, h - 12, CONDENSER)
    c.pipe(2, 20, 22, 20, CONDENSER)
    return c


def storage(w=80, h=54):
    """A storage tank: a cylinder, cold below and warm above."""
    c = Icon(w, h)
    c.box(18, 8, w - 19, h - 8, SILVER, None, 2)
    c.polygon([(19, h // 2), (w - 20, h // 2), (w - 20, h - 9), (19, h - 9)], COLD)
    c.polygon([(19, 9), (w - 20, 9), (w - 20, h // 2), (19, h // 2)], HOT)
    c.pipe(2, 14, 18, 14, HOT)
    c.pipe(w - 19, h - 14, w - 3, h - 14, COLD)
    return c


def chilled_water_unit(w=80, h=54):
    """A chilled-water unit: a casing with a snowflake."""
    c = Icon(w, h)
    c.box(14, 8, w - 15, h - 9, SILVER, NAVY, 2)
    cx, cy = w // 2, h // 2
    for a in range(0, 180, 60):
        dx, dy = 13 * math.cos(math.radians(a)), 13 * math.sin(math.radians(a))
        c.line(cx - dx, cy - dy, cx + dx, cy + dy, WHITE, 2)
    c.pipe(2, 16, 14, 16, COLD)
    c.pipe(2, h - 17, 14, h - 17, COLD)
    return c


def coil(colour, second=None):
    """A finned coil in an air stream: the fins, the tube through them."""
    c = Icon(54, 54)
    c.box(8, 8, 45, 45, SILVER, GREY, 2)
    for x in range(12, 44, 4):
        c.line(x, 10, x, 43, SILVER)
    c.zigzag(10, 43, 19, 5, 3, colour)
    c.zigzag(10, 43, 35, 5, 3, second if second is not None else colour)
    c.pipe(0, 14, 8, 14, colour)
    c.pipe(45, 40, 53, 40, second if second is not None else colour)
    return c


def loop_parameters(colour):
    """The loop's parameters: a gauge and a thermometer on the pipe."""
    c = Icon(70, 32)
    c.pipe(0, 26, 69, 26, colour)
    c.disc(20, 13, 11, WHITE, SILVER)
    c.line(20, 13, 27, 7, BLACK, 2)
    c.box(44, 2, 50, 22, SILVER, WHITE)
    c.box(45, 12, 49, 21, colour, colour)
    c.disc(47, 23, 4, colour)
    return c


def pump(colour):
    """A pump: its volute with the impeller, water in and out."""
    c = Icon(70, 54)
    c.pipe(0, 36, 22, 36, colour)
    c.pipe(48, 12, 69, 12, colour)
    c.box(40, 8, 48, 20, SILVER, GREY)
    c.disc(35, 30, 16, GREY, SILVER)
    for a in range(0, 360, 60):
        c.line(35, 30, 35 + 11 * math.cos(math.radians(a)), 30 + 11 * math.sin(math.radians(a)), colour, 2)
    c.disc(35, 30, 3, WHITE)
    return c


def ground_loop(w=64, h=54):
    """A ground loop: the ground with U-tubes going down into it."""
    c = Icon(w, h)
    c.polygon([(0, 16), (w, 16), (w, h), (0, h)], OLIVE)
    c.line(0, 16, w - 1, 16, LIME, 2)
    for x in (14, 32, 50):
        c.line(x - 4, 8, x - 4, h - 8, CONDENSER, 2)
        c.line(x + 4, 8, x + 4, h - 8, CONDENSER, 2)
        c.line(x - 4, h - 8, x + 4, h - 8, CONDENSER, 2)
    c.pipe(6, 8, w - 6, 8, CONDENSER)
    return c


def water_heater(w=40, h=54):
    """A domestic water heater: a tall tank, hot at the top, its burner."""
    c = Icon(w, h)
    c.box(9, 4, w - 10, h - 10, SILVER, GREY, 2)
    c.polygon([(10, 5), (w - 10, 5), (w - 10, 20), (10, 20)], HOT)
    c.polygon([(w // 2 - 5, h - 3), (w // 2, h - 12), (w // 2 + 5, h - 3)], YELLOW)
    c.pipe(w // 2, 0, w // 2, 5, HOT)
    return c


def meter(colour, w=40, h=54):
    """A meter: its dial on the pipe."""
    c = Icon(w, h)
    c.pipe(0, h - 10, w - 1, h - 10, colour)
    c.line(w // 2, h - 10, w // 2, 34, SILVER, 3)
    c.disc(w // 2, 20, 15, WHITE, SILVER)
    for a in range(200, 341, 35):
        c.put(int(w // 2 + 11 * math.cos(math.radians(a))), int(20 + 11 * math.sin(math.radians(a))), BLACK)
    c.line(w // 2, 20, w // 2 + 8, 13, colour, 2)
    return c


def loop_to_loop(colour):
    """One loop connected to another: two rounded loops joined by pipes."""
    c = Icon(70, 54)
    for left in (2, 38):
        c.box(left, 10, left + 29, 43, colour, None, 3)
    c.pipe(31, 18, 38, 18, colour)
    c.pipe(31, 36, 38, 36, colour)
    c.disc(34, 18, 3, WHITE)
    return c


# The resource names and their drawings, by icon number.
ICONS = [
    ("PE_CMPC", "pe_cmpc", chiller),
    ("PE_BOIL", "pe_boil", boiler),
    ("PE_ABSC", "pe_absc", absorption_chiller),
    ("PE_CLTW", "pe_cltw", tower),
    ("PE_STOR", "pe_stor", storage),
    ("PE_CHWU", "pe_chwu", chilled_water_unit),
    ("BS_PHTC", "bs_phtc", lambda: coil(HOT)),
    ("BS_CHCL", "bs_chcl", lambda: coil(COLD)),
    ("BS_CNCL", "bs_cncl", lambda: coil(CONDENSER)),
    ("PE_PARH", "pe_parh", lambda: loop_parameters(HOT)),
    ("PE_PARC", "pe_parc", lambda: loop_parameters(COLD)),
    ("PE_PACN", "pe_pacn", lambda: loop_parameters(CONDENSER)),
    ("PE_PMPH", "pe_pmph", lambda: pump(HOT)),
    ("PE_PMPC", "pe_pmpc", lambda: pump(COLD)),
    ("PE_PMCN", "pe_pmcn", lambda: pump(CONDENSER)),
    ("PE_GRHX", "pe_grhx", ground_loop),
    ("BS_WLCL", "bs_wlcl", lambda: coil(HOT, COLD)),
    ("PE_DHW", "pe_dhw", water_heater),
    ("PE_HMTR", "pe_hmtr", lambda: meter(HOT)),
    ("PE_CMTR", "pe_cmtr", lambda: meter(COLD)),
    ("PL_CHCH", "pl_chch", lambda: loop_to_loop(COLD)),
    ("PL_HWHW", "pl_hwhw", lambda: loop_to_loop(HOT)),
    ("PL_CWCW", "pl_cwcw", lambda: loop_to_loop(CONDENSER)),
]


def write_script(path):
    lines = ["// The plant schematic's icons and their masks (the name and \"M\"), drawn",
             "// by drawplanticons.py at their design sizes.",
             "#include <windows.h>", ""]
    for name, file, _ in ICONS:
        lines.append('%s BITMAP "plant/%s.bmp"' % (name, file))
        lines.append('%sM BITMAP "plant/%sm.bmp"' % (name, file))
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "plant")
    os.makedirs(out, exist_ok=True)
    for name, file, draw in ICONS:
        image, mask = image_and_mask(draw(), CLEAR)
        image.write_bmp(os.path.join(out, "%s.bmp" % file))
        mask.write_bmp(os.path.join(out, "%sm.bmp" % file))
    write_script(os.path.join(here, "plant.rc"))
