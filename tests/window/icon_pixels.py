#!/usr/bin/python3
"""Whether a window's _NET_WM_ICON holds each picture pixel for pixel, in the
order X11 wants (0xAARRGGBB numbers, not premultiplied). Transparent pixels
match on their alpha alone.

  icon_pixels.py PROPERTY PICTURE...   PROPERTY: what
      xprop -notype -f _NET_WM_ICON 32c '=$0+\\n' _NET_WM_ICON prints
"""
import subprocess
import sys

numbers = [int(n) for n in open(sys.argv[1]).read().split("=", 1)[1].replace(",", " ").split()]
icons = {}
while numbers:
    width, height = numbers[0], numbers[1]
    icons[(width, height)] = numbers[2:2 + width * height]
    numbers = numbers[2 + width * height:]

failed = False
for name in sys.argv[2:]:
    size = subprocess.run(["/usr/bin/identify", "-format", "%w %h", name], capture_output=True, check=True).stdout
    width, height = map(int, size.split())
    rgba = subprocess.run(["/usr/bin/convert", name, "-depth", "8", "rgba:-"], capture_output=True, check=True).stdout
    wanted = [a << 24 | r << 16 | g << 8 | b for r, g, b, a in zip(*[iter(rgba)] * 4)]
    shown = icons.get((width, height))
    if shown is None:
        print(f"{name}: no {width} × {height} icon among {sorted(icons)}")
        failed = True
        continue
    for i, (w, s) in enumerate(zip(wanted, shown)):
        if w != s and not (w >> 24 == 0 and s >> 24 == 0):
            print(f"{name}: pixel ({i % width}, {i // width}) is {s:08x}, not {w:08x}")
            failed = True
            break
sys.exit(1 if failed else 0)
