#!/usr/bin/env python3
"""Writes the stage-play templates: the first-person guns' animation (a state
graph with the parameters "Aim" and "Reload" and the states "Idle", "Aim In",
"Aim Fire", "Reload", under assets/Anims/Player) and the game panel's
parts under assets/Prefabs/Main (Game_UI, Game_Top, Game_Left, Game_Right,
Game_Base, Game_Objs, Game_Pos). Standard library only.

    python3 tools/gen_play_content.py          # rewrite the files
    python3 tools/gen_play_content.py --check  # fail when a committed file differs
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_targets  # noqa: E402  (the maps and targets, and their spawn points)
import make_models  # noqa: E402  (where each gun's barrel ends)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
PALETTE = "Sprites/Models/M_Palette"
UI = 5

# Gun table rows per kind (the first-person and display models are indexed by gun number).
GUNS_PER_KIND = 7
GUN_SLOTS = 4


def mesh(name, model, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), **extra):
    node = {"name": name, "position": list(pos), "rotation": list(rot), "scale": list(scale),
            "components": [{"type": "MeshRenderer", "mesh": model, "texture": PALETTE}]}
    node.update(extra)
    return node


# ---- game panel ----------------------------------------------------------------------

def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot is not None:
        r["pivot"] = list(pivot)
    return r


def ui(name, rt, *components, children=None, active=True):
    node = {"name": name, "layer": UI, "components": [rt, *components]}
    if not active:
        node["active"] = False
    if children:
        node["children"] = children
    return node


def image(sprite, sliced=False, color=None, hit=False, filled=False):
    """`hit`: the image takes pointer hits (buttons); others let touches through
    to the play field. Sliced kit sprites are authored at 100 pixels per unit."""
    c = {"type": "Image", "sprite": sprite, "imageType": 3 if filled else 1 if sliced else 0}
    if sliced:
        c["pixelsPerUnitMultiplier"] = 0.01
    if filled:
        c["fillMethod"] = 0
        c["fillOrigin"] = 0
    if not hit:
        c["raycastTarget"] = False
    if color is not None:
        c["color"] = color
    return c


def text(value, size, align=4, color=(1, 1, 1, 1), rich=False):
    c = {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": list(color),
         "raycastTarget": False}
    if rich:
        c["richText"] = True
    return c


KIT = "Sprites/UI/Kit/"
ICONS = "Sprites/UI/Icons/"
WHITE = (1, 1, 1, 1)
CREAM = (1.0, 0.97, 0.91, 1)
SCOPE_BLACK = [0.03, 0.03, 0.05, 1]  # the scope picture's outer colour


def bar(name, fill, size, at, value=0.0, max_value=1.0, children=()):
    """A slider shown as a bar: frame, and a fill that the slider stretches.
    `at`: the bar's path from its template's root, for the fill reference."""
    return ui(name, rect(size=size), image(KIT + "UI_Bar_Frame", sliced=True),
              {"type": "Slider", "interactable": False, "fillRect": {"node": at + "/" + name + "/fill_area/fill"},
               "minValue": 0, "maxValue": max_value, "value": value},
              children=[ui("fill_area", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                         "sizeDelta": [-16, -12]},
                           children=[ui("fill", rect(stretch=True), image(KIT + fill, filled=True))]),
                        *children])


def moved(node, pos):
    """`node` with its rect placed at `pos`."""
    node["components"][0]["anchoredPosition"] = list(pos)
    return node


def game_ui():
    return ui("obj_ui_game", rect(stretch=True), children=[
        # The scope picture covers the 720 x 1280 design area; on taller screens
        # black bands of its outer colour close it off above and below.
        ui("obj_scope", rect(stretch=True), image("Sprites/UI/Game/UI_Scope"), active=False, children=[
            ui("img_scope_" + side, rect(anchor=(0.5, y), pivot=(0.5, 1 - y), size=(720, 1200)),
               image("", color=SCOPE_BLACK)) for side, y in (("top", 1), ("bottom", 0))]),
        ui("obj_game_cross", rect(size=(128, 128)), image("Sprites/UI/Game/UI_Crosshair"), active=False),
        ui("obj_game_shotgun", rect(size=(256, 256)), image("Sprites/UI/Game/UI_Shotgun_Aim"), active=False),
    ])


def game_top():
    # Stars sit on the score bar at one half, four fifths and the full goal.
    bar_w = 400
    stars = [ui("star_%d" % i, rect(pos=(-bar_w / 2 + bar_w * t, 0), size=(56, 56)),
                image(ICONS + "UI_Icon_Star_On"), active=False)
             for i, t in enumerate((0.5, 0.8, 1.0))]
    return ui("obj_top_game", rect(stretch=True), children=[
        ui("obj_game_bar", rect(pos=(0, -75), size=(700, 130)),
           image(KIT + "UI_Panel_Dark", sliced=True), children=[
               # Score over its bar, both centred in the room left of the gear.
               ui("txt_game_stat_score", rect(pos=(-30, 26), size=(440, 56)),
                  text("<color=#FFE123>0</color>/0", 40, rich=True)),
               moved(bar("slider_game_stat", "UI_Bar_Fill_Gold", (bar_w, 40), "obj_game_bar", children=[
                   ui("obj_star", rect(stretch=True), children=stars)]), (-30, -16)),
               ui("btn_game_setting", rect(pos=(290, 0), size=(96, 96)), image(ICONS + "UI_Icon_Gear", hit=True),
                  {"type": "Button"}),
           ]),
        ui("obj_game_time", rect(pos=(110, -185), size=(360, 60)), children=[
            ui("img_time", rect(pos=(-200, 0), size=(64, 64)), image(ICONS + "UI_Icon_Clock")),
            bar("slider_game_time", "UI_Bar_Fill_Blue", (280, 40), "obj_game_time", value=30, max_value=30),
            ui("txt_game_time", rect(pos=(0, 0), size=(120, 50)), text("30", 32)),
        ]),
        ui("obj_game_bullet", rect(pos=(-245, -190), size=(200, 80)),
           image(KIT + "UI_Panel_Dark", sliced=True), children=[
               ui("img_bullet", rect(pos=(-60, 0), size=(32, 64)), image(ICONS + "UI_Icon_Bullet")),
               ui("txt_game_bullet", rect(pos=(20, 0), size=(130, 64)), text("0", 40, color=CREAM)),
           ]),
        # The banner slides along x at local y 0 of its holder, a third down the screen.
        ui("obj_game_score_at", rect(pos=(0, -430), size=(0, 0)), children=[
            ui("obj_game_score", rect(pos=(-1000, 0), size=(420, 130)), image(KIT + "UI_Banner_Strip", sliced=True),
               children=[ui("txt_game_score", rect(stretch=True), text("MISS", 64, color=WHITE))])]),
    ])


def gun_slot(i):
    return ui("slot_%d" % i, rect(pos=(0, 200 - i * 165), size=(200, 140)),
              image(KIT + "UI_Card_Frame", sliced=True, hit=True), {"type": "Button"}, {"type": "Obj_Gun"}, children=[
                  ui("img_game_gun", rect(pos=(8, 12), size=(150, 75)), image("Sprites/UI/Guns/UI_Icon_Gun_Sniper_00")),
                  # The rank letter on a dark badge at the card's lower left corner.
                  ui("img_game_gun_rank_bg", rect(pos=(-76, -46), size=(48, 44)), image(KIT + "UI_Panel_Dark", sliced=True)),
                  ui("txt_game_gun_rank", rect(pos=(-76, -46), size=(44, 40)), text("B", 28)),
                  ui("img_game_gun_select", rect(pos=(-80, 45), size=(48, 48)), image(ICONS + "UI_Icon_Check"),
                     active=False),
              ])


def game_right():
    return ui("obj_right_game", rect(stretch=True), children=[
        ui("btn_game_gun", rect(pos=(-100, -520), size=(150, 110)),
           image(KIT + "UI_Btn_Blue_0", sliced=True, hit=True), {"type": "Button"}, children=[
               ui("img_gun", rect(size=(130, 65)), image("Sprites/UI/Guns/UI_Icon_Gun_Sniper_00"))]),
        ui("obj_game_gun_slot", rect(pos=(300, 0), size=(300, 780), pivot=(1, 0.5)),
           image(KIT + "UI_Panel_Dark", sliced=True, hit=True), active=False, children=[
               # Children of a rect with a side pivot sit about the pivot: the slot list is
               # placed by offset over the visible part of the column.
               ui("scroll_game_gun", rect(pos=(-25, 0), size=(250, 780)),
                  children=[gun_slot(i) for i in range(GUN_SLOTS)]),
               ui("btn_game_gun_back", rect(anchor=(0.5, 1), pos=(-115, -50), size=(72, 72)),
                  image(ICONS + "UI_Icon_Close", hit=True), {"type": "Button"}),
           ]),
    ])


def game_left():
    return ui("obj_left_game", rect(stretch=True))


def game_base():
    return {"name": "Game_Base", "children": [
        {"name": "Scope_Camera", "active": False, "components": [{"type": "Camera", "fieldOfView": 104}]},
        # Drawn over the main view while a sniper bullet flies: from behind and
        # beside the bullet, then the close-up straight down the line.
        {"name": "Bullet_Camera", "active": False,
         "components": [{"type": "Camera", "fieldOfView": 60, "depth": 10, "nearClip": 0.05},
                        {"type": "Follow_Camera", "offsetX": -0.53, "offsetY": 0.26, "offsetZ": -1.0,
                         "end_offsetZ": -3.0}]},
        {"name": "Game_Play", "components": [{"type": "Game_Play"}]},
    ]}


FP_POS = (0.2, -0.3, 0.5)
AIM_POS = (0.08, -0.22, 0.44)  # raised: nearer the line of sight
PLAYER_GRAPH = "Anims/Player/Player_Graph"
# The shotgun's receiver and stock are bulkier than the rifle's: its
# first-person model is drawn smaller, lower and further right, so the range
# stays in view; raised, it is not turned, so its barrel (parallel to the line
# of sight) points at the crosshair.
SHOTGUN_FP_SCALE = 0.62
SHOTGUN_FP_POS = (0.24, -0.33, 0.5)
SHOTGUN_AIM_POS = (0.1, -0.25, 0.44)
SHOTGUN_GRAPH = "Anims/Player/Shotgun_Graph"


def key(time, value, ease=None):
    k = {"time": time, "value": list(value)}
    if ease:
        k["ease"] = ease
    return k


def clip(*tracks):
    return {"tracks": [{"property": prop, "keys": keys} for prop, keys in tracks]}


def player_anims(graph_path, prefix, fp_pos, aim_pos, aim_yaw, gun):
    """The first-person clips (Anims/Player/<prefix><clip>) and their graph for
    a model lowered at `fp_pos` and raised at `aim_pos`, turned `aim_yaw`
    degrees about the vertical."""
    recoil = (aim_pos[0], aim_pos[1] + 0.03, aim_pos[2] - 0.08)
    dip = (fp_pos[0], fp_pos[1] - 0.2, fp_pos[2] - 0.05)
    clips = {
        "Idle": clip(("position", [key(0, fp_pos)]), ("rotation", [key(0, (0, 0, 0))])),
        "Aim_In": clip(("position", [key(0, fp_pos, "OutCubic"), key(0.3, aim_pos)]),
                       ("rotation", [key(0, (0, 0, 0), "OutCubic"), key(0.3, (0, aim_yaw, 0))])),
        "Aim_Fire": clip(("position", [key(0, aim_pos, "OutQuad"), key(0.06, recoil, "InOutSine"), key(0.35, aim_pos)]),
                         ("rotation", [key(0, (0, aim_yaw, 0), "OutQuad"), key(0.06, (-9, aim_yaw, 0), "InOutSine"),
                                       key(0.35, (0, aim_yaw, 0))])),
        "Reload": clip(("position", [key(0, fp_pos, "InOutSine"), key(0.4, dip, "InOutSine"), key(0.9, fp_pos)]),
                       ("rotation", [key(0, (0, 0, 0), "InOutSine"), key(0.4, (25, 0, 10), "InOutSine"),
                                     key(0.9, (0, 0, 0))])),
    }
    clip_path = lambda name: "Anims/Player/" + prefix + name
    graph = {
        "parameters": {"Aim": False, "Reload": False},
        "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": clip_path("Idle")},
                   {"name": "Aim In", "clip": clip_path("Aim_In")},
                   {"name": "Aim Fire", "clip": clip_path("Aim_Fire")},
                   {"name": "Reload", "clip": clip_path("Reload")}],
        "transitions": [{"from": "Idle", "to": "Reload", "conditions": {"Reload": True}},
                        {"from": "Idle", "to": "Aim In", "conditions": {"Aim": True}},
                        {"from": "Aim In", "to": "Idle", "conditions": {"Aim": False}},
                        {"from": "Aim Fire", "to": "Idle", "conditions": {"Aim": False}},
                        {"from": "Reload", "to": "Idle", "conditions": {"Reload": False}}],
    }
    files = {clip_path(name): ("First-person %s clip: %s." % (gun, name.replace("_", " ")), c)
             for name, c in clips.items()}
    files[graph_path] = ("First-person %s states: raised while \"Aim\", the shotgun's reload while \"Reload\"." % gun,
                         graph)
    return files


def gun_model(kind, num, suffix=""):
    """Gun number `num`'s own model (tools/make_models.py makes one per gun-table row)."""
    return "Models/Guns/Gun_%s_%02d%s" % (kind, num, suffix)


def game_objs():
    fp = ([mesh("sniper_%d" % i, gun_model("Sniper", i, "_FP"), pos=FP_POS, active=False) for i in range(GUNS_PER_KIND)] +
          [mesh("shotgun_%d" % i, gun_model("Shotgun", i, "_FP"), pos=SHOTGUN_FP_POS, scale=(SHOTGUN_FP_SCALE,) * 3,
                active=False) for i in range(GUNS_PER_KIND)])
    looks = {(make_models.GUN_KINDS.get(int(r["type"])), int(r["num"])): make_models.gun_look(r)
             for r in make_models.gun_rows()}
    for node in fp:
        kind, num = ("Sniper" if node["name"].startswith("sniper_") else "Shotgun"), int(node["name"].split("_")[1])
        muzzle = make_models.muzzle_z(kind, looks.get((kind, num), make_models.BASE_LOOK))
        # Where the spent case leaves the gun.
        node["children"] = [{"name": "casing_pos", "position": [0.04, 0.07, 0.12]},
                            # Just past the barrel's end, where the flash shows.
                            {"name": "muzzle_pos", "position": [0, 0.04 if kind == "Sniper" else 0.048,
                                                                round(muzzle + 0.04, 4)]}]
        node["components"].append({"type": "StateAnimator", "graph": PLAYER_GRAPH if kind == "Sniper" else SHOTGUN_GRAPH})
        node["components"].append({"type": "Player_Anim"})
    display = ([mesh("sniper_model_%d" % i, gun_model("Sniper", i), pos=(0, -0.2, 2.5), active=False)
                for i in range(GUNS_PER_KIND)] +
               [mesh("shotgun_model_%d" % i, gun_model("Shotgun", i), pos=(0, -0.2, 2.5), active=False)
                for i in range(GUNS_PER_KIND)])
    return {"name": "Game_Objs", "children": [
        # Each map brings its own light and sky.
        *[{"template": "Prefabs/Map/map_%d" % i, "name": "map_%d" % i} for i in range(len(gen_targets.MAPS))],
        {"name": "obj_player", "children": [{"name": "obj_guns", "children": fp}]},
        {"name": "obj_display", "children": display},
    ]}


def game_pos():
    return {"name": "obj_pos", "children": gen_targets.spawn_points(gen_targets.STANDARD_ROWS)}


# ---- the shot's templates ------------------------------------------------------------

SOUNDS = "Sounds/Game/"
SHOT_LAYER = 10  # Game_Play::SHOT_LAYER


def shot_templates():
    # The bullet on its own layer, which does not touch the debris layer;
    # spent cases are debris.
    bullet = {"name": "Bullet", "tag": "Bullet", "layer": SHOT_LAYER, "components": [
        {"type": "SphereCollider", "radius": 0.03},
        {"type": "Rigidbody", "mass": 0.01, "useGravity": False, "drag": 0},
        {"type": "CBullet", "metalImpactPrefabs": "Prefabs/Play/Bullet_Hole", "ImpactPrefabs": "Prefabs/Play/Impact"},
    ], "children": [
        # Brass case and copper head, nose along the flight (+Z), centred on the collider.
        mesh("body", "Models/Props/Prop_Bullet", pos=(0, 0, -0.08)),
        # The tracer: two faint light cones stretched out behind the base (a
        # streak the bullet camera sees beside the bullet), a hazy line left in
        # the air along the flight (seen in the close-up) and a warm glow at
        # the base that stays on the bullet.
        mesh("streak", "Primitive/Cone", pos=(0, 0, -0.43), rot=(-90, 0, 0), scale=(0.024, 0.7, 0.024),
             components=[{"type": "MeshRenderer", "mesh": "Primitive/Cone", "color": [0.5, 0.42, 0.26, 1],
                          "lit": False, "blend": 2}]),
        mesh("streak_haze", "Primitive/Cone", pos=(0, 0, -0.68), rot=(-90, 0, 0), scale=(0.06, 1.2, 0.06),
             components=[{"type": "MeshRenderer", "mesh": "Primitive/Cone", "color": [0.17, 0.15, 0.12, 1],
                          "lit": False, "blend": 2}]),
        {"name": "trail", "position": [0, 0, -0.08], "components": [
            {"type": "ParticleEmitter", "looping": True, "duration": 1, "rateOverTime": 600, "worldSpace": True,
             "startLifetime": [0.45, 0.6], "startSpeed": [0, 0], "startSize": [0.035, 0.05],
             "startColor": [0.86, 0.88, 0.93, 0.7], "endColor": [0.95, 0.95, 1.0, 0], "sizeOverLifetime": [1.0, 4.0],
             "blend": 1, "maxParticles": 600, "texture": "Sprites/Particles/SoftDot"}]},
        {"name": "glow", "position": [0, 0, -0.09], "components": [
            {"type": "ParticleEmitter", "looping": True, "duration": 1, "rateOverTime": 90, "worldSpace": False,
             "startLifetime": [0.06, 0.1], "startSpeed": [0, 0], "startSize": [0.07, 0.1],
             "startColor": [1.0, 0.8, 0.45, 0.9], "endColor": [1.0, 0.55, 0.25, 0], "sizeOverLifetime": [1.0, 0.6],
             "blend": 2, "maxParticles": 40, "texture": "Sprites/Particles/SoftDot"}]}]}
    hole = {"name": "Bullet_Hole", "components": [
        {"type": "Impact_Sound", "sounds": [SOUNDS + "Hit_Target"]}], "children": [
        {"name": "mark", "scale": [0.05, 0.05, 0.01], "components": [
            {"type": "MeshRenderer", "mesh": "Primitive/Sphere", "color": [0.08, 0.07, 0.07, 1], "lit": False}]},
        {"name": "puff", "components": [
            {"type": "ParticleEmitter", "looping": False, "duration": 0.6, "rateOverTime": 0, "burstTimes": [0],
             "burstCounts": [10], "startLifetime": [0.25, 0.45], "startSpeed": [0.6, 1.4], "startSize": [0.05, 0.1],
             "startColor": [0.95, 0.9, 0.8, 0.9], "endColor": [1, 1, 1, 0], "shapeAngle": 50, "gravity": 0.3, "texture": "Sprites/Particles/SoftDot",
             "destroyOnStop": False}]}]}
    impact = {"name": "Impact", "components": [
        {"type": "Impact_Sound", "sounds": [SOUNDS + "Hit_Wood"]},
        {"type": "ParticleEmitter", "looping": False, "duration": 0.8, "rateOverTime": 0, "burstTimes": [0],
         "burstCounts": [20], "startLifetime": [0.4, 0.8], "startSpeed": [1.2, 3.0], "startSize": [0.15, 0.35],
         "startColor": [0.42, 0.36, 0.3, 1], "texture": "Sprites/Particles/SoftDot", "endColor": [1, 1, 1, 0], "sizeOverLifetime": [0.6, 1.4],
         "shapeAngle": 35, "gravity": 0.6, "destroyOnStop": True}]}
    casing = {"name": "Casing", "layer": gen_targets.DEBRIS_LAYER, "scale": [0.012, 0.035, 0.012], "components": [
        {"type": "MeshRenderer", "mesh": "Primitive/Cylinder", "color": [0.86, 0.66, 0.25, 1]},
        {"type": "BoxCollider", "size": [1, 2, 1]},
        {"type": "Rigidbody", "mass": 0.01, "drag": 0.2},
        {"type": "Casing", "sounds": [SOUNDS + "Casing_Drop"], "despawnTime": 3.0, "push": 1.6}]}
    # The shotgun's spent shell: a red hull on a brass head.
    shell = {"name": "Shell", "layer": gen_targets.DEBRIS_LAYER, "scale": [0.02, 0.034, 0.02], "components": [
        {"type": "MeshRenderer", "mesh": "Primitive/Cylinder", "color": [0.78, 0.16, 0.12, 1]},
        {"type": "BoxCollider", "size": [1, 2, 1]},
        {"type": "Rigidbody", "mass": 0.02, "drag": 0.2},
        {"type": "Casing", "sounds": [SOUNDS + "Casing_Drop"], "despawnTime": 3.0, "push": 1.4}], "children": [
        {"name": "head", "position": [0, -0.78, 0], "scale": [1.06, 0.24, 1.06], "components": [
            {"type": "MeshRenderer", "mesh": "Primitive/Cylinder", "color": [0.86, 0.66, 0.25, 1]}]}]}
    # The flash: a white-hot core (added light) and a cone of orange flame
    # (blended, so it reads on a bright ground as well), both riding on the
    # muzzle, and smoke left in the air; the smoke lives longest, so its end
    # removes the whole flash.
    flash = {"name": "Muzzle_Flash", "components": [
        {"type": "ParticleEmitter", "looping": False, "duration": 1.2, "rateOverTime": 0, "burstTimes": [0],
         "burstCounts": [10], "startLifetime": [0.6, 1.1], "startSpeed": [0.4, 1.4], "startSize": [0.1, 0.2],
         "startColor": [0.6, 0.59, 0.57, 0.45], "endColor": [0.85, 0.85, 0.85, 0], "sizeOverLifetime": [1.0, 3.5],
         "shapeAngle": 20, "gravity": -0.04, "texture": "Sprites/Particles/SoftDot", "destroyOnStop": True}],
        "children": [
        {"name": "flame", "components": [
            {"type": "ParticleEmitter", "looping": False, "duration": 0.2, "rateOverTime": 0, "burstTimes": [0],
             "burstCounts": [16], "startLifetime": [0.08, 0.15], "startSpeed": [1.5, 4.5], "startSize": [0.1, 0.22],
             "worldSpace": False,
             "startColor": [1.0, 0.66, 0.2, 0.95], "endColor": [1.0, 0.35, 0.1, 0], "sizeOverLifetime": [1.0, 1.8],
             "shapeAngle": 12, "blend": 1, "texture": "Sprites/Particles/SoftDot", "destroyOnStop": False}]},
        {"name": "core", "components": [
            {"type": "ParticleEmitter", "looping": False, "duration": 0.1, "rateOverTime": 0, "burstTimes": [0],
             "burstCounts": [5], "startLifetime": [0.07, 0.11], "startSpeed": [0.1, 0.6], "startSize": [0.26, 0.4],
             "worldSpace": False,
             "startColor": [1.0, 0.78, 0.42, 1], "endColor": [1.0, 0.5, 0.15, 0], "sizeOverLifetime": [0.7, 1.3],
             "shapeAngle": 30, "blend": 2, "texture": "Sprites/Particles/SoftDot", "destroyOnStop": False}]}]}
    # Where a pellet strikes: a dust cloud big enough to read across the range.
    pellet = {"name": "Pellet_Puff", "components": [
        {"type": "ParticleEmitter", "looping": False, "duration": 0.9, "rateOverTime": 0, "burstTimes": [0],
         "burstCounts": [7], "startLifetime": [0.5, 0.9], "startSpeed": [0.6, 1.8], "startSize": [0.6, 1.0],
         "startColor": [0.8, 0.73, 0.6, 0.8], "endColor": [0.95, 0.93, 0.88, 0], "sizeOverLifetime": [0.5, 1.8],
         "shapeAngle": 45, "gravity": 0.3, "texture": "Sprites/Particles/SoftDot", "destroyOnStop": True}]}
    heads = {
        "Bullet": "The sniper bullet (tag Bullet): flies under physics, settles the shot once, a tracer behind it.",
        "Bullet_Hole": "A bullet hole on a target part or a non-scoring surface, with a puff and the hit sound.",
        "Impact": "A bullet's impact on any other surface: dust along the contact normal and a knock.",
        "Casing": "The ejected shell casing: pushed out with a spin, a clink, gone after 3 s.",
        "Shell": "The shotgun's ejected shell: a red hull on a brass head, pushed out like the casing.",
        "Muzzle_Flash": "The shotgun's flash at the barrel's end: a short burst of fire and a wisp of smoke.",
        "Pellet_Puff": "Where a shotgun pellet strikes: a small silent puff of dust.",
    }
    # Particle sizes, speeds and gravity are in the play world's units (the
    # game scales them with the world when it places a copy).
    return {"Prefabs/Play/" + k: (heads[k], v) for k, v in
            {"Bullet": bullet, "Bullet_Hole": hole, "Impact": impact, "Casing": casing, "Shell": shell,
             "Muzzle_Flash": flash, "Pellet_Puff": pellet}.items()}


HEADERS = {
    "Prefabs/Main/Game_UI": "The game panel's part under the UI root: scope overlay, crosshair, shotgun reticle.",
    "Prefabs/Main/Game_Top": "The game panel's part under the top UI root: score bar with stars, settings, time, bullets, shot banner.",
    "Prefabs/Main/Game_Left": "The game panel's part under the left UI root.",
    "Prefabs/Main/Game_Right": "The game panel's part under the right UI root: the gun button and the slot column.",
    "Prefabs/Main/Game_Base": "The play half's cameras and the aiming component under the scene's base.",
    "Prefabs/Main/Game_Objs": "The play half's world objects: light, maps, first-person guns below obj_player, display models.",
    "Prefabs/Main/Game_Pos": "The shared spawn points (map_0's layout), for maps without their own obj_pos.",
}


def outputs():
    files = {}
    files.update(player_anims(PLAYER_GRAPH, "", FP_POS, AIM_POS, -3, "gun"))
    files.update(player_anims(SHOTGUN_GRAPH, "Shotgun_", SHOTGUN_FP_POS, SHOTGUN_AIM_POS, 0, "shotgun"))
    files.update(shot_templates())
    parts = {"Game_UI": game_ui(), "Game_Top": game_top(), "Game_Left": game_left(), "Game_Right": game_right(),
             "Game_Base": game_base(), "Game_Objs": game_objs(), "Game_Pos": game_pos()}
    for name, tree in parts.items():
        files["Prefabs/Main/" + name] = (HEADERS["Prefabs/Main/" + name], tree)
    return {path: "// %s\n// Made by tools/gen_play_content.py.\n%s\n" % (head, json.dumps(tree, indent=1))
            for path, (head, tree) in files.items()}


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for rel, body in outputs().items():
        path = os.path.join(ROOT, rel + ".json")
        old = open(path).read() if os.path.exists(path) else None
        if old == body:
            continue
        if check:
            stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(body)
    if stale:
        print("stale: " + ", ".join(stale) + " (run tools/gen_play_content.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
