#!/usr/bin/env python3
"""Builds the model files (.mesh, the engine's own text format) under assets/Models.

Standard library only. Models are made by turning a profile around the Y axis
(a lathe); each face is wound so that cross(b - a, c - a) points out of the
surface, as the engine expects.

    python3 tools/make_models.py [--out assets/Models] [--check]
"""
import asset_outputs
import math
import os
import sys


def lathe(name, profile, segments):
    """profile: (radius, y) from the bottom up. Returns the .mesh text."""
    verts, tris = [], []
    # Profile normals from the neighbouring points, turned outward.
    normals = []
    for i, (r, y) in enumerate(profile):
        r0, y0 = profile[max(i - 1, 0)]
        r1, y1 = profile[min(i + 1, len(profile) - 1)]
        dr, dy = r1 - r0, y1 - y0
        nr, ny = dy, -dr
        length = math.hypot(nr, ny) or 1.0
        normals.append((nr / length, ny / length))
    for i, (r, y) in enumerate(profile):
        for j in range(segments + 1):
            phi = 2 * math.pi * j / segments
            c, s = math.cos(phi), math.sin(phi)
            nr, ny = normals[i]
            verts.append((r * c, y, r * s, nr * c, ny, nr * s, j / segments, i / (len(profile) - 1)))
    stride = segments + 1

    def add(a, b, c):
        pa, pb, pc = (verts[k][:3] for k in (a, b, c))
        u = [pb[k] - pa[k] for k in range(3)]
        v = [pc[k] - pa[k] for k in range(3)]
        face = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
        if sum(f * f for f in face) < 1e-14:
            return
        n = [verts[a][3 + k] + verts[b][3 + k] + verts[c][3 + k] for k in range(3)]
        if sum(face[k] * n[k] for k in range(3)) < 0:
            b, c = c, b
        tris.append((a, b, c))

    for i in range(len(profile) - 1):
        for j in range(segments):
            a = i * stride + j
            add(a, a + 1, a + stride + 1)
            add(a, a + stride + 1, a + stride)
    lines = ["longshot-mesh 1", "name " + name, "vertices %d" % len(verts)]
    lines += [" ".join("%.6g" % x for x in v) for v in verts]
    lines.append("triangles %d" % len(tris))
    lines += ["%d %d %d" % t for t in tris]
    return "\n".join(lines) + "\n"


# A bottle 1 unit high standing on y = 0: base, body, shoulder, neck, lip.
BOTTLE = [(0.0, 0.0), (0.16, 0.0), (0.18, 0.03), (0.18, 0.55), (0.14, 0.68), (0.06, 0.78),
          (0.055, 0.95), (0.065, 0.97), (0.06, 1.0), (0.0, 1.0)]

MODELS = {
    "Bottle": lambda: lathe("Bottle", BOTTLE, 20),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))

    def outputs():
        return [(name + ".mesh", make().encode()) for name, make in sorted(MODELS.items())]

    return asset_outputs.run("make_models", __doc__.splitlines()[0],
                             os.path.join(here, "..", "assets", "Models"), outputs)


if __name__ == "__main__":
    sys.exit(main())
