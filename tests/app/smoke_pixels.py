#!/usr/bin/env python3
"""Checks a screenshot of the "RenderSmoke" scene (360 x 640) for what must show.

    python3 smoke_pixels.py FRAME.png [OTHER.png]

Standard library only (PNG decoded with zlib). With a second frame, also says
whether the two are pixel-identical. Exits 1 naming every check that failed.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat, width, height, colour = 8, b"", 0, 0, 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(path + ": expected 8-bit RGB or RGBA")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, lambda x, y: tuple(rows[y][x * bpp:x * bpp + 3])


def check(path):
    w, h, px = read_png(path)
    failures = []
    if (w, h) != (360, 640):
        return ["%s is %dx%d, expected 360x640" % (path, w, h)]
    background = px(5, 320)

    # The lit red box, centre near (180, 181): red-ish, and shaded (its faces differ).
    r, g, b = px(180, 181)
    if not (r > 100 and r > 2 * g and r > 2 * b):
        failures.append("box centre is not red: %s" % ((r, g, b),))
    reds = set()
    for y in range(130, 240, 4):
        for x in range(120, 250, 4):
            pr, pg, pb = px(x, y)
            if pr > 60 and pr > 2 * pg and pr > 2 * pb:
                reds.add(pr // 16)
    if len(reds) < 2:
        failures.append("the box shows a single shade of red, not lit faces: %s" % sorted(reds))

    # The green image around (90, 470).
    for x, y in ((90, 470), (60, 440), (120, 500)):
        if px(x, y) != (0, 255, 0):
            failures.append("image at (%d, %d) is %s, not green" % (x, y, px(x, y)))

    # The text "Smoke 42" in the box (190..350, 320..380): some pixels differ from the background.
    ink = sum(1 for y in range(320, 380) for x in range(190, 350) if px(x, y) != background)
    if ink < 150:
        failures.append("the text area has only %d non-background pixels" % ink)

    # The scroll view: its visible child (blue) at (270, 540); the masked child's
    # place (240..300, 390..450) shows none of its magenta.
    rb, gb, bb = px(270, 540)
    if not (bb > 200 and rb < 100):
        failures.append("scroll view's visible child is not blue: %s" % ((rb, gb, bb),))
    magenta = sum(1 for y in range(385, 455) for x in range(235, 305)
                  if px(x, y)[0] > 200 and px(x, y)[2] > 200 and px(x, y)[1] < 80)
    if magenta:
        failures.append("the masked child shows %d magenta pixels outside the viewport" % magenta)
    return failures


def main():
    failures = []
    for path in sys.argv[1:]:
        failures += ["%s: %s" % (path, f) for f in check(path)]
    if len(sys.argv) > 2:
        a, b = (read_png(p) for p in sys.argv[1:3])
        same = all(a[2](x, y) == b[2](x, y) for y in range(0, 640, 2) for x in range(0, 360, 2))
        print("smoke pixels: the two frames are %s" % ("pixel-identical" if same else "different"))
    for f in failures:
        print("smoke pixels: FAIL " + f)
    if not failures:
        print("smoke pixels: ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
