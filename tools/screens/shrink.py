#!/usr/bin/env python3
"""Halves a PNG screenshot (each output pixel the mean of a 2 x 2 block) and
writes it as an RGB PNG, so the wide screens cost a quarter of the bytes;
with --same-size it only drops the alpha channel and packs the file tighter.

Standard library only.    python3 shrink.py [--same-size] IN.png OUT.png
"""
import struct
import sys
import zlib


def read_rows(path):
    """(width, height, channels, rows): the unfiltered bytes of each row of an
    8-bit RGB or RGBA, non-interlaced PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG file")
    pos, idat, width, height, channels = 8, [], 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(path + ": only 8-bit RGB/RGBA, non-interlaced")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + length
    raw = zlib.decompress(b"".join(idat))
    stride, c = width * channels, channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        f = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if f == 1:
            for i in range(c, stride):
                line[i] = (line[i] + line[i - c]) & 255
        elif f == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif f == 3:
            for i in range(stride):
                left = line[i - c] if i >= c else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif f == 4:
            for i in range(stride):
                a = line[i - c] if i >= c else 0
                b = prev[i]
                cc = prev[i - c] if i >= c else 0
                pa, pb, pc = abs(b - cc), abs(a - cc), abs(a + b - 2 * cc)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else cc)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def halve(width, height, channels, rows):
    """RGB rows of half the size."""
    out = []
    w2 = width // 2
    for y in range(0, height - 1, 2):
        r0, r1 = rows[y], rows[y + 1]
        line = bytearray(w2 * 3)
        for x in range(w2):
            i = 2 * x * channels
            j = i + channels
            o = 3 * x
            for k in range(3):
                line[o + k] = (r0[i + k] + r0[j + k] + r1[i + k] + r1[j + k] + 2) >> 2
        out.append(bytes(line))
    return w2, height // 2, out


def write_rgb(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    # Up-filtered rows compress well for flat UI colours.
    raw, prev = bytearray(), bytes(width * 3)
    for row in rows:
        raw.append(2)
        raw += bytes((a - b) & 255 for a, b in zip(row, prev))
        prev = row
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def rgb(width, height, channels, rows):
    """The same rows without their alpha bytes."""
    if channels == 3:
        return width, height, [bytes(r) for r in rows]
    return width, height, [bytes(b for i, b in enumerate(r) if i % 4 != 3) for r in rows]


def main():
    args = sys.argv[1:]
    same = args[:1] == ["--same-size"]
    if same:
        args = args[1:]
    if len(args) != 2:
        sys.exit("usage: shrink.py [--same-size] IN.png OUT.png")
    try:
        w, h, rows = (rgb if same else halve)(*read_rows(args[0]))
    except (OSError, ValueError, zlib.error) as e:
        sys.exit("shrink: %s" % e)
    write_rgb(args[1], w, h, rows)


if __name__ == "__main__":
    main()
