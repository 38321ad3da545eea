#!/usr/bin/env python3
"""Draws .mesh models into one PNG with a small software rasteriser, to look at
them without the engine: a three-quarter view, palette colours from the texture
coordinates, flat light.

    python3 tools/preview_models.py OUT.png MODEL.mesh... [--cell 256] [--columns 5] [--yaw 35]
"""
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from paint_sprites import KIT_COLOURS, MODEL_SWATCHES, hex_colour, png_bytes  # noqa: E402


def read_mesh(path):
    lines = [ln.split() for ln in open(path) if ln.strip() and not ln.startswith("#")]
    i = 0
    verts, tris = [], []
    while i < len(lines):
        head = lines[i]
        if head[0] == "vertices":
            n = int(head[1])
            verts = [tuple(float(v) for v in ln) for ln in lines[i + 1:i + 1 + n]]
            i += n
        elif head[0] == "triangles":
            n = int(head[1])
            tris = [tuple(int(v) for v in ln) for ln in lines[i + 1:i + 1 + n]]
            i += n
        i += 1
    return verts, tris


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out")
    ap.add_argument("models", nargs="+")
    ap.add_argument("--cell", type=int, default=256)
    ap.add_argument("--columns", type=int, default=5)
    ap.add_argument("--yaw", type=float, default=35.0)
    ap.add_argument("--pitch", type=float, default=20.0)
    args = ap.parse_args()
    palette = [hex_colour(KIT_COLOURS.get(n, n)) for n in MODEL_SWATCHES]
    cell, cols = args.cell, args.columns
    rows_n = (len(args.models) + cols - 1) // cols
    W, H = cell * cols, cell * rows_n
    img = [[(0.78, 0.84, 0.9) if ((x // cell) + (y // cell)) % 2 else (0.7, 0.76, 0.84) for x in range(W)]
           for y in range(H)]
    cy, sy = math.cos(math.radians(args.yaw)), math.sin(math.radians(args.yaw))
    cp, sp = math.cos(math.radians(args.pitch)), math.sin(math.radians(args.pitch))
    light = (0.45, 0.8, -0.4)
    ll = math.sqrt(sum(v * v for v in light))
    light = tuple(v / ll for v in light)

    def view(p):
        # Yaw about Y, then pitch about X; the viewer looks along +Z.
        x, y, z = p
        x, z = x * cy - z * sy, x * sy + z * cy
        y, z = y * cp - z * sp, y * sp + z * cp
        return x, y, z

    for n, path in enumerate(args.models):
        verts, tris = read_mesh(path)
        pts = [view(v[:3]) for v in verts]
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        span = max(max(xs) - min(xs), max(ys) - min(ys)) or 1.0
        scale = (cell - 24) / span
        mx, my = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
        ox, oy = (n % cols) * cell + cell / 2, (n // cols) * cell + cell / 2
        scr = [(ox + (p[0] - mx) * scale, oy - (p[1] - my) * scale, p[2]) for p in pts]
        zbuf = {}
        for a, b, c in tris:
            pa, pb, pc = scr[a], scr[b], scr[c]
            # Front faces turn clockwise on screen (y down here: counter-clockwise area < 0).
            area = (pb[0] - pa[0]) * (pc[1] - pa[1]) - (pb[1] - pa[1]) * (pc[0] - pa[0])
            if area <= 0:
                continue
            wa, wb, wc = (view(verts[k][:3]) for k in (a, b, c))
            u = [wb[i] - wa[i] for i in range(3)]
            v = [wc[i] - wa[i] for i in range(3)]
            fn = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
            fl = math.sqrt(sum(f * f for f in fn)) or 1.0
            fn = tuple(f / fl for f in fn)
            lit = 0.45 + 0.55 * max(0.0, sum(fn[i] * light[i] for i in range(3)))
            sw = min(len(palette) - 1, int(verts[a][6] * len(palette)))
            col = tuple(ch * lit for ch in palette[sw])
            x0, x1 = int(max(min(pa[0], pb[0], pc[0]), 0)), int(min(max(pa[0], pb[0], pc[0]) + 1, W))
            y0, y1 = int(max(min(pa[1], pb[1], pc[1]), 0)), int(min(max(pa[1], pb[1], pc[1]) + 1, H))
            for yy in range(y0, y1):
                for xx in range(x0, x1):
                    px, py = xx + 0.5, yy + 0.5
                    w0 = (pb[0] - px) * (pc[1] - py) - (pb[1] - py) * (pc[0] - px)
                    w1 = (pc[0] - px) * (pa[1] - py) - (pc[1] - py) * (pa[0] - px)
                    w2 = area - w0 - w1
                    if w0 < 0 or w1 < 0 or w2 < 0:
                        continue
                    z = (w0 * pa[2] + w1 * pb[2] + w2 * pc[2]) / area
                    if z < zbuf.get((xx, yy), 1e9):
                        zbuf[(xx, yy)] = z
                        img[yy][xx] = col
        print("%d: %s (%d triangles)" % (n, path, len(tris)))
    rows = [bytes(int(max(0, min(1, c)) * 255) for px in row for c in (px + (1.0,))) for row in img]
    open(args.out, "wb").write(png_bytes(W, H, rows))


if __name__ == "__main__":
    main()
