#!/usr/bin/env python3
"""Lays PNG files side by side on one sheet, to judge a set of sprites together.

Standard library only. Each image is scaled to fit a square cell (box filter)
over a two-tone background so that both light and dark edges show.

    python3 tools/contact_sheet.py OUT.png IMAGE.png... [--cell 160] [--columns 8]
"""
import argparse
import struct
import sys
import zlib

sys.path.insert(0, __file__.rsplit("/", 1)[0])
from paint_sprites import png_bytes  # noqa: E402


def read_png(path):
    """RGBA rows of an 8-bit RGBA or RGB PNG, as a list of lists of (r, g, b, a)."""
    data = open(path, "rb").read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, _, colour = struct.unpack(">IIBB", body[:10])
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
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
        prev = line
        rows.append([tuple(line[x * channels:x * channels + channels]) + ((255,) if channels == 3 else ())
                     for x in range(width)])
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("images", nargs="+")
    parser.add_argument("--cell", type=int, default=160)
    parser.add_argument("--columns", type=int, default=8)
    args = parser.parse_args()
    cell, cols = args.cell, args.columns
    count = len(args.images)
    rows_n = (count + cols - 1) // cols
    W, H = cols * cell, rows_n * cell
    sheet = [[(0.55, 0.6, 0.68) if ((x // (cell // 2)) + (y // (cell // 2))) % 2 else (0.35, 0.4, 0.5)
              for x in range(W)] for y in range(H)]
    for n, path in enumerate(args.images):
        img = read_png(path)
        h, w = len(img), len(img[0])
        scale = min(1.0, (cell - 8) / max(w, h))
        tw, th = max(1, int(w * scale)), max(1, int(h * scale))
        ox, oy = (n % cols) * cell + (cell - tw) // 2, (n // cols) * cell + (cell - th) // 2
        for ty in range(th):
            for tx in range(tw):
                sx0, sx1 = int(tx / scale), max(int(tx / scale) + 1, int((tx + 1) / scale))
                sy0, sy1 = int(ty / scale), max(int(ty / scale) + 1, int((ty + 1) / scale))
                acc = [0.0, 0.0, 0.0, 0.0]
                k = 0
                for sy in range(sy0, min(sy1, h)):
                    for sx in range(sx0, min(sx1, w)):
                        r, g, b, a = img[sy][sx]
                        af = a / 255.0
                        acc[0] += r / 255.0 * af
                        acc[1] += g / 255.0 * af
                        acc[2] += b / 255.0 * af
                        acc[3] += af
                        k += 1
                if not k:
                    continue
                a = acc[3] / k
                bg = sheet[oy + ty][ox + tx]
                sheet[oy + ty][ox + tx] = tuple(acc[i] / k + bg[i] * (1 - a) for i in range(3))
        print("%d: %s" % (n, path))
    out_rows = [bytes(v for px in row for v in (int(px[0] * 255), int(px[1] * 255), int(px[2] * 255), 255))
                for row in sheet]
    open(args.out, "wb").write(png_bytes(W, H, out_rows))


if __name__ == "__main__":
    main()
