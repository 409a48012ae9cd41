#!/usr/bin/python3
"""The strongest contrast, as WCAG measures it, of any pixel of an area of a
shot with the colour most of the area has: what the darkest stroke of a text,
or a line, drawn on that background reaches.

    contrast.py SHOT X Y WIDTH HEIGHT

SHOT is raw RGB, its width in SHOT.width (as lib.sh's shoot writes them).
"""
import collections
import sys


def luminance(rgb):
    def linear(channel):
        channel /= 255
        return channel / 12.92 if channel <= 0.04045 else ((channel + 0.055) / 1.055) ** 2.4
    red, green, blue = (linear(c) for c in rgb)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def ratio(a, b):
    darker, lighter = sorted((luminance(a), luminance(b)))
    return (lighter + 0.05) / (darker + 0.05)


def main(shot, x, y, width, height):
    with open(shot + ".width") as f:
        shot_width = int(f.read())
    with open(shot, "rb") as f:
        data = f.read()
    pixels = [tuple(data[3 * (row * shot_width + column):3 * (row * shot_width + column) + 3])
              for row in range(y, y + height) for column in range(x, x + width)]
    background = collections.Counter(pixels).most_common(1)[0][0]
    print(f"{max(ratio(p, background) for p in pixels):.2f}")


main(sys.argv[1], *(int(a) for a in sys.argv[2:6]))
