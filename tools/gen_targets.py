#!/usr/bin/env python3
"""Writes the stage content: the target templates obj_000 ... (assets/Prefabs/Target),
the broken copies they swap to (Prefabs/Target/Broken), the maps map_0 ... with
their camera start "start_pos" and their spawn points below the one "obj_pos"
(assets/Prefabs/Map), and the maps' sky pictures (assets/Sprites/Models/M_Sky_*).
Standard library only; the output is the same on every run.

    python3 tools/gen_targets.py          # rewrite the files
    python3 tools/gen_targets.py --check  # fail when a committed file differs

Spawn points are numbered in one order on every map: rows from the nearest to
the farthest, each row from left to right. Stage lists and the stage editor
number them that way.
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import asset_outputs  # noqa: E402
from paint_sprites import png_bytes  # noqa: E402

PALETTE = "Sprites/Models/M_Palette"
TARGET_TAG, NONE_TAG, PICKUP_TAG = "Target", "None_Target", "Pickup"
BIG, SMALL, HEAD, BODY = 0, 1, 2, 3  # Target_Score._target
AXIS_Z = 2


def rgb(hexcode, alpha=1.0):
    h = hexcode.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)] + [alpha]


def node(name, pos=(0, 0, 0), rot=None, scale=None, components=(), children=(), tag=None, active=True):
    n = {"name": name, "position": [round(v, 4) for v in pos]}
    if rot is not None:
        n["rotation"] = [round(v, 3) for v in rot]
    if scale is not None:
        n["scale"] = [round(v, 4) for v in scale] if isinstance(scale, (list, tuple)) else [scale] * 3
    if tag:
        n["tag"] = tag
    if not active:
        n["active"] = False
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def model(mesh, colour=None, **extra):
    c = {"type": "MeshRenderer", "mesh": "Models/" + mesh, "texture": PALETTE}
    if colour is not None:
        c["color"] = colour
    c.update(extra)
    return c


def box_mesh(colour):
    """A plain primitive box tinted `colour` (sizes come from the node's scale)."""
    return {"type": "MeshRenderer", "mesh": "Primitive/Box", "color": colour}


def box_collider(size, center=(0, 0, 0), trigger=False):
    c = {"type": "BoxCollider", "size": list(size), "center": list(center)}
    if trigger:
        c["isTrigger"] = True
    return c


def disc_collider(radius, height, center):
    return {"type": "CylinderCollider", "radius": radius, "height": height, "direction": AXIS_Z, "center": list(center)}


def score_part(kind, points):
    return {"type": "Target_Score", "_target": kind, "m_score": points}


# ---- targets ---------------------------------------------------------------------

RING_RADII = [0.1, 0.2, 0.3, 0.4, 0.5]
RING_CENTRE_Y = 1.2


def rings(points, kind, scale=1.0, extra=()):
    """The scoring face: five rings, bull first; each ring's collider is a thin
    disc, the smaller the nearer the shooter, so a hit takes the innermost ring
    it lies in. The face is the parent a hit wobbles."""
    parts = []
    for i, r in enumerate(RING_RADII):
        parts.append(node("ring_%d" % i, tag=TARGET_TAG, components=[
            model("Targets/Target_Ring_%d" % i),
            disc_collider(r, 0.004, (0, RING_CENTRE_Y, 0.004 + 0.006 * i)),
            score_part(kind, points[i])]))
    # Half-size rings keep the same centre.
    y = RING_CENTRE_Y * (1 - scale)
    return node("rings", pos=(0, y, 0), scale=scale, components=list(extra), children=parts)


def ring_stand():
    return node("stand", tag=NONE_TAG, components=[
        model("Targets/Target_Ring_Stand"), disc_collider(0.53, 0.03, (0, RING_CENTRE_Y, 0.055))])


SPIN_CLIP = "Anims/Targets/Ring_Spin"


def spin_clip():
    """The small ring turning about its upright axis, once in 4 s: a clip, so a
    shot's freeze stops it with the movers."""
    return {"loop": True, "tracks": [{"path": "easel/rings", "property": "rotation",
                                      "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 4, "value": [0, 360, 0]}]}]}


def ring_target(name, points, kind=BIG, scale=1.0, root_components=(), face_components=()):
    if scale == 1.0:
        return node(name, components=list(root_components),
                    children=[ring_stand(), rings(points, kind, scale, face_components)])
    # A small ring stands on its small easel on a table, at about the height of a big one.
    stand = ring_stand()
    stand["scale"] = [scale] * 3
    face = rings(points, kind, scale, face_components)
    face["position"] = [0, 0, 0]
    return node(name, components=list(root_components),
                children=[table(), node("easel", pos=(0, 0.77, 0), children=[stand, face])])


def figure_target(name, head, body, root_components=()):
    return node(name, components=list(root_components), children=[
        node("stand", tag=NONE_TAG, components=[model("Targets/Target_Human_Stand"),
                                                box_collider((0.06, 0.86, 0.04), (0, 0.43, 0.05))]),
        node("figure", children=[
            node("body", tag=TARGET_TAG, components=[
                model("Targets/Target_Human_Body"), box_collider((0.52, 0.64, 0.03), (0, 1.16, 0.015)),
                score_part(BODY, body)]),
            node("head", tag=TARGET_TAG, components=[
                model("Targets/Target_Human_Head"), disc_collider(0.12, 0.03, (0, 1.64, 0.015)),
                score_part(HEAD, head)]),
        ]),
    ])


def mover(span, speed):
    return {"type": "PathMover", "waypoints": [[-span, 0, 0], [span, 0, 0]], "mode": "pingPong",
            "speed": speed, "baseSpeed": speed}


def shards_fx(colour):
    return node("fx", active=False, components=[{
        "type": "ParticleEmitter", "duration": 0.4, "looping": False, "playOnAwake": True,
        "startLifetime": [0.35, 0.7], "startSpeed": [1.5, 3.5], "startSize": [0.04, 0.1],
        "startColor": colour, "endColor": [1, 1, 1, 0], "gravity": 1.0, "rateOverTime": 0,
        "burstTimes": [0.0], "burstCounts": [16], "shapeAngle": 180, "maxParticles": 32}])


# Layer of loose pieces (chunks, broken copies' pieces): the game lets its bullet
# pass through them (Game_Play::DEBRIS_LAYER), so a shot through a bottle goes
# on through the bottle's own chunks.
DEBRIS_LAYER = 9


def chunk(name, mesh, pos, rot, size, mass=1.0):
    return dict(node(name, pos=pos, rot=rot, active=False, components=[
        model(mesh), box_collider(size), {"type": "Rigidbody", "mass": mass, "drag": 0.2, "angularDrag": 0.3}]),
        layer=DEBRIS_LAYER)


SHATTER_SCALE = 1.5


def shatterable(name, mesh, collider, chunks, points, fx_colour, sound=None, pos=(0, 0, 0), health=100, at=""):
    """A `destruction` object: its whole model and solid collider on the node,
    a slightly larger trigger tagged "Pickup" for the sniper bullet, and its
    chunks below it, hidden until it breaks."""
    radius, height = collider
    comps = [model(mesh),
             {"type": "CylinderCollider", "radius": radius, "height": height, "center": [0, height / 2, 0]},
             {"type": "CylinderCollider", "radius": radius * 1.25, "height": height * 1.1,
              "center": [0, height / 2, 0], "isTrigger": True}]
    if sound:
        comps.append({"type": "AudioSource", "clip": "Sounds/Game/" + sound, "playOnAwake": False})
    children = list(chunks) + [shards_fx(fx_colour)]
    # References are paths from the target's root; `at` is the path to the
    # shatterable's parent when that is not the root.
    here = at + name
    comps.append({"type": "destruction", "Chunks": [{"node": here + "/" + c["name"]} for c in chunks],
                  "HidingObjs": [], "FX": {"node": here + "/fx"}, "Health": health, "score": points})
    # Half again as large as life, so that it reads at the firing distance.
    return node(name, pos=pos, scale=SHATTER_SCALE, tag=PICKUP_TAG, components=comps, children=children)


def ring_of_chunks(meshes, height, radius, size):
    out = []
    for k, mesh in enumerate(meshes):
        a = 2 * math.pi * k / len(meshes)
        out.append(chunk("chunk_%d" % k, mesh, (radius * math.sin(a), height * (0.3 + 0.5 * (k % 2)), radius * math.cos(a)),
                         (0, math.degrees(a), 0), size))
    return out


BOTTLE_CHUNKS = ["Targets/Target_Bottle_Chunk_%d" % k for k in range(4)]
JAR_CHUNKS = ["Targets/Target_Jar_Chunk_%d" % k for k in range(3)]
MELON_CHUNKS = ["Targets/Target_Melon_Chunk_%d" % k for k in range(3)]
PLANKS = ["Targets/Target_Plank_%d" % k for k in range(3)]
GREEN_GLASS, CLEAR_GLASS, MELON_RED = rgb("#7DDC9A"), rgb("#E6F4FF"), rgb("#F25A4E")


def table():
    return node("table", components=[model("Props/Prop_Table"), box_collider((1.4, 0.06, 0.7), (0, 0.74, 0))])


def bottle(name="bottle", x=0.0, points=5, at=""):
    return shatterable(name, "Targets/Target_Bottle", (0.08, 0.385),
                       ring_of_chunks(BOTTLE_CHUNKS, 0.3, 0.03, (0.06, 0.08, 0.02)), points, GREEN_GLASS,
                       pos=(x, 0.77, 0), at=at)


def on_table(name, item):
    return node(name, children=[table(), item])


TARGETS = [
    # Scoring targets: points per ring, bull first (Big and Small parts), or head and body.
    ring_target("obj_000", [50, 40, 30, 20, 10]),
    ring_target("obj_001", [100, 80, 60, 40, 20], kind=SMALL, scale=0.5),
    figure_target("obj_002", head=100, body=50),
    ring_target("obj_003", [60, 50, 40, 30, 20], root_components=[mover(1.5, 1.2)]),
    figure_target("obj_004", head=120, body=60, root_components=[mover(2.0, 1.5)]),
    ring_target("obj_005", [100, 80, 60, 40, 20], kind=SMALL, scale=0.5,
                root_components=[{"type": "ClipPlayer", "clips": [SPIN_CLIP]}]),
    # Breakables: each adds its points to the shot when it breaks.
    on_table("obj_006", bottle()),
    on_table("obj_007", shatterable(
        "crate", "Targets/Target_Bottle_Crate", (0.26, 0.4),
        ring_of_chunks(BOTTLE_CHUNKS + PLANKS, 0.3, 0.12, (0.1, 0.04, 0.05)), 15, GREEN_GLASS, "WoodBreak",
        pos=(0, 0.77, 0))),
    on_table("obj_008", shatterable(
        "jar", "Targets/Target_Jar", (0.125, 0.28), ring_of_chunks(JAR_CHUNKS, 0.2, 0.05, (0.08, 0.08, 0.02)),
        10, CLEAR_GLASS, "GlassShatter", pos=(0, 0.77, 0))),
    node("obj_009", children=[shatterable(
        "barrel", "Targets/Target_Barrel", (0.3, 0.9),
        ring_of_chunks(PLANKS + PLANKS, 0.6, 0.2, (0.5, 0.03, 0.15)), 20, rgb("#B9773C"), "WoodBreak")]),
    on_table("obj_010", shatterable(
        "pane", "Targets/Target_Glass", (0.4, 0.85),
        ring_of_chunks(JAR_CHUNKS + JAR_CHUNKS, 0.45, 0.1, (0.08, 0.08, 0.02)), 10, CLEAR_GLASS, "GlassShatter",
        pos=(0, 0.77, 0))),
    on_table("obj_011", shatterable(
        "melon", "Targets/Target_Melon", (0.16, 0.26), ring_of_chunks(MELON_CHUNKS, 0.15, 0.05, (0.1, 0.08, 0.1)),
        10, MELON_RED, "MelonSplat", pos=(0, 0.77, 0))),
    # Swapped for a broken copy when a bullet touches them (no points).
    node("obj_012", tag=NONE_TAG, components=[
        model("Props/Prop_Crate"), box_collider((0.6, 0.6, 0.6), (0, 0.3, 0)),
        {"type": "Breakable", "obj_destory": "Prefabs/Target/Broken/Crate_Broken"}]),
    node("obj_013", tag=NONE_TAG, components=[
        model("Targets/Target_Drum"), {"type": "CylinderCollider", "radius": 0.28, "height": 0.92, "center": [0, 0.46, 0]},
        {"type": "Breakable", "obj_destory": "Prefabs/Target/Broken/Drum_Broken"}]),
    # A steel plate: the bullet leaves a hole and scores nothing.
    node("obj_014", tag=NONE_TAG, components=[
        model("Targets/Target_Steel_Plate"), box_collider((0.9, 0.9, 0.04), (0, 1.15, 0))]),
    # Three bottles on one table, 5 points each.
    node("obj_015", children=[table()] + [bottle("bottle_%d" % k, x) for k, x in enumerate((-0.45, 0.0, 0.45))]),
    # Three bottles on a turntable that never stops (Rotate), 5 points each; the
    # chunks fly out to the target's root, off the turntable.
    node("obj_016", children=[table(), node("turntable", pos=(0, 0.8, 0), components=[{"type": "Rotate"}], children=[
        node("disc", pos=(0, -0.015, 0), scale=(0.9, 0.015, 0.9),
             components=[{"type": "MeshRenderer", "mesh": "Primitive/Cylinder", "color": rgb("#5E6B7A")}])] + [
        dict(bottle("bottle_%d" % k, at="turntable/"), position=[round(0.3 * math.sin(2 * math.pi * k / 3), 4), 0.0,
                                                   round(0.3 * math.cos(2 * math.pi * k / 3), 4)])
        for k in range(3)])]),
]


def broken_copy(name, meshes, size, spread, height):
    """Pieces that fly apart when the copy appears (Hit_Move: each along its
    own -up, so each piece's up axis is turned against the way it flies)."""
    rng = random.Random(sum(map(ord, name)))
    pieces = []
    for k, mesh in enumerate(meshes):
        a = 2 * math.pi * (k + rng.uniform(-0.2, 0.2)) / len(meshes)
        out = (math.sin(a), 0.9, math.cos(a) * 0.5 - 0.4)
        # Up axis = -out: pitch and roll that turn +Y to -out.
        length = math.sqrt(sum(v * v for v in out))
        d = [-v / length for v in out]
        pitch = math.degrees(math.atan2(d[2], d[1]))
        roll = -math.degrees(math.asin(max(-1.0, min(1.0, d[0]))))
        pieces.append(dict(node("piece_%d" % k, pos=(spread * math.sin(a), height * rng.uniform(0.3, 0.9), spread * math.cos(a)),
                                rot=(pitch, 0, roll), components=[
                                    model(mesh), box_collider(size), {"type": "Rigidbody", "mass": 0.5, "drag": 0.1}]),
                           layer=DEBRIS_LAYER))
    return node(name, components=[{"type": "Hit_Move"}], children=pieces + [node("target")])


BROKEN = [
    broken_copy("Crate_Broken", PLANKS * 3, (0.5, 0.03, 0.17), 0.2, 0.6),
    broken_copy("Drum_Broken", ["Targets/Target_Drum_Piece"] * 6, (0.3, 0.3, 0.02), 0.2, 0.9),
]

# ---- maps -------------------------------------------------------------------------

GROUND_Y = -2.0  # the camera fires from the origin, a little above the targets


def spawn_points(rows):
    """rows: [(z, half_width, count)] nearest first; points left to right."""
    points = []
    for z, half, count in rows:
        for k in range(count):
            x = -half + k * (2 * half / (count - 1)) if count > 1 else 0.0
            points.append(node("pos_%d" % len(points), pos=(x, GROUND_Y, z)))
    return points


STANDARD_ROWS = [(7.0, 3.3, 4), (10.5, 3.9, 4), (14.0, 4.5, 4)]


def sky(name):
    return node("sky", scale=400, components=[{
        "type": "MeshRenderer", "mesh": "Models/Props/Prop_Sky", "texture": "Sprites/Models/M_Sky_" + name,
        "lit": False, "doubleSided": True}])


def sun(rot, colour, intensity, ambient):
    return node("sun", rot=rot, components=[{"type": "DirectionalLight", "color": colour, "intensity": intensity,
                                              "ambientColor": ambient}])


def block(name, pos, size, colour, rot=None):
    return node(name, pos=pos, rot=rot, scale=size, components=[box_mesh(colour)])


def prop(name, mesh, pos, rot=(0, 0, 0), scale=1.0, colour=None):
    return node(name, pos=pos, rot=rot, scale=scale, components=[model("Props/" + mesh, colour)])


def scatter(seed, count, make, xs, zs):
    rng = random.Random(seed)
    out = []
    for k in range(count):
        x = rng.uniform(*xs) * rng.choice((-1, 1))
        out.append(make(k, x, rng.uniform(*zs), rng))
    return out


def range_map():
    g = GROUND_Y
    return [sky("Range"), sun((50, -30, 0), rgb("#FFF4DE"), 1.05, rgb("#5A6478")),
            prop("ground", "Prop_Ground", (0, g, 0)),
            prop("berm", "Prop_Wall", (0, g, 24), scale=(6, 2.2, 1)),
            *[prop("fence_%d" % k, "Prop_Fence", (side * 8, g, 6 + 4 * (k // 2)), rot=(0, 90, 0))
              for k, side in enumerate((-1, 1, -1, 1, -1, 1, -1, 1))],
            *[block("lane_mark_%d" % k, (0, g + 0.012, 9 + 4 * k), (2.6, 0.02, 0.12), rgb("#FFFFFF")) for k in range(3)],
            *[prop("pine_%d" % k, "Prop_Pine", (x, g, z), scale=s) for k, (x, z, s) in
              enumerate(((-14, 28, 2.2), (-9, 32, 2.6), (12, 30, 2.4), (17, 26, 2.0), (3, 36, 2.8), (-20, 20, 2.3)))],
            ]


def rooftop_map():
    g = GROUND_Y
    concrete, parapet = rgb("#B9BEC6"), rgb("#DDE1E6")
    out = [sky("Rooftop"), sun((30, 35, 0), rgb("#FFD2A8"), 0.95, rgb("#6A6478")),
           block("roof", (0, g - 0.15, 14), (22, 0.3, 36), concrete),
           block("parapet_l", (-11, g + 0.4, 14), (0.5, 1.1, 36), parapet),
           block("parapet_r", (11, g + 0.4, 14), (0.5, 1.1, 36), parapet),
           block("parapet_b", (0, g + 0.4, 32), (22, 1.1, 0.5), parapet),
           block("water_tank", (-7, g + 1.6, 27), (2.4, 3.2, 2.4), rgb("#6B7384")),
           block("vent_box", (7.5, g + 0.6, 24), (2.0, 1.2, 1.6), rgb("#B3BAC7")),
           block("stair_hut", (6.5, g + 1.3, 29), (4, 2.6, 3), rgb("#8C7B6B"))]
    # The city around: towers below the horizon line, lit windows as bright bands.
    rng = random.Random(11)
    for k in range(14):
        x = rng.choice((-1, 1)) * rng.uniform(16, 60)
        z = rng.uniform(30, 110)
        h = rng.uniform(8, 38)
        w = rng.uniform(6, 12)
        tone = rng.choice(("#4A4E6A", "#5B5270", "#3E4A66", "#6A5A78"))
        out.append(block("tower_%d" % k, (x, g - 12 + h / 2, z), (w, h, w), rgb(tone)))
        for r in range(int(h // 6)):
            out.append(block("windows_%d_%d" % (k, r), (x, g - 12 + 3 + r * 6, z - w / 2 - 0.05), (w * 0.8, 0.8, 0.05),
                             rgb("#FFD98A")))
    return out


def harbour_map():
    g = GROUND_Y
    out = [sky("Harbour"), sun((40, 60, 0), rgb("#F0F6FF"), 0.95, rgb("#4E6A88")),
           block("water", (0, g - 1.2, 40), (240, 0.2, 200), rgb("#2F7FB8")),
           block("pier", (0, g - 0.15, 12), (14, 0.3, 28), rgb("#A86F3C")),
           *[block("board_%d" % k, (0, g + 0.005, k * 1.2), (14, 0.02, 0.06), rgb("#7A4A22")) for k in range(22)],
           *[prop("bollard_%d" % k, "Prop_Bollard", (side * 6.6, g, 4 + 8 * (k // 2)), scale=1.3)
             for k, side in enumerate((-1, 1, -1, 1, -1, 1))],
           prop("container_0", "Prop_Container", (-8, g - 1.0, 34), rot=(0, 10, 0), colour=rgb("#D8503F")),
           prop("container_1", "Prop_Container", (9, g - 1.0, 32), rot=(0, -12, 0), colour=rgb("#3F7FD8")),
           prop("container_2", "Prop_Container", (8, g + 1.6, 32.5), rot=(0, -8, 0), colour=rgb("#F2B23E")),
           block("far_shore", (0, g - 0.8, 150), (260, 6, 20), rgb("#6E8F6A")),
           block("lighthouse", (-40, g + 8, 120), (3, 20, 3), rgb("#F3F3EE")),
           block("lighthouse_top", (-40, g + 18.5, 120), (3.6, 1.5, 3.6), rgb("#E04A3A"))]
    return out


def desert_map():
    g = GROUND_Y
    out = [sky("Desert"), sun((58, -50, 0), rgb("#FFF3DC"), 0.9, rgb("#6A6058")),
           block("sand", (0, g - 0.1, 40), (200, 0.2, 160), rgb("#E2C690")),
           block("track", (0, g + 0.002, 12), (2.6, 0.01, 26), rgb("#CFAE78")),
           *[block("dune_%d" % k, (x, g - 3, z), (w, 6, w * 0.5), rgb("#D9B877"), rot=(0, r, 0))
             for k, (x, z, w, r) in enumerate(((-30, 60, 40, 15), (25, 70, 50, -10), (0, 95, 70, 0)))],
           prop("tent_0", "Prop_Tent", (-9, g, 22), rot=(0, 20, 0), scale=1.4),
           prop("tent_1", "Prop_Tent", (10, g, 25), rot=(0, -25, 0), scale=1.6),
           prop("crate_0", "Prop_Crate", (-6, g, 12), rot=(0, 15, 0), scale=2.0),
           prop("crate_1", "Prop_Crate", (-6.3, g + 1.2, 12.2), rot=(0, 40, 0), scale=1.6),
           *scatter(21, 6, lambda k, x, z, r: prop("cactus_%d" % k, "Prop_Cactus", (x, g, z), scale=r.uniform(1.0, 1.6)),
                    (9, 20), (8, 40)),
           *scatter(22, 5, lambda k, x, z, r: prop("rock_%d" % k, "Prop_Rock", (x, g, z), rot=(0, r.uniform(0, 360), 0),
                                                   scale=r.uniform(1.0, 2.2)), (8, 22), (10, 45))]
    return out


def forest_map():
    g = GROUND_Y
    out = [sky("Forest"), sun((35, 20, 0), rgb("#FFF6D8"), 0.95, rgb("#4C6450")),
           block("grass", (0, g - 0.1, 30), (160, 0.2, 140), rgb("#5E8F36")),
           block("clearing", (0, g + 0.001, 13), (16, 0.01, 16), rgb("#7FB24A")),
           block("log", (-5, g + 0.3, 20), (4, 0.6, 0.6), rgb("#7A4A22"), rot=(0, 20, 0)),
           *scatter(31, 26, lambda k, x, z, r: prop("pine_%d" % k, "Prop_Pine", (x, g, z), rot=(0, r.uniform(0, 360), 0),
                                                    scale=r.uniform(2.0, 3.4)), (9, 30), (6, 45)),
           *[prop("pine_back_%d" % k, "Prop_Pine", (-20 + 5 * k, g, 26 + 3 * (k % 3)), scale=3.0 + 0.3 * (k % 4))
             for k in range(9)],
           *scatter(32, 5, lambda k, x, z, r: prop("rock_%d" % k, "Prop_Rock", (x, g, z), rot=(0, r.uniform(0, 360), 0),
                                                   scale=r.uniform(0.8, 1.6)), (6, 14), (8, 24))]
    return out


MAPS = [
    # name, scenery, where the camera glide starts, spawn rows
    ("Range", range_map, (0, 4, -12), STANDARD_ROWS),
    ("Rooftop", rooftop_map, (-6, 6, -10), [(7.0, 3.0, 4), (11.0, 3.9, 4), (15.0, 4.8, 4)]),
    ("Harbour", harbour_map, (6, 3, -11), [(6.5, 3.0, 4), (10.5, 3.6, 4), (15.0, 4.2, 4)]),
    ("Desert", desert_map, (0, 7, -14), [(7.5, 3.6, 4), (11.5, 4.2, 4), (16.0, 4.8, 4)]),
    ("Forest", forest_map, (-4, 5, -12), [(7.0, 3.3, 4), (10.5, 3.9, 4), (14.0, 4.5, 4)]),
]
SPAWN_POINTS = 12


def map_template(index):
    name, scenery, start, rows = MAPS[index]
    points = spawn_points(rows)
    assert len(points) == SPAWN_POINTS
    # One solid floor under the whole place: chunks and pieces land on it, a
    # shot into the ground ends there.
    floor = node("floor", pos=(0, GROUND_Y, 20), components=[box_collider((160, 0.4, 160), (0, -0.2, 0))])
    return node("map_%d" % index, active=False, children=[
        node("scenery", children=scenery()),
        floor,
        node("start_pos", pos=start),
        node("obj_pos", children=points),
    ])


# Sky pictures: bottom (horizon) to top (zenith) colour keys.
SKIES = {
    "Range": ["#E8F6FF", "#BFE3FF", "#7CC8FF", "#4A9BE8"],
    "Rooftop": ["#FFC98A", "#F59A7A", "#B06C9A", "#3E3A78"],
    "Harbour": ["#F2F7FA", "#CFE6F2", "#9CCBE8", "#5E9FD6"],
    "Desert": ["#FFF1C9", "#F7DDA0", "#A9D3EE", "#5FA8E0"],
    "Forest": ["#EAF5DD", "#C6E6D0", "#8CC8D6", "#5A9EC4"],
}


def sky_png(keys, width=4, height=128):
    cols = [rgb(k) for k in keys]
    rows = []
    for y in range(height):
        t = 1.0 - y / (height - 1)  # the image's top row is the zenith
        f = t * (len(cols) - 1)
        i = min(int(f), len(cols) - 2)
        u = f - i
        c = [cols[i][k] + (cols[i + 1][k] - cols[i][k]) * u for k in range(3)]
        px = bytes([int(round(v * 255)) for v in c] + [255])
        rows.append(px * width)
    return png_bytes(width, height, rows)


# Review scenes: each map from the firing position with a few targets at their
# spawn points, placed the way stage play places them (scale 2).
GALLERY = [
    [(0, 5), (1, 6), (6, 1), (2, 9), (9, 2)],
    [(2, 5), (3, 10), (12, 1), (8, 2), (14, 6)],
    [(9, 1), (13, 2), (0, 5), (4, 10), (7, 6)],
    [(8, 1), (11, 2), (14, 4), (5, 6), (3, 9)],
    [(15, 1), (2, 6), (5, 9), (12, 2), (16, 4)],
]


def gallery_scene(index):
    points = spawn_points(MAPS[index][3])
    nodes = [node("Main Camera", tag="MainCamera", components=[{"type": "Camera", "fieldOfView": 80}]),
             {"template": "Prefabs/Map/map_%d" % index, "name": "map_%d" % index, "active": True}]
    for num, pos in GALLERY[index]:
        nodes.append({"template": "Prefabs/Target/obj_%03d" % num, "name": "obj_%03d" % num,
                      "position": points[pos]["position"], "scale": [2, 2, 2]})
    return {"nodes": nodes}


def text(head, tree):
    return ("// %s\n// Made by tools/gen_targets.py.\n%s\n" % (head, json.dumps(tree, indent=1))).encode()


def outputs():
    out = []
    for t in TARGETS:
        out.append(("Prefabs/Target/%s.json" % t["name"], text("Target model %s." % t["name"], t)))
    for b in BROKEN:
        out.append(("Prefabs/Target/Broken/%s.json" % b["name"], text("Broken copy %s." % b["name"], b)))
    for i, (name, _, _, _) in enumerate(MAPS):
        out.append(("Prefabs/Map/map_%d.json" % i,
                    text("Map %d (%s): scenery, light, sky, start_pos and twelve spawn points." % (i, name.lower()),
                         map_template(i))))
    for i in range(len(MAPS)):
        out.append(("Scenes/TargetsMap_%d.json" % i, (json.dumps(gallery_scene(i), indent=1) + "\n").encode()))
    out.append(("Anims/Targets/Ring_Spin.json", text("The small ring turning about its upright axis, once in 4 s.",
                                                     spin_clip())))
    for name, keys in sorted(SKIES.items()):
        out.append(("Sprites/Models/M_Sky_%s.png" % name, sky_png(keys)))
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    return asset_outputs.run("gen_targets", __doc__.splitlines()[0], os.path.join(here, "..", "assets"), outputs)


if __name__ == "__main__":
    sys.exit(main())
