#!/usr/bin/env python3
"""Draws the locate-site screen's site pins as 16-colour bitmaps in locate/
beside this script, pinNNN.bmp being the bitmap of resource id NNN:

- 155, 157: the pins of an installed weather file and of the project's own
  site (20 x 20, a yellow and a red round head with a black rim centred on
  the site), black where the map shows through; 156 their mask, white there
  and black under the pin (the screen combines the mask with AND, the image
  with OR);
- 158, 159: the marks of an installed file and of the project's site when
  the map shows much of itself (6 x 6, yellow and red squares);
- 160: the mark of a site of the weather list then (2 x 2, black);
- 161, 162: the pin of a site of the weather list close up (7 x 7, a white
  diamond with a black rim) and its mask.

Run it again after changing a drawing; the files are kept in the tree, so
the build needs no Python."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drawbitmaps import BLACK, RED, YELLOW, WHITE, Canvas  # noqa: E402

CLEAR = -1
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "locate")


def image_and_mask(shape):
    image = Canvas(shape.width, shape.height, BLACK)
    mask = Canvas(shape.width, shape.height, WHITE)
    for y in range(shape.height):
        for x in range(shape.width):
            if shape.pixels[y][x] != CLEAR:
                image.pixels[y][x] = shape.pixels[y][x]
                mask.pixels[y][x] = BLACK
    return image, mask


def pin(head):
    """A round head on the centre, with a black rim and a glint."""
    shape = Canvas(20, 20, CLEAR)
    for y in range(20):
        for x in range(20):
            d = ((x + 0.5 - 10) ** 2 + (y + 0.5 - 10) ** 2) ** 0.5
            if d <= 4.5:
                shape.put(x, y, head)
            elif d <= 6:
                shape.put(x, y, BLACK)
    shape.put(8, 7, WHITE)
    shape.put(9, 7, WHITE)
    shape.put(8, 8, WHITE)
    return shape


def square(size, fill):
    shape = Canvas(size, size, BLACK)
    for y in range(1, size - 1):
        for x in range(1, size - 1):
            shape.put(x, y, fill)
    return shape


def diamond():
    shape = Canvas(7, 7, CLEAR)
    for y in range(7):
        for x in range(7):
            d = abs(x - 3) + abs(y - 3)
            if d <= 2:
                shape.put(x, y, WHITE)
            elif d == 3:
                shape.put(x, y, BLACK)
    return shape


def main():
    os.makedirs(OUT, exist_ok=True)
    installed, mask = image_and_mask(pin(YELLOW))
    project, _ = image_and_mask(pin(RED))
    library, library_mask = image_and_mask(diamond())
    pictures = {
        155: installed, 156: mask, 157: project,
        158: square(6, YELLOW), 159: square(6, RED), 160: Canvas(2, 2, BLACK),
        161: library, 162: library_mask,
    }
    for number, picture in pictures.items():
        picture.write_bmp(os.path.join(OUT, "pin%d.bmp" % number))


if __name__ == "__main__":
    main()
