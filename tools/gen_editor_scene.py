#!/usr/bin/env python3
"""Writes assets/Scenes/EditorScene.json, the stage editor's scene.

The scene holds the two cameras, a light, an empty ObjRoot (the editor copies
every map and target template into it when it starts, so new content shows up
without a change here) and the form: a panel across the lower part of the
portrait screen, its controls in a 720-unit column centred on any screen width,
the panel and the top band across the whole width. The cameras draw the part
above the panel (the editor fits their view to the panel's height).
Run: python3 tools/gen_editor_scene.py [--check]
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "Scenes", "EditorScene.json")

W, H = 720, 1280
PANEL_H = 560
VIEW = [0, PANEL_H / H, 1, 1 - PANEL_H / H]
KIT = "Sprites/UI/Kit/"
TEXT = [0.93, 0.95, 0.98, 1]
LABEL = [0.72, 0.8, 0.92, 1]
DARK_TEXT = [0.12, 0.14, 0.2, 1]


def rect(x, y, w, h, **extra):
    """A rect placed by its centre, in reference pixels from the bottom left of
    the 720-unit design column, which stays centred on any screen width."""
    r = {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
         "sizeDelta": [w, h], "anchoredPosition": [x - W / 2, y]}
    r.update(extra)
    return r


def top_rect(x, y, w, h):
    """As rect, with y counted from the design column's top (H at the top edge),
    hung from the screen's top edge so it stays there on taller screens."""
    return {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
            "sizeDelta": [w, h], "anchoredPosition": [x - W / 2, y - H]}


def band(y, h, top=False):
    """A strip across the whole screen width, `h` high, centred `y` from the bottom (or top)."""
    a = 1 if top else 0
    return {"type": "RectTransform", "anchorMin": [0, a], "anchorMax": [1, a],
            "sizeDelta": [0, h], "anchoredPosition": [0, y - H if top else y]}


def fill(**extra):
    r = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    r.update(extra)
    return r


def ui(name, components, children=None, active=True):
    n = {"name": name, "layer": 5, "components": components}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def sliced(sprite, color=None):
    img = {"type": "Image", "sprite": KIT + sprite, "imageType": 1, "pixelsPerUnitMultiplier": 0.01}
    if color:
        img["color"] = color
    return img


def text(value, size, color=TEXT, align=4):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
            "raycastTarget": False}


def label(name, value, x, y, w, align=5):
    return ui(name, [rect(x, y, w, 50), text(value, 24, LABEL, align)])


PATH = "Canvas/Form/"


LIGHT_BUTTONS = ("UI_Btn_Orange_0", "UI_Btn_Gray_0", "UI_Btn_Mint_0")


def button(name, caption, x, y, w, h=64, sprite="UI_Btn_Blue_0", size=24):
    color = DARK_TEXT if sprite in LIGHT_BUTTONS else TEXT
    return ui(name, [rect(x, y, w, h), sliced(sprite),
                     {"type": "Button", "targetGraphic": {"node": PATH + name, "component": "Image"}}],
              [ui("Text", [fill(sizeDelta=[0, -6]), text(caption, size, color)])])


def field(name, x, y, w, hint="0"):
    return ui(name, [rect(x, y, w, 58), sliced("UI_Panel_Inner"),
                     {"type": "InputField", "contentType": 0, "characterLimit": 9,
                      "targetGraphic": {"node": PATH + name, "component": "Image"},
                      "textComponent": {"node": PATH + name + "/Text", "component": "Text"},
                      "placeholder": {"node": PATH + name + "/Placeholder", "component": "Text"}}],
              [ui("Text", [fill(sizeDelta=[-40, 0]), text("", 26, DARK_TEXT, 3)]),
               ui("Placeholder", [fill(sizeDelta=[-40, 0]), text(hint, 26, [0.45, 0.5, 0.58, 1], 3)])])


def dropdown(name, x, y, w, options):
    base = PATH + name
    item_h = 52
    tpl = ui("Template", [
        # Point anchors: the open list is moved under the canvas and keeps its size.
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 1],
         "sizeDelta": [w, item_h * len(options) + 8], "anchoredPosition": [0, -14]},
        sliced("UI_Panel_Inner")],
        [ui("Content", [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                         "sizeDelta": [0, item_h], "anchoredPosition": [0, -4]}],
            [ui("Item", [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                          "sizeDelta": [-8, item_h], "anchoredPosition": [0, 0]},
                         {"type": "Image", "color": [1, 1, 1, 0.001]},
                         {"type": "Toggle", "graphic": {"node": base + "/Template/Content/Item/Check",
                                                        "component": "Image"}}],
                [ui("Check", [fill(), {"type": "Image", "color": [0.55, 0.75, 1.0, 0.45], "raycastTarget": False}]),
                 ui("Item Label", [fill(sizeDelta=[-24, 0]), text("", 24, DARK_TEXT, 3)])])])],
        active=False)
    return ui(name, [rect(x, y, w, 58), sliced("UI_Panel_Inner"),
                     {"type": "Dropdown", "options": options,
                      "targetGraphic": {"node": base, "component": "Image"},
                      "captionText": {"node": base + "/Label", "component": "Text"},
                      "template": {"node": base + "/Template", "component": "RectTransform"},
                      "itemText": {"node": base + "/Template/Content/Item/Item Label", "component": "Text"}}],
              # The caption leaves room on the right for the arrow.
              [ui("Label", [fill(sizeDelta=[-64, 0], anchoredPosition=[-10, 0]), text(options[0], 24, DARK_TEXT, 3)]),
               dict(ui("Arrow", [rect(0, 0, 26, 26, anchorMin=[1, 0.5], anchorMax=[1, 0.5], anchoredPosition=[-28, 0]),
                                 {"type": "Image", "sprite": "Sprites/UI/Icons/UI_Icon_Arrow_Right",
                                  "raycastTarget": False}]), rotation=[0, 0, -90]), tpl])


def form():
    rows = [515, 440, 365, 290, 215, 140]
    kids = [
        ui("img_view_band", [band(H - 26, 52, top=True), {"type": "Image", "color": [0.06, 0.08, 0.12, 0.6],
                                                           "raycastTarget": False}]),
        ui("txt_view", [top_rect(W / 2, H - 26, W - 24, 44), text("Normal view", 20, TEXT)]),
        ui("txt_preview", [top_rect(118, H - 82, 200, 34), text("Target preview", 20, DARK_TEXT)]),
        # The panel's height sets the cameras' view above it (EditorManager).
        ui("img_panel", [band(PANEL_H / 2, PANEL_H), {"type": "Image", "color": [0.1, 0.12, 0.18, 1]}]),
        ui("img_rule", [band(PANEL_H - 2, 4), {"type": "Image", "color": [0.36, 0.55, 0.9, 1],
                                               "raycastTarget": False}]),
        # Stage row: load, insert an empty stage before it, write the list as it is.
        label("txt_stage", "Stage", 62, rows[0], 100),
        field("input_stage", 200, rows[0], 140, "1"),
        button("btn_load", "Load", 328, rows[0], 96),
        button("btn_step_stage", "Insert before", 468, rows[0], 172, sprite="UI_Btn_Orange_0", size=19),
        button("btn_step_save", "Write list", 632, rows[0], 144, sprite="UI_Btn_Gray_0", size=19),
        label("txt_score", "Score", 62, rows[1], 100),
        field("input_score", 200, rows[1], 140),
        label("txt_bullet", "Bullets", 342, rows[1], 120),
        field("input_bullet", 480, rows[1], 140),
        label("txt_type", "Gun", 62, rows[2], 100),
        dropdown("drop_type", 240, rows[2], 220, ["Sniper rifle", "Shotgun"]),
        label("txt_mode", "Mode", 412, rows[2], 100),
        dropdown("drop_mode", 580, rows[2], 220, ["Normal", "Timed (30 s)"]),
        label("txt_map", "Map", 62, rows[3], 100),
        field("input_map", 200, rows[3], 140),
        button("btn_map", "Show map", 352, rows[3], 160),
        ui("txt_spawn", [rect(62, rows[4], 100, 50), text("Target", 24, LABEL, 5)]),
        button("btn_obj_prev", "<", 160, rows[4], 64, sprite="UI_Btn_Gray_0", size=28),
        field("input_obj", 262, rows[4], 120),
        button("btn_obj_next", ">", 364, rows[4], 64, sprite="UI_Btn_Gray_0", size=28),
        button("btn_obj", "Choose", 476, rows[4], 136),
        button("btn_top", "Top view", 96, rows[5], 168, sprite="UI_Btn_Mint_0"),
        button("btn_mid", "Normal view", 272, rows[5], 168, sprite="UI_Btn_Mint_0", size=20),
        button("btn_spawn", "Place", 448, rows[5], 168, sprite="UI_Btn_Green_0"),
        button("btn_destroy", "Remove", 624, rows[5], 168, sprite="UI_Btn_Red_0"),
        button("btn_save", "Save stage", W / 2, 72, 320, 70, sprite="UI_Btn_Green_0", size=28),
        ui("txt_save", [rect(W / 2, 22, W - 24, 30), dict(text("", 17, LABEL), horizontalOverflow=0)]),
    ]
    return ui("Form", [fill()], kids)


def scene():
    return {"nodes": [
        {"name": "EditorManager", "components": [
            {"type": "EditorManager", "Nomal": [0.85, 0.87, 0.9, 1], "Select": [1.0, 0.78, 0.15, 1],
             "on": [0.2, 0.8, 0.35, 1]}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 4, -12], "rotation": [10, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 52, "viewportRect": VIEW,
                         "backgroundColor": [0.55, 0.72, 0.9, 1]}]},
        {"name": "Obj Camera", "active": False, "position": [0, 30, 9], "rotation": [90, 0, 0],
         "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 9, "depth": 1,
                         "viewportRect": VIEW, "backgroundColor": [0.16, 0.2, 0.28, 1]}]},
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "DirectionalLight"}]},
        {"name": "ObjRoot", "children": [
            {"name": "obj_pos"},
            {"name": "obj_preview", "position": [-1.65, 3.0, -6.5], "scale": [0.45, 0.45, 0.45]},
        ]},
        ui("Canvas", [{"type": "RectTransform"}, {"type": "Canvas", "renderMode": 0},
                      {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [W, H],
                       "screenMatchMode": 1}], [form()]),
    ]}


def main():
    import sys
    text = ("// The stage editor (longshot --editor). Made by tools/gen_editor_scene.py.\n"
            + json.dumps(scene(), indent=1) + "\n")
    if "--check" in sys.argv:
        with open(OUT, encoding="utf-8") as f:
            if f.read() != text:
                print(OUT + ": differs from what tools/gen_editor_scene.py writes")
                sys.exit(1)
        return
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
