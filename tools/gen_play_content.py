#!/usr/bin/env python3
"""Writes the stage-play templates: the game panel's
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


def image(sprite, sliced=False, color=None):
    c = {"type": "Image", "sprite": sprite, "imageType": 1 if sliced else 0}
    if color is not None:
        c["color"] = color
    return c


def text(value, size, align=4, color=(1, 1, 1, 1), rich=False):
    c = {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": list(color)}
    if rich:
        c["richText"] = True
    return c


KIT = "Sprites/UI/Kit/"
ICONS = "Sprites/UI/Icons/"
WHITE = (1, 1, 1, 1)
CREAM = (1.0, 0.97, 0.91, 1)


def bar(name, fill, size, at, value=0.0, max_value=1.0, children=()):
    """A slider shown as a bar: frame, and a fill that the slider stretches.
    `at`: the bar's path from its template's root, for the fill reference."""
    return ui(name, rect(size=size), image(KIT + "UI_Bar_Frame", sliced=True),
              {"type": "Slider", "interactable": False, "fillRect": {"node": at + "/" + name + "/fill_area/fill"},
               "minValue": 0, "maxValue": max_value, "value": value},
              children=[ui("fill_area", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                         "sizeDelta": [-16, -12]},
                           children=[ui("fill", rect(stretch=True), image(KIT + fill, sliced=True))]),
                        *children])


def game_ui():
    return ui("obj_ui_game", rect(stretch=True), children=[
        ui("obj_scope", rect(stretch=True), image("Sprites/UI/Game/UI_Scope"), active=False),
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
        ui("obj_game_bar", rect(anchor=(0.5, 1), pos=(0, -70), size=(700, 130)),
           image(KIT + "UI_Panel_Dark", sliced=True), children=[
               ui("txt_game_stat_score", rect(pos=(-60, 30), size=(440, 56)),
                  text("<color=#FFE123>0</color>/0", 40, rich=True)),
               bar("slider_game_stat", "UI_Bar_Fill_Gold", (bar_w, 40), "obj_game_bar", children=[
                   ui("obj_star", rect(stretch=True), children=stars)]),
               ui("btn_game_setting", rect(pos=(290, 0), size=(96, 96)), image(ICONS + "UI_Icon_Gear"),
                  {"type": "Button"}),
           ]),
        ui("obj_game_time", rect(anchor=(0.5, 1), pos=(0, -175), size=(360, 60)), children=[
            ui("img_time", rect(pos=(-200, 0), size=(64, 64)), image(ICONS + "UI_Icon_Clock")),
            bar("slider_game_time", "UI_Bar_Fill_Blue", (280, 40), "obj_game_time", value=30, max_value=30),
            ui("txt_game_time", rect(pos=(0, 0), size=(120, 50)), text("30", 32)),
        ]),
        ui("obj_game_bullet", rect(anchor=(0, 0), pos=(110, 110), size=(200, 96)),
           image(KIT + "UI_Panel_Dark", sliced=True), children=[
               ui("img_bullet", rect(pos=(-55, 0), size=(40, 80)), image(ICONS + "UI_Icon_Bullet")),
               ui("txt_game_bullet", rect(pos=(25, 0), size=(120, 70)), text("0", 44, color=CREAM)),
           ]),
        ui("obj_game_score", {**rect(pos=(-1000, 260), size=(420, 130))}, image(KIT + "UI_Banner_Strip", sliced=True),
           children=[ui("txt_game_score", rect(stretch=True), text("MISS", 64, color=WHITE))]),
    ])


def gun_slot(i):
    return ui("slot_%d" % i, rect(pos=(0, 300 - i * 170), size=(240, 150)),
              image(KIT + "UI_Card_Frame", sliced=True), {"type": "Button"}, {"type": "Obj_Gun"}, children=[
                  ui("img_game_gun", rect(pos=(0, 10), size=(200, 100)), image("Sprites/UI/Guns/UI_Icon_Gun_Sniper_00")),
                  ui("txt_game_gun_rank", rect(pos=(-80, -50), size=(70, 44)), text("B", 32)),
                  ui("img_game_gun_select", rect(pos=(90, 50), size=(56, 56)), image(ICONS + "UI_Icon_Check"),
                     active=False),
              ])


def game_right():
    return ui("obj_right_game", rect(stretch=True), children=[
        ui("btn_game_gun", rect(anchor=(1, 0), pos=(-100, 110), size=(150, 110)),
           image(KIT + "UI_Btn_Blue_0", sliced=True), {"type": "Button"}, children=[
               ui("img_gun", rect(size=(130, 65)), image("Sprites/UI/Guns/UI_Icon_Gun_Sniper_00"))]),
        ui("obj_game_gun_slot", rect(anchor=(1, 0.5), pos=(300, 0), size=(280, 760)),
           image(KIT + "UI_Panel_Dark", sliced=True), active=False, children=[
               ui("scroll_game_gun", rect(stretch=True), children=[gun_slot(i) for i in range(GUN_SLOTS)]),
               ui("btn_game_gun_back", rect(anchor=(0.5, 0), pos=(0, -50), size=(80, 80)),
                  image(ICONS + "UI_Icon_Close"), {"type": "Button"}),
           ]),
    ])


def game_left():
    return ui("obj_left_game", rect(stretch=True))


def game_base():
    return {"name": "Game_Base", "children": [
        {"name": "Scope_Camera", "active": False, "components": [{"type": "Camera", "fieldOfView": 104}]},
        {"name": "Bullet_Camera", "active": False,
         "components": [{"type": "Camera", "fieldOfView": 60, "depth": 10}, {"type": "Follow_Camera"}]},
        {"name": "Game_Play", "components": [{"type": "Game_Play"}]},
    ]}


FP_POS = (0.16, -0.26, 0.42)


def game_objs():
    fp = ([mesh("sniper_%d" % i, "Models/Guns/Gun_Sniper_FP", pos=FP_POS, active=False) for i in range(GUNS_PER_KIND)] +
          [mesh("shotgun_%d" % i, "Models/Guns/Gun_Shotgun_FP", pos=FP_POS, active=False) for i in range(GUNS_PER_KIND)])
    for node in fp:
        node["components"].append({"type": "Player_Anim"})
    display = ([mesh("sniper_model_%d" % i, "Models/Guns/Gun_Sniper", pos=(0, -0.2, 2.5), active=False)
                for i in range(GUNS_PER_KIND)] +
               [mesh("shotgun_model_%d" % i, "Models/Guns/Gun_Shotgun", pos=(0, -0.2, 2.5), active=False)
                for i in range(GUNS_PER_KIND)])
    return {"name": "Game_Objs", "children": [
        # Each map brings its own light and sky.
        *[{"template": "Prefabs/Map/map_%d" % i, "name": "map_%d" % i} for i in range(len(gen_targets.MAPS))],
        {"name": "obj_player", "children": [{"name": "obj_guns", "children": fp}]},
        {"name": "obj_display", "children": display},
    ]}


def game_pos():
    return {"name": "obj_pos", "children": gen_targets.spawn_points(gen_targets.STANDARD_ROWS)}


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
