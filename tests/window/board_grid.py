#!/usr/bin/python3
"""Reads the game's board off a picture of the screen in device pixels, at
whatever scale it is drawn: along the middle of the first row of cells, and
down the middle of the first column, the widths of each cell's outlines, of
its inside and of the gap after it.

  board_grid.py PICTURE CELLS   any picture ImageMagick reads; CELLS a side

Prints where the board's top-left pixel is, "board X Y", then two lines,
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
    found = []
    for c in letters:
        if found and found[-1][0] == c:
            found[-1][1] += 1
        else:
            found.append([c, 1])
    return found


def measure(name, line):
    """line: the letters from the first cell's outline on."""
    seen = runs(line)
    outlines, insides, gaps, colours = set(), set(), set(), ""
    for cell in range(cells):
        part = seen[4 * cell:4 * cell + 4]
        kinds = "".join(c for c, _ in part)
        last = cell == cells - 1
        if len(part) < 3 or kinds[0] != "B" or kinds[1] not in "YR" or kinds[2] != "B" or (not last and kinds[3:] != "W"):
            sys.exit(f"{name}: cell {cell + 1} reads {kinds}, not outline, inside, outline, gap")
        outlines |= {part[0][1], part[2][1]}
        insides.add(part[1][1])
        colours += part[1][0]
        if not last:
            gaps.add(part[3][1])
    listed = lambda widths: ",".join(map(str, sorted(widths)))
    print(f"{name} outlines {listed(outlines)} insides {listed(insides)} gaps {listed(gaps)} cells {colours}")


x, y = first_cell()
left = x
while letter(left - 1, y) == "B":
    left -= 1
top = y
while letter(x, top - 1) == "B":
    top -= 1
# Through the middle of the first cell's inside, found by its own extent.
right = x
while letter(right + 1, y) in "YR":
    right += 1
bottom = y
while letter(x, bottom + 1) in "YR":
    bottom += 1
middle_y, middle_x = (y + bottom) // 2, (x + right) // 2
print(f"board {left} {top}")
measure("across", [letter(i, middle_y) for i in range(left, width)])
measure("down", [letter(middle_x, j) for j in range(top, height)])
