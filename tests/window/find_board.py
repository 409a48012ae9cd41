#!/usr/bin/python3
"""Finds the game's board in a screenshot: prints the x and y of its top-left
pixel, the black corner of the first cell, whose inside is yellow.

  find_board.py SCREENSHOT    any picture ImageMagick reads, e.g. xwd:FILE
"""
import subprocess
import sys

ppm = subprocess.run(["/usr/bin/convert", sys.argv[1], "-strip", "ppm:-"], capture_output=True, check=True).stdout
magic, size, depth, pixels = ppm.split(b"\n", 3)
width, height = map(int, size.split())


def colour(x, y):
    i = (y * width + x) * 3
    return tuple(pixels[i:i + 3])


BLACK, YELLOW = (0, 0, 0), (255, 255, 0)
for y in range(height - 1):
    for x in range(width - 41):
        # A black corner with a yellow run inside it: the board, not the icon.
        if colour(x, y) == BLACK and all(colour(x + k, y + 1) == YELLOW for k in range(1, 40)):
            print(x, y)
            sys.exit(0)
sys.exit("no board on the screen")
