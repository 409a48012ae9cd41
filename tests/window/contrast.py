#!/usr/bin/python3
"""The strongest contrast, as WCAG measures it, of any pixel of an area of a
shot with the colour most of the area has: what the darkest stroke of a text,
or a line, drawn on that background reaches. Given a shot from before, only
the pixels that have changed since count: what a change of state drew.

    contrast.py SHOT X Y WIDTH HEIGHT [BEFORE]

SHOT and BEFORE are raw RGB, their width in SHOT.width (as lib.sh's shoot writes them).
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


def area(shot, x, y, width, height):
    with open(shot + ".width") as f:
        shot_width = int(f.read())
    with open(shot, "rb") as f:
        data = f.read()
    return [tuple(data[3 * (row * shot_width + column):3 * (row * shot_width + column) + 3])
            for row in range(y, y + height) for column in range(x, x + width)]


def main(shot, x, y, width, height, before=None):
    pixels = area(shot, x, y, width, height)
    background = collections.Counter(pixels).most_common(1)[0][0]
    counted = pixels if before is None else [p for p, b in zip(pixels, area(before, x, y, width, height)) if p != b]
    print(f"{max((ratio(p, background) for p in counted), default=1):.2f}")


main(sys.argv[1], *(int(a) for a in sys.argv[2:6]), *sys.argv[6:7])
