#!/usr/bin/python3
"""Reads the game's board off a picture of the screen in device pixels, at
whatever scale it is drawn: along the middle of the first row of cells, and
down the middle of the first column, the widths of each cell's outlines, of
its inside and of the gap after it.

  board_grid.py PICTURE CELLS   any picture ImageMagick reads; CELLS a side

Prints where the first cell's inside begins, "board X Y", then two lines,
"across" and "down", each with the outlines', insides' and
gaps' widths as sorted sets and the cells' colours, e.g. "across outlines 2
insides 68,69 gaps 3 cells RRYYYYYY"; fails where the board is not found or a
cell is not outline, inside, outline, gap.
"""
import subprocess
import sys

ppm = subprocess.run(["/usr/bin/convert", sys.argv[1], "-strip", "ppm:-"], capture_output=True, check=True).stdout
magic, size, depth, pixels = ppm.split(b"\n", 3)
width, height = map(int, size.split())
cells = int(sys.argv[2])
NAMES = {(0, 0, 0): "B", (255, 255, 255): "W", (255, 255, 0): "Y", (255, 0, 0): "R"}


def letter(x, y):
    i = (y * width + x) * 3
    return NAMES.get(tuple(pixels[i:i + 3]), "?")


def first_cell():
    """The top-left pixel of the first cell's inside: coloured, with the
    outline's black left of it and above it, the board's first from the top."""
    for y in range(1, height):
        for x in range(1, width):
            if letter(x, y) in "YR" and letter(x - 1, y) == "B" and letter(x, y - 1) == "B":
                return x, y
    sys.exit("no board on the screen")


def runs(letters):
    """The letters as [letter, how many in a row] pairs."""
    found = []
    for c in letters:
        if found and found[-1][0] == c:
            found[-1][1] += 1
        else:
            found.append([c, 1])
    return found


def measure(name, line):
    """line: the letters from the first cell's inside on. The first cell's
    outer outlines are left out: on a screen they may touch the black of what
    lies beside the window."""
    seen = runs(line)
    outlines, insides, gaps, colours = set(), set(), set(), ""
    expected = "I" + "B" + "WBIB" * (cells - 1)
    for (c, length), kind in zip(seen + [["?", 0]] * len(expected), expected):
        if (kind == "I" and c not in "YR") or (kind != "I" and c != kind):
            sys.exit(f"{name}: the board reads {''.join(c for c, _ in seen[:len(expected)])}, not {expected}")
        if kind == "I":
            insides.add(length)
            colours += c
        elif kind == "B":
            outlines.add(length)
        else:
            gaps.add(length)
    listed = lambda widths: ",".join(map(str, sorted(widths)))
    print(f"{name} outlines {listed(outlines)} insides {listed(insides)} gaps {listed(gaps)} cells {colours}")


x, y = first_cell()
# Through the middle of the first cell's inside, found by its own extent.
right = x
while letter(right + 1, y) in "YR":
    right += 1
bottom = y
while letter(x, bottom + 1) in "YR":
    bottom += 1
print(f"board {x} {y}")
measure("across", [letter(i, (y + bottom) // 2) for i in range(x, width)])
measure("down", [letter((x + right) // 2, j) for j in range(y, height)])
