#!/usr/bin/env python3
"""Writes the templates of the stage, rule reward and result popups under
assets/Prefabs/Popup/. The layout lives here as code so the five popups share
one look (frame, ribbon, buttons) and can be remade; the JSON files are the
committed output. `--check` fails when a committed file differs."""
import json
import sys
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "assets" / "Prefabs" / "Popup"
KIT = "Sprites/UI/Kit/"
ICON = "Sprites/UI/Icons/"
UI_LAYER = 5

CREAM = [1.0, 0.969, 0.91, 1]
INK = [0.169, 0.137, 0.251, 1]
GOLD = [1.0, 0.824, 0.247, 1]
WHITE = [1, 1, 1, 1]
GRAY_DARK = [0.42, 0.451, 0.518, 1]
RED = [0.949, 0.353, 0.306, 1]


def rt(size, pos=(0, 0), amin=(0.5, 0.5), amax=(0.5, 0.5), pivot=None):
    c = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
         "sizeDelta": list(size), "anchoredPosition": list(pos)}
    if pivot is not None:
        c["pivot"] = list(pivot)
    return c


def image(sprite, sliced=False, color=None, raycast=False, aspect=False):
    c = {"type": "Image", "sprite": sprite}
    if sliced:
        # The kit's sliced sprites are painted at 100 pixels per unit; the
        # screen layout counts one pixel per unit.
        c["imageType"] = 1
        c["pixelsPerUnitMultiplier"] = 0.01
    if color is not None:
        c["color"] = color
    if aspect:
        c["preserveAspect"] = True
    c["raycastTarget"] = raycast
    return c


def text(value, size, color=WHITE, align=4):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
            "raycastTarget": False}


class N:
    def __init__(self, name, size, pos=(0, 0), comps=(), children=(), active=True, button=False, rot=None, **kw):
        self.name, self.active, self.button, self.rot = name, active, button, rot
        self.comps = [rt(size, pos, **kw)] + list(comps)
        self.children = list(children)

    def emit(self, path):
        me = f"{path}/{self.name}" if path else self.name
        comps = list(self.comps)
        if self.button:
            comps.append({"type": "Button", "targetGraphic": {"node": me.split("/", 1)[1], "component": "Image"}})
            comps += [{"type": "CTouchScaler"}, {"type": "CTouchSndPlayer"}, {"type": "CTouchInteractable"}]
        out = {"name": self.name, "layer": UI_LAYER}
        if not self.active:
            out["active"] = False
        if self.rot is not None:
            out["rotation"] = [0, 0, self.rot]
        out["components"] = comps
        if self.children:
            out["children"] = [c.emit(me) for c in self.children]
        return out


def label(name, value, size, pos, box=(520, 70), color=WHITE, **kw):
    return N(name, box, pos, [text(value, size, color)], **kw)


def kit_button(name, colour, caption, pos, size=(240, 104), icon=None):
    # White reads on the coloured kit buttons; the light grey one takes ink.
    ink = INK if colour == "Gray" else WHITE
    kids = []
    if icon is not None:
        kids.append(N("img_icon", (56, 56), (-size[0] / 2 + 44, 4), [image(ICON + icon, aspect=True)]))
        kids.append(label("txt_label", caption, 36, (26, 4), box=(size[0] - 70, 70), color=ink))
    else:
        kids.append(label("txt_label", caption, 38, (0, 4), box=(size[0] - 20, 70), color=ink))
    return N(name, size, pos, [image(KIT + f"UI_Btn_{colour}_0", sliced=True, raycast=True)], kids, button=True)


def close_button(width, height):
    return N("btn_close", (80, 80), (width / 2 - 34, height / 2 - 34),
             [image(ICON + "UI_Icon_Close", raycast=True)], button=True)


def frame(width, height, title, kids, title_y=None, closable=False):
    """Contents: the frame, the ribbon with its title, then `kids`. A closable
    popup gets a shorter ribbon, leaving the frame's top-right corner to its close
    button."""
    ty = height / 2 - 6 if title_y is None else title_y
    ribbon = width - 180 if closable else width - 40
    base = [
        N("img_frame", (width, height), (0, 0), [image(KIT + "UI_Popup_Frame", sliced=True, raycast=True)]),
        N("img_title", (ribbon, 116), (0, ty), [image(KIT + "UI_Title_Ribbon", sliced=True)],
          [label("txt_title", title, 44, (0, 10), box=(width - 200, 70))]),
    ]
    return N("Contents", (width, height), (0, 0), [], base + kids)


def popup(name, component, contents, fields=None):
    comp = {"type": component}
    comp.update(fields or {})
    root = {"name": name, "layer": UI_LAYER,
            "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                            "sizeDelta": [0, 0]}, comp],
            "children": [contents.emit(name)]}
    return root


# ---- the stage popup -------------------------------------------------------------

def strip_cells():
    """Six cells below the strip "item". A strip at height h shows, in the middle
    of its window, the cell at local height -h; cell c sits at -(c * 100 + 5), so
    the spin's end heights 305, 405, 105 and 205 show prizes 0, 1, 2 and 3."""
    cells = []
    for c in range(6):
        cells.append(N(f"cell_{c}", (280, 100), (0, -(c * 100 + 5)), [], [
            N("img_slot_item", (180, 86), (0, 0), [image(ICON + "UI_Icon_Coin", aspect=True)]),
            # Amounts are written for coin prizes only: a gun prize shows none.
            N("txt_slot_txt", (90, 50), (70, -20), [text("", 38, GOLD)]),
        ]))
    return cells


def stage_popup():
    w, h = 600, 760
    slot = N("obj_slot", (480, 250), (0, -10), [image(KIT + "UI_Panel_Inner", sliced=True, raycast=True)], [
        label("txt_slot_title", "LUCKY SLOT", 30, (0, 92), box=(400, 44), color=INK),
        N("slot_window", (300, 112), (0, 8), [image(KIT + "UI_Panel_Dark", sliced=True)], [
            N("slot_mask", (300, 112), (0, 0), [{"type": "RectMask"}], [
                N("item", (280, 100), (0, 305), [], strip_cells()),
            ]),
        ]),
        N("img_slot_select", (328, 140), (0, 8), [image(KIT + "UI_Select_Frame", sliced=True)], active=False),
        # The pay line: a pointer on each side of the window, both pointing in.
        N("img_pointer_l", (36, 40), (-176, 8), [image(ICON + "UI_Pointer", aspect=True)], rot=90),
        N("img_pointer_r", (36, 40), (176, 8), [image(ICON + "UI_Pointer", aspect=True)], rot=-90),
        N("obj_unlock", (400, 60), (0, -86), [], [
            N("img_video", (52, 52), (-120, 0), [image(ICON + "UI_Icon_Video", aspect=True)]),
            label("txt_unlock", "Tap to spin!", 30, (30, 0), box=(260, 50), color=INK),
        ]),
        N("obj_lock", (400, 60), (0, -86), [], [
            N("img_lock", (48, 48), (-130, 0), [image(ICON + "UI_Icon_Lock", aspect=True)]),
            label("txt_lock", "Opens at stage 5", 28, (30, 0), box=(280, 50), color=GRAY_DARK),
        ], active=False),
    ], button=True)
    gift_cells = []
    for i in range(4):
        gift_cells.append(N(f"img_slot_item_{i}", (220, 120), (0, -4), [], [
            N("img_icon", (160, 90), (0, 0), [image(ICON + "UI_Icon_Coin", aspect=True)]),
            N("txt_val", (100, 56), (70, -30), [text("", 40, GOLD)]),
        ], active=False))
    gift = N("gift_item", (480, 250), (0, -10), [image(KIT + "UI_Panel_Inner", sliced=True)], [
        N("img_shine", (240, 240), (0, -4), [image(ICON + "UI_Fx_Shine", color=[1, 1, 1, 0.55])]),
        label("txt_gift_title", "YOUR PRIZE", 30, (0, 92), box=(400, 44), color=INK),
    ] + gift_cells, active=False)
    kids = [
        label("txt_stage_caption", "STAGE", 30, (0, 220), box=(300, 44), color=GRAY_DARK),
        label("txt_level", "1", 92, (0, 160), box=(300, 110), color=INK),
        slot, gift,
        kit_button("btn_play", "Green", "PLAY", (0, -260), size=(300, 112), icon="UI_Icon_Play"),
        close_button(w, h),
    ]
    return popup("Popup_Stage", "CStagePopup", frame(w, h, "READY?", kids, closable=True), {"slot_speed": 60})


def rule_reward_popup():
    w, h = 560, 640
    kids = [
        label("txt_msg", "The slot gives you", 30, (0, 180), box=(460, 50), color=GRAY_DARK),
        N("img_shine", (340, 340), (0, 30), [image(ICON + "UI_Fx_Shine", color=[1, 1, 1, 0.7])]),
        N("img_slot_item", (240, 140), (0, 30), [image(ICON + "UI_Icon_Coin", aspect=True)]),
        N("txt_slot_txt", (140, 80), (96, -30), [text("", 60, GOLD)]),
        label("txt_hint", "For your next play of this stage", 24, (0, -110), box=(480, 40), color=GRAY_DARK),
        kit_button("btn_play", "Green", "PLAY", (0, -210), size=(300, 112), icon="UI_Icon_Play"),
        close_button(w, h),
    ]
    return popup("Popup_Rule_Reward", "CRuleReward", frame(w, h, "SLOT PRIZE", kids, closable=True))


# ---- the result popups -----------------------------------------------------------

STAR_POS = [(-150, 0), (0, 34), (150, 0)]
STAR_SCALE_SHOWN = [0.75, 1.0, 0.75]


def star_row(y, big=True, sizes=None):
    on, off = ("UI_Icon_Star_Big_On", "UI_Icon_Star_Big_Off") if big else ("UI_Icon_Star_On", "UI_Icon_Star_Off")
    size = 160 if big else 110
    bg, fg = [], []
    for i, (x, dy) in enumerate(STAR_POS):
        s = size * (STAR_SCALE_SHOWN[i] if big else 1.0)
        px = x if big else x * 0.7
        bg.append(N(f"img_star_off_{i}", (s, s), (px, dy if big else 0), [image(ICON + off)]))
        # The shown stars are scaled by their tweens to 0.75 / 1 / 0.75: their
        # rect is the full size.
        fg.append(N(f"img_star_{i}", (size, size), (px, dy if big else 0), [image(ICON + on)]))
    return [N("obj_star_bg", (480, 200), (0, y), [], bg), N("obj_star", (480, 200), (0, y), [], fg)]


def success_popup():
    w, h = 600, 620
    kids = star_row(130) + [
        label("txt_score", "SCORE 0", 44, (0, -20), box=(480, 64), color=INK),
        N("obj_coin", (300, 90), (0, -130), [image(KIT + "UI_Panel_Dark", sliced=True)], [
            N("img_coin", (72, 72), (-90, 0), [image(ICON + "UI_Icon_Coin", aspect=True)]),
            N("txt_coin", (170, 70), (30, 2), [text("0", 48, GOLD)]),
        ]),
        label("txt_hint", "Rewards on the road ahead!", 26, (0, -230), box=(480, 40), color=GRAY_DARK),
    ]
    return popup("Popup_Game_Result", "CGameSuccessPopup", frame(w, h, "STAGE CLEAR", kids))


def fail_popup():
    w, h = 600, 600
    kids = [
        N("img_heart", (130, 130), (0, 120), [image(ICON + "UI_Icon_Heart", aspect=True)], [
            label("txt_minus", "-1", 44, (80, -40), box=(100, 60), color=RED),
        ]),
        label("txt_score", "SCORE 0", 44, (0, -10), box=(480, 64), color=INK),
        label("txt_msg", "Not enough points this time", 28, (0, -70), box=(480, 44), color=GRAY_DARK),
        kit_button("btn_retry", "Green", "RETRY", (-130, -190), icon="UI_Icon_Retry"),
        kit_button("btn_main", "Blue", "HOME", (130, -190), icon="UI_Icon_Home"),
    ]
    return popup("Popup_Game_Fail", "CGameFailPopup", frame(w, h, "STAGE FAILED", kids))


def chance_popup():
    w, h = 600, 640
    kids = star_row(150, big=False) + [
        N("img_bullets", (110, 110), (0, 30), [image(ICON + "UI_Icon_Bullets", aspect=True)]),
        label("txt_msg", "Out of bullets!", 40, (0, -50), box=(480, 60), color=INK),
        label("txt_offer", "Watch a video for 3 more", 28, (0, -100), box=(480, 44), color=GRAY_DARK),
        kit_button("btn_add", "Green", "+3", (-130, -210), icon="UI_Icon_Video"),
        kit_button("btn_play", "Gray", "GIVE UP", (130, -210)),
    ]
    return popup("Popup_Game_Chance", "CGameChancePopup", frame(w, h, "SECOND CHANCE", kids))


POPUPS = {
    "Popup_Stage": (stage_popup, "The stage popup: stage number, slot and play button."),
    "Popup_Rule_Reward": (rule_reward_popup, "The prize the stage popup's slot has won."),
    "Popup_Game_Result": (success_popup, "A won stage: stars, score and coins."),
    "Popup_Game_Fail": (fail_popup, "A lost stage: a life taken, retry or home."),
    "Popup_Game_Chance": (chance_popup, "Out of bullets: three more for a video, or give up."),
}


def render(name):
    make, note = POPUPS[name]
    return f"// {note}\n// Made by tools/gen_popups.py; edit that and run it again.\n" + \
        json.dumps(make(), indent=1) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    OUT.mkdir(parents=True, exist_ok=True)
    stale = []
    for name in POPUPS:
        path = OUT / f"{name}.json"
        body = render(name)
        if check:
            if not path.exists() or path.read_text() != body:
                stale.append(str(path))
        else:
            path.write_text(body)
    if stale:
        print("out of date (run tools/gen_popups.py):\n  " + "\n  ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
