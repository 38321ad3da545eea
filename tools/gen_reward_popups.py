#!/usr/bin/env python3
"""Writes the reward popups' templates (reward road, reward cards, roulette) and
their sample scene.

    python3 tools/gen_reward_popups.py          # rewrites the files
    python3 tools/gen_reward_popups.py --check  # fails when a committed file differs

The node names are the contract with the popups' code (src/game/popups)."""
import json
import math
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
KIT = "Sprites/UI/Kit/"
ICONS = "Sprites/UI/Icons/"
SLICED = 0.01  # the kit's sliced sprites are authored at 100 pixels per unit, the canvas counts 1

def hexc(h, a=1.0):
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255, 4) for i in (0, 2, 4)] + [a]

INK, CREAM, NAVY, GOLD, SKY_LIGHT, SAND = hexc("#2B2340"), hexc("#FFF7E8"), hexc("#28416E"), hexc("#FFD23F"), hexc("#D6F0FF"), hexc("#F6DDAE")
WHITE = [1, 1, 1, 1]

def rect(pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=(0.5, 0.5), pivot=None, rot=None):
    r = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r

def fill_rect():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))

def image(sprite, color=None, sliced=False, raycast=False, **extra):
    c = {"type": "Image", "sprite": sprite, "raycastTarget": raycast}
    if color:
        c["color"] = color
    if sliced:
        c["imageType"] = 1
        c["pixelsPerUnitMultiplier"] = SLICED
    c.update(extra)
    return c

def text(s, size, color=WHITE, align=4):
    return {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}

def node(name, comps, children=(), active=True, rotation=None):
    n = {"name": name, "layer": 5, "components": comps}
    if not active:
        n["active"] = False
    if rotation is not None:
        n["rotation"] = [0, 0, rotation]
    if children:
        n["children"] = list(children)
    return n

def button(name, pos, size, sprite, label, icon=None, active=True, text_size=38):
    kids = []
    if icon:
        kids.append(node("img_icon", [rect((-size[0] / 2 + 50, 4), (60, 60)), image(ICONS + icon)]))
        kids.append(node("txt_label", [rect((30, 4), (size[0] - 90, size[1])), text(label, text_size)]))
    else:
        kids.append(node("txt_label", [rect((0, 4), (size[0], size[1])), text(label, text_size)]))
    return node(name, [rect(pos, size), image(KIT + sprite, sliced=True, raycast=True),
                       {"type": "Button", "targetGraphic": {"node": "@self", "component": "Image"}},
                       {"type": "CTouchScaler"}, {"type": "CTouchSndPlayer"}], kids, active)

def frame(size, title):
    return [
        node("img_frame", [fill_rect(), image(KIT + "UI_Popup_Frame", sliced=True, raycast=True)]),
        node("img_title", [rect((0, size[1] / 2 - 10), (500, 120)), image(KIT + "UI_Title_Ribbon", sliced=True)],
             [node("txt_title", [rect((0, 10), (400, 80)), text(title, 42, CREAM)])]),
    ]

def popup(name, cls, size, children, fields=None):
    comp = {"type": cls, "ShowTimeScale": 1, "CloseTimeScale": 1}
    comp.update(fields or {})
    return {"name": name, "layer": 5,
            "components": [rect((0, 0), (0, 0)), comp],
            "children": [node("Contents", [rect((0, 0), size)], frame(size, children[0]) + children[1:])]}

def resolve_self(n, path=""):
    """Replaces "@self" references with the node's path from the template root."""
    here = n["name"] if not path else path + "/" + n["name"]
    for c in n.get("components", []):
        for v in c.values():
            if isinstance(v, dict) and v.get("node") == "@self":
                v["node"] = here
            if isinstance(v, dict) and str(v.get("node", "")).startswith("@/"):
                v["node"] = here + v["node"][1:]
    for ch in n.get("children", []):
        resolve_self(ch, here)

def finish(root, skip_root=True):
    # Paths of template references start below the root.
    for ch in root.get("children", []):
        resolve_self(ch, "")
    return root

# ---- reward road ----

def arc(cx, cy, rx, ry, a0, a1, n):
    """n + 1 points of an ellipse's arc from angle a0 to a1 (degrees, 0 = +x)."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * k / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * k / n))) for k in range(n + 1)]

def point_at(line, at):
    """The point `at` along the polyline `line` (a distance from its start)."""
    for (x0, y0), (x1, y1) in zip(line, line[1:]):
        d = math.hypot(x1 - x0, y1 - y0)
        if at <= d or (x1, y1) == line[-1]:
            t = 0 if d == 0 else min(1.0, at / d)
            return x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        at -= d
    return line[-1]

def dots_along(legs, prizes, step=36):
    """Dots along each leg (a polyline), evenly spaced on it about `step` apart,
    its ends included (a corner gets one dot), none under a prize disc
    (x, y, radius)."""
    dots = []
    for line in legs:
        length = sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(line, line[1:]))
        n = max(1, round(length / step))
        for k in range(n + 1):
            x, y = point_at(line, length * k / n)
            pos = (round(x, 2), round(y, 2))
            if pos not in dots and all(math.hypot(x - px, y - py) > r for px, py, r in prizes):
                dots.append(pos)
    return dots

def road():
    W, H = 660, 1120
    # Serpentine: (x, y, is_road). Point 0 is the start. Rows turn at the sides;
    # the last prize sits on top in the middle, and the road bends up to it from
    # the ninth along a quarter ellipse (two waypoints on it for the marker).
    bend = arc(0, 170, 220, 155, 0, 90, 24)
    pts = [(-220, -400, True),
           (-220, -290, False), (0, -290, False), (220, -290, False),
           (220, -175, True),
           (220, -60, False), (0, -60, False), (-220, -60, False),
           (-220, 55, True),
           (-220, 170, False), (0, 170, False), (220, 170, False),
           (round(bend[8][0], 1), round(bend[8][1], 1), True), (round(bend[16][0], 1), round(bend[16][1], 1), True),
           (0, 325, False)]
    assert sum(1 for p in pts if not p[2]) == 10
    sizes = [124 if i == len(pts) - 1 else 100 for i in range(len(pts))]
    # Dots run from the first prize to the last one; the start point below the
    # first prize gets none, so the road never trails past its ends.
    first = next(i for i, p in enumerate(pts) if not p[2])
    legs = [[(x0, y0), (x1, y1)] for (x0, y0, _), (x1, y1, _) in zip(pts[first:11], pts[first + 1:12])]
    legs.append(bend)
    prizes = [(x, y, sizes[i] / 2 + 8) for i, (x, y, is_road) in enumerate(pts) if not is_road]
    deco = [node("img_road", [rect(pos, (16, 16)), image(ICONS + "UI_Dot_Off", hexc("#B9773C"))])
            for pos in dots_along(legs, prizes)]
    points = []
    for i, (x, y, is_road) in enumerate(pts):
        big = i == len(pts) - 1
        s = 124 if big else 100
        kids = [
            node("img_coin", [rect((0, 0), (64, 64)), image(ICONS + "UI_Icon_Coin")], active=False),
            node("img_key", [rect((0, 0), (64, 64)), image(ICONS + "UI_Icon_Key")], active=False),
            node("img_gift_off", [rect((0, 4), (s - 20, s - 20)), image("Sprites/UI/Boxes/UI_Icon_Box_0%d_Off_Small" % (3 if big else 1))], active=False),
            node("img_gift_on", [rect((0, 4), (s - 20, s - 20)), image("Sprites/UI/Boxes/UI_Icon_Box_0%d_On_Small" % (3 if big else 1))], active=False),
            node("img_check", [rect((0, 0), (60, 60)), image(ICONS + "UI_Icon_Check")], active=False),
            node("txt_num_bg", [rect((s / 2 - 14, -s / 2 + 14), (44, 44)), image("Sprites/UI/Circle", NAVY)],
                 [node("txt_num", [rect((0, 1), (44, 40)), text("1", 24, CREAM)])]),
        ]
        comps = [rect((x, y), (s, s)), image("Sprites/UI/Circle", raycast=False),
                 {"type": "Obj_Point", "is_road": is_road}]
        points.append(node("obj_point_%02d" % i, comps, kids))
    keys = []
    for k in range(3):
        keys.append(node("img_key_slot", [rect((-90 + 90 * k, 0), (76, 76)), image(ICONS + "UI_Icon_Key", [0.2, 0.2, 0.3, 0.45])],
                         [node("img_key_on", [fill_rect(), image(ICONS + "UI_Icon_Key")], active=False)]))
    children = [
        "REWARD ROAD",
        node("img_well", [rect((0, -10), (W - 60, H - 250)), image(KIT + "UI_Panel_Inner", SAND, sliced=True)]),
        node("obj_keys", [rect((0, 440), (320, 84)), image(KIT + "UI_Panel_Dark", sliced=True)], keys),
        node("obj_road", [rect((0, 0), (W, H))], deco),
        node("obj_points", [rect((0, 0), (W, H))], points),
        node("img_my_point", [rect((0, 0), (72, 96), pivot=(0.5, -0.3)), image("Sprites/UI/Stage/UI_Stage_Pick")]),
        button("btn_retry", (-150, -495), (260, 104), "UI_Btn_Orange_0", "Retry", "UI_Icon_Retry", active=False),
        button("btn_main", (150, -495), (260, 104), "UI_Btn_Green_0", "Map", "UI_Icon_Home", active=False),
    ]
    return finish(popup("Popup_Game_Map", "CGameRewardPopup", (W, H), children))

# ---- reward cards ----

def card(i, x):
    bar = node("slider_val", [rect((0, -58), (160, 30)), image(KIT + "UI_Bar_Frame", sliced=True),
                              {"type": "Slider", "interactable": False, "transition": 0,
                               "fillRect": {"node": "@/Fill Area/Fill", "component": "RectTransform"},
                               "maxValue": 20, "value": 0}],
               [node("Fill Area", [rect((0, 0), (-10, -10), (0, 0), (1, 1))],
                     [node("Fill", [fill_rect(), image(KIT + "UI_Bar_Fill_Green", sliced=True, imageType=3, fillMethod=0, fillOrigin=0)])])])
    gun = node("obj_gun", [rect((0, 0), (190, 270))], [
        node("img_gun", [rect((0, 22), (164, 82)), image("Sprites/UI/Guns/UI_Icon_Gun_Sniper_01", preserveAspect=True)]),
        # The rank colours are bright: the letter sits on a dark disc to read on the light card.
        node("img_rank", [rect((-66, 104), (50, 50)), image("Sprites/UI/Circle", NAVY)],
             [node("txt_rank", [rect((0, 1), (50, 44)), text("B", 32, hexc("#06FDE3"))])]),
        bar,
        node("txt_gun_val", [rect((0, -96), (180, 40)), text("0/20", 30, INK)]),
    ])
    item = node("obj_item", [rect((0, 0), (190, 270))], [
        node("img_item", [rect((0, 24), (110, 110)), image(ICONS + "UI_Icon_Coin")]),
        node("txt_item_val", [rect((0, -70), (180, 56)), text("0", 44, GOLD)]),
    ], active=False)
    ads = node("obj_ads", [rect((0, 0), (190, 270))], [
        node("img_ads", [rect((0, 10), (100, 100)), image(ICONS + "UI_Icon_Video")]),
    ], active=False)
    return node("obj_card_%d" % i, [rect((x, 0), (190, 270)), image(KIT + "UI_Card_Frame", sliced=True),
                                    {"type": "Obj_Reward_Card"}], [
        node("img_card", [fill_rect(), image(KIT + "UI_Card_Frame_Locked", sliced=True)]),
        gun, item, ads,
        node("btn_main", [fill_rect(), image("", [1, 1, 1, 0], raycast=True), {"type": "Button"}]),
    ])

def cards(name, box):
    # The star gift's cards come out of a gift box; the road's and the roulette's have none.
    W, H = (680, 860) if box else (680, 620)
    cy = -60 if box else 20
    children = [
        "REWARDS",
        button("btn_main", (0, -H / 2 + 90), (280, 104), "UI_Btn_Green_0", "OK", active=False),
    ]
    if box:
        children.append(node("img_shine", [rect((0, 230), (300, 300)), image(ICONS + "UI_Fx_Shine", [1, 1, 1, 0.8])]))
    children += [
        node("img_box_close", [rect((0, 230), (210, 210)), image("Sprites/UI/Boxes/UI_Icon_Box_01_Big_Off")], active=False),
        node("img_box_open", [rect((0, 230), (210, 210)), image("Sprites/UI/Boxes/UI_Icon_Box_01_Big_On")], active=False),
        node("obj_cards", [rect((0, cy), (660, 280))], [card(i, x) for i, x in enumerate((-205, 0, 205))]),
    ]
    return finish(popup(name, "CRewardPopup", (W, H), children))

# ---- roulette ----

def roulette():
    W, H = 680, 1000
    R = 280
    wedges, cells = [], []
    for k in range(8):
        wedges.append(node("img_wedge_%d" % k, [rect((0, 0), (2 * R - 24, 2 * R - 24)),
                                               image("Sprites/UI/Circle", CREAM if k % 2 == 0 else SKY_LIGHT,
                                                     imageType=3, fillMethod=4, fillOrigin=2, fillClockwise=True,
                                                     fillAmount=0.125)], rotation=-45 * k))
    for k in range(8):
        a = k * 45 + 22.5
        r = 172
        x, y = r * math.sin(math.radians(a)), r * math.cos(math.radians(a))
        cells.append(node("obj_cell_%d" % k, [rect((round(x, 2), round(y, 2)), (150, 150))], [
            node("img_gun", [rect((0, 22), (130, 65)), image("Sprites/UI/Guns/UI_Icon_Gun_Sniper_01", preserveAspect=True)], active=False),
            node("img_coin", [rect((0, 22), (70, 70)), image(ICONS + "UI_Icon_Coin")], active=False),
            node("txt_roulette", [rect((0, -36), (140, 44)), text("x0", 34, INK)]),
            node("img_line", [rect((0, -4), (140, 140)), image(KIT + "UI_Select_Frame", GOLD, sliced=True)], active=False),
        ], rotation=-a))
    wheel = node("roulette", [rect((0, 20), (2 * R, 2 * R))], [
        node("img_rim", [fill_rect(), image("Sprites/UI/Circle", hexc("#D98E10"))]),
        *wedges,
        *cells,
        node("img_hub", [rect((0, 0), (70, 70)), image("Sprites/UI/Circle", hexc("#B9773C"))]),
    ])
    children = [
        "ROULETTE",
        node("obj_keys", [rect((0, 380), (220, 84)), image(KIT + "UI_Panel_Dark", sliced=True)], [
            node("img_key", [rect((-40, 0), (64, 64)), image(ICONS + "UI_Icon_Key")]),
            node("txt_key", [rect((36, 2), (100, 60)), text("x3", 42, CREAM)]),
        ]),
        wheel,
        node("img_pointer", [rect((0, 20 + R + 6), (72, 80)), image(ICONS + "UI_Pointer")]),
        button("btn_skip", (0, -400), (280, 104), "UI_Btn_Blue_0", "Skip", active=False),
        button("btn_close", (0, -400), (280, 104), "UI_Btn_Green_0", "OK", active=False),
    ]
    return finish(popup("Popup_Roulette", "CPopupRoulette", (W, H), children))

# ---- sample scene: the main scene with three buttons that open the popups ----

def strip_comments(t):
    return re.sub(r"^\s*//.*$", "", t, flags=re.M)

def sample():
    main = json.loads(strip_comments((ASSETS / "Scenes/01.MainScene.json").read_text()))
    # A compact row along the bottom edge, below the main screen's own buttons.
    buttons = node("obj_reward_sample", [rect((0, 40), (720, 64)), {"type": "CRewardSample"}], [
        button("btn_sample_road", (-230, 0), (210, 64), "UI_Btn_Green_0", "Road", text_size=30),
        button("btn_sample_cards", (0, 0), (210, 64), "UI_Btn_Orange_0", "Cards", text_size=30),
        button("btn_sample_roulette", (230, 0), (210, 64), "UI_Btn_Blue_0", "Roulette", text_size=30),
    ])

    def find(n, name):
        if n.get("name") == name:
            return n
        for ch in n.get("children", []):
            f = find(ch, name)
            if f:
                return f
        return None
    path = None
    for top in main["nodes"]:
        bottom = find(top, "BottomUIs")
        if bottom:
            bottom.setdefault("children", []).append(buttons)
            path = "UIRoot/Canvas/BottomUIs/obj_reward_sample"
    # "@self" in scene files: paths start with the top-level node's name.
    resolve_self(buttons, path.rsplit("/", 1)[0])
    # First of all: a fresh process opening the sample stays in it.
    main["nodes"].insert(0, {"name": "SampleBoot", "components": [{"type": "CRewardSampleBoot"}]})
    return main

def dump(obj, header):
    return header + json.dumps(obj, indent=1, ensure_ascii=False) + "\n"

HDR = "// Made by tools/gen_reward_popups.py; edit the generator, not this file.\n"

def outputs():
    return {
        ASSETS / "Prefabs/Popup/Popup_Game_Map.json": dump(road(), HDR),
        ASSETS / "Prefabs/Popup/Popup_Game_Reward.json": dump(cards("Popup_Game_Reward", False), HDR),
        ASSETS / "Prefabs/Popup/Popup_Main_Reward.json": dump(cards("Popup_Main_Reward", True), HDR),
        ASSETS / "Prefabs/Popup/Popup_Roulette.json": dump(roulette(), HDR),
        ASSETS / "Scenes/RewardSample.json": dump(sample(), HDR),
    }

def main():
    check = "--check" in sys.argv[1:]
    bad = 0
    for path, data in outputs().items():
        if check:
            if not path.exists() or path.read_text() != data:
                print("%s: differs from what tools/gen_reward_popups.py writes" % path.relative_to(ROOT))
                bad = 1
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(data)
    return bad

if __name__ == "__main__":
    sys.exit(main())
