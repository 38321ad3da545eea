#!/usr/bin/env python3
"""Builds the model files (.mesh, the engine's own text format) under assets/Models.

Standard library only. Models are made from boxes, lathes (a profile turned
around an axis), ellipsoids and extruded outlines; each face is wound so that
cross(b - a, c - a) points out of the surface, as the engine expects.

    python3 tools/make_models.py [--out assets/Models] [--check]
"""
import asset_outputs
import csv
import math
import os
import random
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


# ---------------------------------------------------------------------------
# Game models: guns (display and first-person with hands), targets and map
# props. A .mesh carries no colours, so every part's texture coordinates point
# into one stripe of the palette image "Sprites/Models/M_Palette" (painted by
# tools/paint_sprites.py from the same list): a model is one mesh drawn with
# that texture and a white material, however many colours it has. Scoring parts
# that the game tells apart (rings, head, body) are meshes of their own.
# Units are metres; +Y up, +Z forward (guns point along +Z).
# ---------------------------------------------------------------------------
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from paint_sprites import MODEL_SWATCHES  # noqa: E402

SWATCH = {name: i for i, name in enumerate([
    "white", "red", "ink", "steel", "steel_dark", "steel_light", "wood", "wood_dark", "gold",
    "bottle", "brick", "glass", "skin", "target_blue", "sky", "olive",
    "grass", "grass_dark", "sand", "navy", "stone", "target_white", "target_red", "melon_dark",
    "rank_b", "rank_a", "rank_s", "tan", "black", "red_dark", "blue_steel", "plum_steel", "bronze"])}
assert len(SWATCH) == len(MODEL_SWATCHES)


def swatch_uv(name):
    return ((SWATCH[name] + 0.5) / len(SWATCH), 0.5)


def euler(pitch=0.0, yaw=0.0, roll=0.0):
    """Rotation matrix (rows) for degrees about X, then Y, then Z."""
    cx, sx = math.cos(math.radians(pitch)), math.sin(math.radians(pitch))
    cy, sy = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    cz, sz = math.cos(math.radians(roll)), math.sin(math.radians(roll))
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]

    def mul(a, b):
        return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]

    return mul(rz, mul(ry, rx))


def apply(m, v):
    return tuple(sum(m[i][k] * v[k] for k in range(3)) for i in range(3))


def sub3(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross3(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm3(a):
    length = math.sqrt(sum(x * x for x in a)) or 1.0
    return tuple(x / length for x in a)


class Model:
    """Parts added in place; each vertex (position, normal, uv)."""

    def __init__(self, name):
        self.name = name
        self.verts = []
        self.tris = []

    def vertex(self, p, n, uv):
        self.verts.append((p, n, uv))
        return len(self.verts) - 1

    def tri(self, a, b, c):
        pa, pb, pc = (self.verts[k][0] for k in (a, b, c))
        face = cross3(sub3(pb, pa), sub3(pc, pa))
        if sum(f * f for f in face) < 1e-16:
            return
        n = [self.verts[a][1][k] + self.verts[b][1][k] + self.verts[c][1][k] for k in range(3)]
        if sum(face[k] * n[k] for k in range(3)) < 0:
            b, c = c, b
        self.tris.append((a, b, c))

    def box(self, centre, size, colour, rot=None):
        """A box with flat faces; rot is (pitch, yaw, roll) in degrees about its centre."""
        m = euler(*rot) if rot else None
        hx, hy, hz = (s / 2 for s in size)
        uv = swatch_uv(colour)
        for axis in range(3):
            for sign in (-1, 1):
                n = [0.0, 0.0, 0.0]
                n[axis] = float(sign)
                u_axis, v_axis = [a for a in range(3) if a != axis]
                corners = []
                for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    p = [0.0, 0.0, 0.0]
                    p[axis] = sign * (hx, hy, hz)[axis]
                    p[u_axis] = du * (hx, hy, hz)[u_axis]
                    p[v_axis] = dv * (hx, hy, hz)[v_axis]
                    if m:
                        p = apply(m, p)
                    corners.append(self.vertex(tuple(p[k] + centre[k] for k in range(3)),
                                               apply(m, n) if m else tuple(n), uv))
                self.tri(corners[0], corners[1], corners[2])
                self.tri(corners[0], corners[2], corners[3])

    def lathe(self, profile, colours, base=(0, 0, 0), rot=None, segments=20, smooth=True):
        """Turns (radius, height) points about the part's own Y axis; colours[i]
        paints the band from profile point i to i + 1. A point with radius 0 closes the end."""
        m = euler(*rot) if rot else None

        def place(p):
            q = apply(m, p) if m else p
            return tuple(q[k] + base[k] for k in range(3))

        for i in range(len(profile) - 1):
            (r0, y0), (r1, y1) = profile[i], profile[i + 1]
            dr, dy = r1 - r0, y1 - y0
            length = math.hypot(dr, dy) or 1.0
            nr, ny = dy / length, -dr / length
            uv = swatch_uv(colours[min(i, len(colours) - 1)])
            ring = []
            for j in range(segments + 1):
                phi = 2 * math.pi * j / segments
                c, s = math.cos(phi), math.sin(phi)
                n = (nr * c, ny, nr * s)
                n = apply(m, n) if m else n
                ring.append((self.vertex(place((r0 * c, y0, r0 * s)), n, uv),
                             self.vertex(place((r1 * c, y1, r1 * s)), n, uv)))
            for j in range(segments):
                a0, a1 = ring[j]
                b0, b1 = ring[j + 1]
                self.tri(a0, b0, b1)
                self.tri(a0, b1, a1)

    def rod(self, p0, p1, radius, colour, segments=14, caps=True, radius1=None):
        """A cylinder (or cone frustum) from p0 to p1."""
        axis = sub3(p1, p0)
        length = math.sqrt(sum(a * a for a in axis))
        d = norm3(axis)
        pitch = math.degrees(math.acos(max(-1.0, min(1.0, d[1]))))
        yaw = math.degrees(math.atan2(d[0], d[2]))
        r1 = radius if radius1 is None else radius1
        prof = ([(0.0, 0.0)] if caps else []) + [(radius, 0.0), (r1, length)] + ([(0.0, length)] if caps else [])
        self.lathe(prof, [colour], base=p0, rot=(pitch, yaw, 0.0), segments=segments)

    def ellipsoid(self, centre, radii, colour, rings=10, segments=16, colours=None):
        uv = swatch_uv(colour)
        grid = []
        for i in range(rings + 1):
            th = math.pi * i / rings
            row = []
            for j in range(segments + 1):
                ph = 2 * math.pi * j / segments
                n = (math.sin(th) * math.cos(ph), math.cos(th), math.sin(th) * math.sin(ph))
                p = tuple(centre[k] + radii[k] * n[k] for k in range(3))
                nn = norm3((n[0] / radii[0], n[1] / radii[1], n[2] / radii[2]))
                band = swatch_uv(colours[j % len(colours)]) if colours else uv
                row.append((p, nn, band))
            grid.append(row)
        for i in range(rings):
            for j in range(segments):
                uvq = grid[i][j][2]
                ids = [self.vertex(grid[a][b][0], grid[a][b][1], uvq)
                       for a, b in ((i, j), (i, j + 1), (i + 1, j + 1), (i + 1, j))]
                self.tri(ids[0], ids[1], ids[2])
                self.tri(ids[0], ids[2], ids[3])

    def slab(self, outline, z0, z1, colour):
        """A convex outline (x, y) extruded from z = z0 to z1."""
        uv = swatch_uv(colour)
        cx = sum(p[0] for p in outline) / len(outline)
        cy = sum(p[1] for p in outline) / len(outline)
        for z, nz in ((z0, -1.0), (z1, 1.0)):
            centre = self.vertex((cx, cy, z), (0, 0, nz), uv)
            ids = [self.vertex((x, y, z), (0, 0, nz), uv) for x, y in outline]
            for k in range(len(ids)):
                self.tri(centre, ids[k], ids[(k + 1) % len(ids)])
        for k in range(len(outline)):
            (xa, ya), (xb, yb) = outline[k], outline[(k + 1) % len(outline)]
            n = norm3((yb - ya, -(xb - xa), 0.0))
            if (xa - cx) * n[0] + (ya - cy) * n[1] < 0:
                n = (-n[0], -n[1], 0.0)
            q = [self.vertex(p, n, uv) for p in ((xa, ya, z0), (xb, yb, z0), (xb, yb, z1), (xa, ya, z1))]
            self.tri(q[0], q[1], q[2])
            self.tri(q[0], q[2], q[3])

    def annulus(self, inner, outer, z0, z1, colour, segments=48):
        """A flat ring facing -Z (front at z0), with its inner and outer walls."""
        prof = [(inner, 0.0), (outer, 0.0), (outer, z1 - z0), (inner, z1 - z0), (inner, 0.0)]
        if inner <= 0.0:
            prof = [(0.0, 0.0), (outer, 0.0), (outer, z1 - z0), (0.0, z1 - z0)]
        self.lathe(prof, [colour], base=(0, 0, z0), rot=(90, 0, 0), segments=segments)

    def text(self):
        lines = ["longshot-mesh 1", "name " + self.name, "vertices %d" % len(self.verts)]
        for p, n, uv in self.verts:
            lines.append(" ".join("%.5g" % (v + 0.0) for v in (p + tuple(n) + tuple(uv))))
        lines.append("triangles %d" % len(self.tris))
        lines += ["%d %d %d" % t for t in self.tris]
        return "\n".join(lines) + "\n"


# A gun's look: main metal, furniture (stock, grip, forend), its rank stripes
# (colour, count), how much longer than the base gun its barrel is, and the scope's
# size (None: open sights). The base guns use BASE_LOOK.
BASE_LOOK = {"metal": "steel_dark", "furniture": "wood", "furniture_dark": "wood_dark",
             "rank": None, "stripes": 0, "barrel": 0.0, "scope": 1.0}

# Per gun number, the same metal and furniture as the gun pictures.
GUN_METAL_FURNITURE = [("steel_dark", "wood"), ("steel_dark", "olive"), ("steel", "tan"), ("blue_steel", "navy"),
                       ("steel_dark", "black"), ("plum_steel", "red_dark"), ("bronze", "gold")]
RANK_SWATCHES = ["rank_b", "rank_a", "rank_s", "rank_s"]  # by tier: B, A, S, SS (two stripes)
GUN_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Csv", "gun.csv")
GUN_KINDS = {0: "Sniper", 1: "Shotgun"}


def gun_rows():
    """The gun table's rows as dicts, in file order."""
    with open(GUN_TABLE, newline="") as f:
        return list(csv.DictReader(f))


def gun_look(row):
    num, tier = int(row["num"]), int(row["tier"])
    metal, furniture = GUN_METAL_FURNITURE[num % len(GUN_METAL_FURNITURE)]
    dark = {"wood": "wood_dark", "gold": "bronze"}.get(furniture, "ink")
    tier = max(0, min(tier, len(RANK_SWATCHES) - 1))
    # Faster guns have longer barrels; a stronger zoom gets a bigger scope.
    base_speed = 300.0 if int(row["type"]) == 0 else 120.0
    barrel = max(0.0, (float(row["speed"]) - base_speed) / 2000.0)
    scope = 0.8 + float(row["zoom"]) if row["scope"].strip() == "1" else None
    return {"metal": metal, "furniture": furniture, "furniture_dark": dark, "rank": RANK_SWATCHES[tier],
            "stripes": 2 if tier >= 3 else 1, "barrel": barrel, "scope": scope}


def rank_stripes(m, look, z, width, height, y):
    """Bands round the stock in the rank colour, the rearmost at `z`."""
    if not look["rank"]:
        return
    for k in range(look["stripes"]):
        m.box((0, y, z + 0.035 * k), (width + 0.004, height + 0.004, 0.018), look["rank"])


def gun_sniper(m, look=BASE_LOOK):
    wood, dark, metal = look["furniture"], look["furniture_dark"], look["metal"]
    m.box((0, -0.02, -0.31), (0.05, 0.12, 0.32), wood)
    rank_stripes(m, look, -0.4, 0.05, 0.12, -0.02)
    m.box((0, -0.035, -0.485), (0.056, 0.15, 0.03), "ink")
    m.box((0, 0.055, -0.28), (0.044, 0.04, 0.2), dark)
    m.box((0, 0.03, 0.04), (0.06, 0.08, 0.36), metal)
    m.box((0, -0.075, -0.02), (0.04, 0.12, 0.05), dark, rot=(-15, 0, 0))
    m.box((0, -0.045, 0.055), (0.012, 0.012, 0.09), "steel")
    m.box((0, -0.06, 0.13), (0.036, 0.1, 0.07), metal, rot=(8, 0, 0))
    m.box((0, 0.015, 0.30), (0.056, 0.06, 0.18), wood)
    muzzle = muzzle_z("Sniper", look)
    m.rod((0, 0.04, 0.2), (0, 0.04, muzzle), 0.014, "steel")
    m.rod((0, 0.04, muzzle - 0.02), (0, 0.04, muzzle + 0.05), 0.022, "ink")
    s = look["scope"]
    if s is None:
        m.box((0, 0.085, 0.04), (0.012, 0.03, 0.012), "steel")
        m.ellipsoid((0, 0.064, muzzle), (0.005, 0.005, 0.005), "gold", rings=4, segments=8)
    else:
        # Scope: tube, eyepiece and objective bells, lenses; `s` scales its length and bells.
        y = 0.125 + 0.015 * (s - 1.0)
        front, back = 0.18 + 0.1 * (s - 1.0), -0.08 - 0.04 * (s - 1.0)
        m.rod((0, y, back), (0, y, front), 0.022, "ink", caps=False)
        m.rod((0, y, front), (0, y, front + 0.08 * s), 0.022, "ink", radius1=0.036 * s)
        m.rod((0, y, back - 0.06), (0, y, back), 0.03, "ink", radius1=0.022)
        m.rod((0, y, front + 0.08 * s + 0.002), (0, y, front + 0.08 * s + 0.006), 0.033 * s, "sky")
        m.rod((0, y, back - 0.064), (0, y, back - 0.06), 0.026, "sky")
        m.rod((0, y + 0.023, 0.04), (0, y + 0.035, 0.04), 0.012, "steel")
        for z in (-0.02, 0.13):
            m.box((0, 0.06 + (y - 0.05) / 2, z), (0.03, y - 0.075, 0.025), "steel")
    m.rod((0.03, 0.055, -0.04), (0.075, 0.035, -0.04), 0.007, "steel_light")
    m.ellipsoid((0.08, 0.033, -0.04), (0.014, 0.014, 0.014), "steel_light", rings=6, segments=10)


SHOTGUN_LOOK = dict(BASE_LOOK, scope=None)


def gun_shotgun(m, look=SHOTGUN_LOOK):
    wood, dark, metal = look["furniture"], look["furniture_dark"], look["metal"]
    m.box((0, -0.035, -0.30), (0.05, 0.13, 0.3), wood)
    rank_stripes(m, look, -0.39, 0.05, 0.13, -0.035)
    m.box((0, -0.05, -0.46), (0.056, 0.16, 0.03), "ink")
    m.box((0, -0.07, -0.1), (0.042, 0.1, 0.06), wood, rot=(-20, 0, 0))
    m.box((0, 0.02, 0.03), (0.062, 0.09, 0.24), metal)
    m.box((0.032, 0.03, 0.04), (0.004, 0.04, 0.08), "steel_light")
    m.box((0, -0.04, 0.03), (0.012, 0.012, 0.08), "steel")
    muzzle = muzzle_z("Shotgun", look)
    m.rod((0, 0.048, 0.14), (0, 0.048, muzzle), 0.018, "steel")
    m.rod((0, 0.004, 0.14), (0, 0.004, muzzle - 0.1), 0.015, metal)
    m.rod((0, 0.004, 0.26), (0, 0.004, 0.46), 0.03, wood)
    for z in range(5):
        zz = 0.29 + 0.035 * z
        m.rod((0, 0.004, zz), (0, 0.004, zz + 0.008), 0.0315, dark, caps=False)
    if look["scope"] is not None:
        # A short red-dot sight on the receiver, sized like a rifle scope's bell.
        s = look["scope"]
        m.rod((0, 0.095, -0.02), (0, 0.095, 0.08), 0.02 * s, "ink")
        m.rod((0, 0.095, 0.081), (0, 0.095, 0.084), 0.016 * s, "red")
    m.ellipsoid((0, 0.071, muzzle - 0.015), (0.005, 0.005, 0.005), "gold", rings=4, segments=8)


def arm(m, hand, elbow, shoulder, fist_radii, fist_rot=None):
    """A sleeve from the shoulder to the wrist and a hand at `hand`."""
    m.rod(shoulder, elbow, 0.05, "olive", segments=12)
    m.ellipsoid(elbow, (0.05, 0.05, 0.05), "olive", rings=6, segments=12)
    wrist = tuple(hand[k] + (elbow[k] - hand[k]) * 0.25 for k in range(3))
    m.rod(elbow, wrist, 0.045, "olive", segments=12, radius1=0.038)
    m.rod(wrist, hand, 0.03, "skin", segments=10)
    m.ellipsoid(hand, fist_radii, "skin", rings=8, segments=12)


def gun_sniper_fp(m, look=BASE_LOOK):
    gun_sniper(m, look)
    arm(m, (0.01, -0.07, -0.01), (0.16, -0.2, -0.3), (0.2, -0.28, -0.6), (0.036, 0.05, 0.05))
    arm(m, (-0.005, -0.02, 0.31), (-0.18, -0.18, 0.02), (-0.24, -0.3, -0.4), (0.04, 0.035, 0.06))


def gun_shotgun_fp(m, look=SHOTGUN_LOOK):
    gun_shotgun(m, look)
    arm(m, (0.01, -0.07, -0.1), (0.16, -0.2, -0.38), (0.2, -0.28, -0.66), (0.036, 0.05, 0.05))
    arm(m, (-0.005, -0.012, 0.36), (-0.18, -0.18, 0.06), (-0.24, -0.3, -0.36), (0.042, 0.04, 0.06))


def muzzle_z(kind, look):
    """Where the barrel of a gun of `kind` ("Sniper", "Shotgun") with `look` ends, along +Z."""
    return (0.8 if kind == "Sniper" else 0.74) + look["barrel"]


def gun_row_models():
    """Per gun-table row: Guns/Gun_<Kind>_<NN> (display) and its _FP copy."""
    out = {}
    for row in gun_rows():
        kind = GUN_KINDS.get(int(row["type"]))
        if kind is None:
            continue
        look = gun_look(row)
        display, fp = (gun_sniper, gun_sniper_fp) if kind == "Sniper" else (gun_shotgun, gun_shotgun_fp)
        name = "Guns/Gun_%s_%02d" % (kind, int(row["num"]))
        out[name] = (lambda d, lk: lambda m: d(m, lk))(display, look)
        out[name + "_FP"] = (lambda d, lk: lambda m: d(m, lk))(fp, look)
    return out


# A ring target one metre across, its face at z = 0 looking towards -Z, centre
# 1.2 m above the ground. Radii of the scoring rings, bull first.
RING_RADII = [0.1, 0.2, 0.3, 0.4, 0.5]
RING_COLOURS = ["gold", "target_red", "target_white", "target_red", "target_white"]
RING_CENTRE_Y = 1.2


def ring_part(i):
    def make(m):
        inner = RING_RADII[i - 1] if i else 0.0
        m.annulus(inner, RING_RADII[i], -0.001 * i, 0.04, RING_COLOURS[i])
        for v in range(len(m.verts)):
            p, n, uv = m.verts[v]
            m.verts[v] = ((p[0], p[1] + RING_CENTRE_Y, p[2]), n, uv)
    return make


def ring_stand(m):
    m.annulus(0.0, 0.53, 0.04, 0.07, "ink")
    m.verts = [((p[0], p[1] + RING_CENTRE_Y, p[2]), n, uv) for p, n, uv in m.verts]
    for side in (-1, 1):
        m.box((side * 0.28, 0.5, 0.16), (0.05, 1.1, 0.05), "wood", rot=(-8, 0, side * 10))
    m.box((0, 0.78, 0.09), (0.05, 1.56, 0.05), "wood_dark")
    m.box((0, 0.02, 0.2), (0.8, 0.04, 0.14), "wood_dark")


HUMAN_BODY = [(-0.2, 0.85), (0.2, 0.85), (0.26, 1.22), (0.23, 1.4), (0.12, 1.47), (-0.12, 1.47),
              (-0.23, 1.4), (-0.26, 1.22)]


def human_body(m):
    m.slab(HUMAN_BODY, 0.0, 0.03, "target_blue")
    m.slab([(x * 0.45, 1.0 + (y - 0.85) * 0.45) for x, y in HUMAN_BODY], -0.004, 0.0, "target_white")
    m.box((0, 1.5, 0.015), (0.08, 0.08, 0.03), "target_blue")


def human_head(m):
    circle = [(0.11 * math.cos(a * math.pi / 12), 1.64 + 0.125 * math.sin(a * math.pi / 12)) for a in range(24)]
    m.slab(circle, 0.0, 0.03, "target_blue")
    m.slab([(x * 0.4, 1.64 + (y - 1.64) * 0.4) for x, y in circle], -0.004, 0.0, "target_red")


def human_stand(m):
    m.box((0, 0.43, 0.05), (0.06, 0.86, 0.04), "wood_dark")
    m.box((0, 0.03, 0.05), (0.5, 0.06, 0.36), "steel_dark")


def bottle(m):
    prof = [(0.0, 0.0), (0.075, 0.0), (0.08, 0.012), (0.08, 0.13), (0.08, 0.19), (0.08, 0.22), (0.06, 0.27),
            (0.026, 0.31), (0.024, 0.37), (0.027, 0.375), (0.027, 0.385), (0.0, 0.385)]
    m.lathe(prof, ["bottle", "bottle", "bottle", "target_white", "bottle", "bottle", "bottle", "bottle", "gold",
                   "gold", "gold"], segments=18)


def bottle_chunk(seed, colour="bottle", radius=0.08):
    """A curved shard of bottle (or jar) glass for the broken copy."""
    def make(m):
        rng = random.Random(seed)
        a0 = rng.uniform(0, 2 * math.pi)
        span = rng.uniform(0.7, 1.2)
        h0, h1 = rng.uniform(0.0, 0.08), rng.uniform(0.12, 0.2)
        uv = swatch_uv(colour)
        grid = []
        for i in range(4):
            row = []
            for j in range(4):
                a = a0 + span * j / 3
                h = h0 + (h1 - h0) * i / 3 + rng.uniform(-0.01, 0.01)
                row.append((a, h))
            grid.append(row)
        for r, side in ((radius, 1.0), (radius * 0.9, -1.0)):
            ids = [[m.vertex((r * math.cos(a) - radius * math.cos(a0), h, r * math.sin(a) - radius * math.sin(a0)),
                             (side * math.cos(a), 0.0, side * math.sin(a)), uv) for a, h in row] for row in grid]
            for i in range(3):
                for j in range(3):
                    m.tri(ids[i][j], ids[i][j + 1], ids[i + 1][j + 1])
                    m.tri(ids[i][j], ids[i + 1][j + 1], ids[i + 1][j])
    return make


def crate(m, size=0.6):
    h = size / 2
    m.box((0, h, 0), (size * 0.96, size * 0.96, size * 0.96), "wood")
    t = size * 0.09
    for x in (-1, 1):
        for z in (-1, 1):
            m.box((x * (h - t / 2), h, z * (h - t / 2)), (t, size, t), "wood_dark")
    for y in (t / 2, size - t / 2):
        for x in (-1, 1):
            m.box((x * (h - t / 2), y, 0), (t, t, size), "wood_dark")
        for z in (-1, 1):
            m.box((0, y, z * (h - t / 2)), (size, t, t), "wood_dark")
    m.box((0, h, -h), (size * 0.1, size * 1.2, t * 0.6), "wood_dark", rot=(0, 0, 45))


def bottle_crate(m):
    m.box((0, 0.1, 0), (0.5, 0.2, 0.36), "wood")
    for x in (-1, 1):
        m.box((x * 0.24, 0.1, 0), (0.03, 0.22, 0.37), "wood_dark")
    for i in range(6):
        x, z = -0.16 + 0.16 * (i % 3), -0.08 + 0.16 * (i // 3)
        m.lathe([(0.0, 0.2), (0.05, 0.2), (0.05, 0.28), (0.02, 0.34), (0.018, 0.4), (0.0, 0.4)],
                ["bottle", "bottle", "bottle", "gold", "gold"], base=(x, 0.0, z), segments=12)


def jar(m):
    m.lathe([(0.0, 0.0), (0.09, 0.0), (0.12, 0.05), (0.125, 0.16), (0.1, 0.22), (0.08, 0.24), (0.085, 0.25),
             (0.085, 0.28), (0.0, 0.28)], ["glass", "glass", "glass", "glass", "glass", "red", "red", "red"],
            segments=20)


def barrel(m):
    prof = [(0.0, 0.0), (0.26, 0.0)]
    colours = ["wood_dark"]
    for i in range(13):
        y = 0.9 * i / 12
        prof.append((0.26 + 0.04 * math.sin(math.pi * y / 0.9), y))
        colours.append("steel_dark" if i in (0, 1, 3, 8, 10, 11) else "wood")
    prof.append((0.0, 0.9))
    colours[-1] = "wood_dark"
    m.lathe(prof, colours[:len(prof) - 2] + ["wood_dark"], segments=22)


def glass_pane(m):
    m.box((0, 0.45, 0), (0.7, 0.7, 0.015), "sky")
    for x in (-1, 1):
        m.box((x * 0.37, 0.45, 0), (0.05, 0.8, 0.05), "wood")
    for y in (0.075, 0.825):
        m.box((0, y, 0), (0.8, 0.05, 0.05), "wood")
    m.box((0, 0.02, 0), (0.5, 0.04, 0.25), "wood_dark")


def melon(m):
    m.ellipsoid((0, 0.13, 0), (0.16, 0.13, 0.13), "bottle", rings=10, segments=20,
                colours=["melon_dark", "melon_dark", "grass"])


def wall(m):
    m.box((0, 0.6, 0), (3.0, 1.2, 0.3), "brick")
    m.box((0, 1.24, 0), (3.1, 0.08, 0.36), "stone")
    for row in range(5):
        m.box((0, 0.12 + 0.24 * row, -0.152), (3.0, 0.015, 0.005), "stone")


def ground(m):
    m.box((0, -0.05, 20), (60, 0.1, 80), "grass")
    rng = random.Random(5)
    for _ in range(24):
        x, z = rng.uniform(-25, 25), rng.uniform(-10, 55)
        m.box((x, 0.0, z), (rng.uniform(1.5, 5), 0.02, rng.uniform(1.5, 5)), "grass_dark",
              rot=(0, rng.uniform(0, 90), 0))
    m.box((0, 0.005, 20), (2.4, 0.02, 80), "sand")


def table(m):
    m.box((0, 0.74, 0), (1.4, 0.06, 0.7), "wood")
    for x in (-1, 1):
        for z in (-1, 1):
            m.box((x * 0.62, 0.36, z * 0.28), (0.07, 0.72, 0.07), "wood_dark")


def fence(m):
    for x in (-1.2, 0.0, 1.2):
        m.box((x, 0.5, 0), (0.1, 1.0, 0.1), "wood_dark")
    for y in (0.35, 0.75):
        m.box((0, y, -0.06), (2.6, 0.12, 0.03), "wood")


# ---- pieces of broken targets, and scenery for the maps ----------------------

def plank(length, width, colour="wood"):
    """A board of a broken crate, centred on its node."""
    def make(m):
        m.box((0, 0, 0), (length, 0.03, width), colour)
        m.box((length * 0.3, 0.016, 0), (0.04, 0.004, width * 0.9), "wood_dark")
    return make


def melon_chunk(seed):
    def make(m):
        rng = random.Random(seed)
        r = rng.uniform(0.05, 0.08)
        m.ellipsoid((0, 0, 0), (r, r * 0.7, r * 0.8), "melon_dark", rings=6, segments=10,
                    colours=["melon_dark", "grass"])
        m.box((0, r * 0.55, 0), (r * 1.5, 0.02, r * 1.3), "target_red")
    return make


def drum(m):
    prof = [(0.0, 0.0), (0.28, 0.0)]
    colours = ["steel_dark"]
    for i, y in enumerate((0.0, 0.04, 0.3, 0.33, 0.6, 0.63, 0.88, 0.92)):
        prof.append((0.28 if i % 2 == 0 else 0.29, y))
        colours.append("red" if i % 2 == 0 else "steel_light")
    prof += [(0.27, 0.92), (0.0, 0.92)]
    colours += ["steel_dark", "steel_dark"]
    m.lathe(prof, colours, segments=22)
    m.box((0, 0.47, -0.285), (0.22, 0.16, 0.01), "gold")


def drum_piece(m):
    m.box((0, 0, 0), (0.3, 0.3, 0.02), "red")
    m.box((0, 0.12, -0.012), (0.3, 0.04, 0.004), "steel_light")


def steel_plate(m):
    m.box((0, 1.15, 0), (0.9, 0.9, 0.04), "steel")
    m.box((0, 1.15, -0.022), (0.78, 0.78, 0.004), "steel_light")
    m.box((0, 0.35, 0.06), (0.08, 0.7, 0.08), "steel_dark")
    m.box((0, 0.03, 0.06), (0.6, 0.06, 0.4), "steel_dark")


def bullet(m):
    """The rifle bullet in flight, nose along +Z: a brass case with a rim and a
    copper ogive head, 0.16 long."""
    r = 0.018
    prof = [(0.0, 0.0), (r * 0.9, 0.0), (r * 0.9, 0.006), (r, 0.008), (r, 0.085), (r * 0.96, 0.09),
            (r * 0.96, 0.1), (r * 0.86, 0.125), (r * 0.6, 0.145), (r * 0.25, 0.157), (0.0, 0.16)]
    m.lathe(prof, ["gold", "gold", "gold", "gold", "gold", "brick", "brick", "brick", "brick", "brick"],
            rot=(90.0, 0.0, 0.0), segments=16)


def sky_dome(m):
    """An inward dome of radius 1 from 25 degrees below the horizon to the
    zenith; v runs from 0 at the horizon to 1 overhead, u once around."""
    rings, segments = 12, 32
    grid = []
    for i in range(rings + 1):
        el = math.radians(-25 + 115 * i / rings)
        v = max(0.0, min(1.0, math.degrees(el) / 90.0)) * 0.98 + 0.01
        row = []
        for j in range(segments + 1):
            az = 2 * math.pi * j / segments
            p = (math.cos(el) * math.sin(az), math.sin(el), math.cos(el) * math.cos(az))
            row.append(m.vertex(p, (-p[0], -p[1], -p[2]), (j / segments, v)))
        grid.append(row)
    for i in range(rings):
        for j in range(segments):
            a, b, c, d = grid[i][j], grid[i][j + 1], grid[i + 1][j + 1], grid[i + 1][j]
            m.tri(a, b, c)
            m.tri(a, c, d)


def pine(m):
    m.rod((0, 0, 0), (0, 1.2, 0), 0.12, "wood_dark", segments=8)
    for k, (y, r) in enumerate(((0.8, 1.1), (1.7, 0.85), (2.5, 0.6))):
        m.lathe([(0.0, y), (r, y), (0.0, y + 1.3)], ["grass_dark" if k % 2 == 0 else "olive"], segments=10)


def rock(m):
    m.ellipsoid((0, 0.35, 0), (0.9, 0.5, 0.7), "stone", rings=5, segments=8)
    m.ellipsoid((0.6, 0.2, 0.2), (0.45, 0.3, 0.4), "steel_light", rings=4, segments=7)


def cactus(m):
    m.rod((0, 0, 0), (0, 2.2, 0), 0.2, "grass_dark", segments=10)
    m.ellipsoid((0, 2.2, 0), (0.2, 0.2, 0.2), "grass_dark", rings=4, segments=10)
    for side, y in ((-1, 1.0), (1, 1.4)):
        m.rod((0, y, 0), (side * 0.55, y, 0), 0.13, "grass_dark", segments=8)
        m.rod((side * 0.55, y, 0), (side * 0.55, y + 0.7, 0), 0.13, "grass_dark", segments=8)


def tent(m):
    m.slab([(-1.6, 0.0), (1.6, 0.0), (0.0, 1.9)], -1.5, 1.5, "sand")
    m.slab([(-0.5, 0.0), (0.5, 0.0), (0.0, 1.0)], -1.52, -1.49, "wood_dark")
    m.rod((0, 1.9, -1.6), (0, 2.5, -1.6), 0.03, "wood_dark", segments=6)
    m.box((0.15, 2.4, -1.6), (0.3, 0.18, 0.01), "red")


def container(m):
    m.box((0, 1.3, 0), (6.0, 2.6, 2.4), "white")
    for k in range(13):
        m.box((-2.8 + k * 0.466, 1.3, -1.22), (0.12, 2.4, 0.04), "white")


def bollard(m):
    m.lathe([(0.0, 0.0), (0.2, 0.0), (0.2, 0.5), (0.26, 0.55), (0.26, 0.62), (0.0, 0.62)],
            ["steel_dark", "steel_dark", "ink", "ink", "ink"], segments=12)


GAME_MODELS = {
    "Guns/Gun_Sniper": gun_sniper, "Guns/Gun_Shotgun": gun_shotgun,
    "Guns/Gun_Sniper_FP": gun_sniper_fp, "Guns/Gun_Shotgun_FP": gun_shotgun_fp,
    "Targets/Target_Ring_Stand": ring_stand,
    "Targets/Target_Human_Body": human_body, "Targets/Target_Human_Head": human_head,
    "Targets/Target_Human_Stand": human_stand,
    "Targets/Target_Bottle": bottle, "Targets/Target_Bottle_Crate": bottle_crate, "Targets/Target_Jar": jar,
    "Targets/Target_Barrel": barrel, "Targets/Target_Glass": glass_pane, "Targets/Target_Melon": melon,
    "Props/Prop_Crate": crate, "Props/Prop_Wall": wall, "Props/Prop_Ground": ground,
    "Props/Prop_Table": table, "Props/Prop_Fence": fence,
}
for _i in range(len(RING_RADII)):
    GAME_MODELS["Targets/Target_Ring_%d" % _i] = ring_part(_i)
for _i in range(4):
    GAME_MODELS["Targets/Target_Bottle_Chunk_%d" % _i] = bottle_chunk(40 + _i)
for _i in range(3):
    GAME_MODELS["Targets/Target_Jar_Chunk_%d" % _i] = bottle_chunk(60 + _i, "glass", 0.12)
    GAME_MODELS["Targets/Target_Melon_Chunk_%d" % _i] = melon_chunk(70 + _i)
    GAME_MODELS["Targets/Target_Plank_%d" % _i] = plank(0.62 - 0.1 * _i, 0.14 + 0.03 * _i)
GAME_MODELS.update(gun_row_models())
GAME_MODELS.update({
    "Targets/Target_Drum": drum, "Targets/Target_Drum_Piece": drum_piece,
    "Targets/Target_Steel_Plate": steel_plate,
    "Props/Prop_Sky": sky_dome, "Props/Prop_Pine": pine, "Props/Prop_Rock": rock, "Props/Prop_Cactus": cactus,
    "Props/Prop_Tent": tent, "Props/Prop_Bullet": bullet, "Props/Prop_Container": container, "Props/Prop_Bollard": bollard,
})


def game_model_text(name):
    m = Model(name.rsplit("/", 1)[-1])
    GAME_MODELS[name](m)
    return m.text()


def main():
    here = os.path.dirname(os.path.abspath(__file__))

    def outputs():
        out = [(name + ".mesh", make().encode()) for name, make in sorted(MODELS.items())]
        return out + [(name + ".mesh", game_model_text(name).encode()) for name in sorted(GAME_MODELS)]

    return asset_outputs.run("make_models", __doc__.splitlines()[0],
                             os.path.join(here, "..", "assets", "Models"), outputs)


if __name__ == "__main__":
    sys.exit(main())
