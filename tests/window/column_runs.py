#!/usr/bin/python3
"""Reads a column of a picture of the screen in device pixels: the lengths of
the runs of pixels, from TOP to BOTTOM, that differ from the colour at TOP.

  column_runs.py PICTURE X TOP BOTTOM   any picture ImageMagick reads

Prints the lengths in the order they come, e.g. "2 2 2", or nothing.
"""
import subprocess
import sys

picture, x, top, bottom = sys.argv[1], *map(int, sys.argv[2:5])
ppm = subprocess.run(["/usr/bin/convert", picture, "-strip", "ppm:-"], capture_output=True, check=True).stdout
magic, size, depth, pixels = ppm.split(b"\n", 3)
width = int(size.split()[0])


def colour(y):
    i = (y * width + x) * 3
    return pixels[i:i + 3]


runs = []
before = False
for y in range(top, bottom + 1):
    differs = colour(y) != colour(top)
    if differs and before:
        runs[-1] += 1
    elif differs:
        runs.append(1)
    before = differs
print(*runs)
