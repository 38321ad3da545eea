#!/usr/bin/env python3
"""Writes the templates of the settings popups, the gun book and the gun popup
(assets/Prefabs/Popup). Standard library only.

    python3 tools/gen_popup_content.py          # rewrite the files
    python3 tools/gen_popup_content.py --check  # fail when a committed file differs
"""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
UI = 5
KIT = "Sprites/UI/Kit/"
ICONS = "Sprites/UI/Icons/"
GUNS = "Sprites/UI/Guns/"
WHITE = (1, 1, 1, 1)
CREAM = (1.0, 0.97, 0.91, 1)
GOLD = (1.0, 0.88, 0.14, 1)
MINT = (0.27, 1.0, 0.84, 1)
INK = (0.36, 0.24, 0.16, 1)
STAND = (0.16, 0.18, 0.26, 1)
DIM_W = (0.75, 0.8, 0.88, 1)
BACKDROP = (0.09, 0.1, 0.15, 1)
AMBER = (0.78, 0.45, 0.08, 1)
RANK_DISC = (0.16, 0.25, 0.43, 1)
SWITCH_INK = (0.13, 0.2, 0.3, 1)
CARDS_PER_KIND = 7


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False, inset=0):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-inset, -inset]}
    r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot is not None:
        r["pivot"] = list(pivot)
    return r


def ui(name, rt, *components, children=None, active=True, scale=None):
    node = {"name": name, "layer": UI, "components": [rt, *components]}
    if not active:
        node["active"] = False
    if scale is not None:
        node["scale"] = list(scale)
    if children:
        node["children"] = children
    return node


def image(sprite, sliced=False, color=None, hit=False, filled=False):
    """Sliced kit sprites are authored at 100 pixels per unit; the canvas has 1."""
    c = {"type": "Image", "sprite": sprite, "imageType": 3 if filled else 1 if sliced else 0}
    if sliced:
        c["pixelsPerUnitMultiplier"] = 0.01
    if filled:
        c["fillMethod"] = 0
        c["fillOrigin"] = 0
    if not hit:
        c["raycastTarget"] = False
    if color is not None:
        c["color"] = list(color)
    return c


def text(value, size, align=4, color=WHITE, rich=False):
    c = {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": list(color),
         "raycastTarget": False}
    if rich:
        c["richText"] = True
    return c


def button(name, pos, size, sprite, children=(), sliced=True, active=True):
    return ui(name, rect(pos=pos, size=size), image(sprite, sliced=sliced, hit=True), {"type": "Button"},
              {"type": "CTouchScaler"}, {"type": "CTouchSndPlayer"}, children=list(children), active=active)


def label(value, size=34, pos=(0, 0), box=(200, 60), color=WHITE, align=4):
    return ui("txt_label", rect(pos=pos, size=box), text(value, size, align=align, color=color))


def bar(name, fill, size, at, pos=(0, 0), max_value=1.0, children=(), active=True, tint=None):
    """A slider shown as a bar. `at`: the bar's parent path from the template's root;
    `tint` deepens the fill where white text sits on it."""
    path = (at + "/" if at else "") + name
    return ui(name, rect(pos=pos, size=size), image(KIT + "UI_Bar_Frame", sliced=True),
              {"type": "Slider", "interactable": False, "transition": 0,
               "fillRect": {"node": path + "/fill_area/fill", "component": "RectTransform"},
               "minValue": 0, "maxValue": max_value, "value": 0},
              children=[ui("fill_area", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                         "sizeDelta": [-14, -12]},
                           children=[ui("fill", rect(stretch=True), image(KIT + fill, filled=True, color=tint))]),
                        *children], active=active)


def popup(name, kind, size, contents, time_scale=1):
    return {"name": name, "layer": UI,
            "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                            "sizeDelta": [0, 0]},
                           {"type": kind, "ShowTimeScale": time_scale, "CloseTimeScale": 1}],
            "children": [ui("Contents", rect(size=size), children=contents)]}


def frame(title, size):
    w, h = size
    return [ui("img_frame", rect(stretch=True), image(KIT + "UI_Popup_Frame", sliced=True, hit=True)),
            ui("img_title", rect(pos=(0, h / 2 - 10), size=(420, 112)), image(KIT + "UI_Title_Ribbon", sliced=True),
               children=[ui("txt_title", rect(pos=(0, 8), size=(360, 70)), text(title, 44, color=WHITE))])]


# ---- settings ------------------------------------------------------------------------

def switch(name, icon, caption, x):
    on = name.replace("btn_", "img_") + "_on"
    off = name.replace("btn_", "img_") + "_off"
    return button(name, (x, 40), (210, 190), KIT + "UI_Btn_Mint_0", children=[
        ui(on, rect(pos=(0, 28), size=(96, 96)), image(ICONS + icon + "_On")),
        ui(off, rect(pos=(0, 28), size=(96, 96)), image(ICONS + icon + "_Off"), active=False),
        # Dark: it reads on the mint switch and on the light grey one (muted).
        label(caption, 32, pos=(0, -48), box=(200, 50), color=SWITCH_INK),
    ])


def icon_button(name, x, sprite, icon, caption):
    return button(name, (x, -165), (232, 110), KIT + sprite, children=[
        ui("img_icon", rect(pos=(-70, 4), size=(62, 62)), image(ICONS + icon)),
        label(caption, 32, pos=(28, 4), box=(150, 60))])


def setting_popup(name, kind, game):
    size = (580, 560)
    contents = frame("SETTINGS", size) + [
        button("btn_close", (236, 232), (80, 80), ICONS + "UI_Icon_Close", sliced=False),
        switch("btn_music", "UI_Icon_Music", "MUSIC", -120),
        switch("btn_effect", "UI_Icon_Sound", "SOUND", 120),
    ]
    if game:
        contents += [icon_button("btn_home", -124, "UI_Btn_Blue_0", "UI_Icon_Home", "HOME"),
                     icon_button("btn_retry", 124, "UI_Btn_Orange_0", "UI_Icon_Retry", "RETRY")]
    else:
        contents += [button("btn_quit", (0, -165), (320, 110), KIT + "UI_Btn_Red_0",
                            children=[label("QUIT GAME", 36, box=(280, 60))])]
    return popup(name, kind, size, contents, time_scale=0 if game else 1)


# ---- gun popup -----------------------------------------------------------------------

def gun_popup():
    size = (600, 660)
    return popup("Popup_Gun", "CGunPopup", size, frame("NEW GUN!", size) + [
        ui("img_shine", rect(pos=(0, 60), size=(440, 440)), image(ICONS + "UI_Fx_Shine", color=(1, 1, 1, 0.55))),
        ui("img_item", rect(pos=(0, 60), size=(440, 220)), image(GUNS + "UI_Icon_Gun_Sniper_00"),
           active=False, scale=(0.3, 0.3, 1)),
        ui("txt_name", rect(pos=(0, -140), size=(500, 70)), text("", 50, color=INK)),
        button("btn_main", (0, -240), (260, 100), KIT + "UI_Btn_Green_0", children=[label("OK", 40)]),
    ])


# ---- gun book ------------------------------------------------------------------------

CARD_W, CARD_H = 204, 262


def card(i, at):
    path = at + "/card_%d" % i
    col, row = i % 3, i // 3
    pos = (-224 + col * 224, -CARD_H / 2 - 10 - row * (CARD_H + 16))
    return ui("card_%d" % i, rect(anchor=(0.5, 1), pos=pos, size=(CARD_W, CARD_H)),
              image(KIT + "UI_Card_Frame", sliced=True, hit=True), {"type": "Button"}, {"type": "CGunInfo"},
              children=[
                  ui("img_bg", rect(pos=(0, 34), size=(176, 130)), image(KIT + "UI_Panel_Inner", sliced=True)),
                  ui("img_gun", rect(pos=(0, 40), size=(180, 90)), image(GUNS + "UI_Icon_Gun_Sniper_00")),
                  # The rank colours are bright: the letter sits on a dark disc.
                  ui("img_rank", rect(pos=(-70, 100), size=(48, 48)), image("Sprites/UI/Circle", color=RANK_DISC),
                     children=[ui("txt_rank", rect(pos=(0, 1), size=(48, 44)), text("B", 30))]),
                  ui("img_check", rect(pos=(68, 104), size=(52, 52)), image(ICONS + "UI_Icon_Check"), active=False),
                  ui("img_lock", rect(pos=(0, 34), size=(64, 64)), image(ICONS + "UI_Icon_Lock"), active=False),
                  ui("img_use", rect(pos=(0, -56), size=(184, 42)), image(KIT + "UI_Panel_Dark", sliced=True)),
                  ui("obj_name", rect(pos=(0, -56), size=(184, 42)), children=[
                      ui("txt_name", rect(stretch=True), text("", 28, color=CREAM))]),
                  bar("slider_puzzle", "UI_Bar_Fill_Gold", (176, 36), path, pos=(0, -56), max_value=20, tint=AMBER, children=[
                      ui("txt_puzzle", rect(stretch=True), text("0/20", 24, color=WHITE))]),
                  ui("img_selcet", rect(stretch=True, inset=-14), image(KIT + "UI_Select_Frame", sliced=True),
                     active=False),
                  button("btn_select", (0, -106), (150, 44), KIT + "UI_Btn_Green_0", active=False,
                         children=[label("EQUIP", 26, box=(140, 44))]),
              ])


def card_list(name, active):
    at = "Contents/%s/content" % name
    rows = (CARDS_PER_KIND + 2) // 3
    height = rows * (CARD_H + 16) + 24
    return ui(name, rect(pos=(0, -352), size=(690, 540)),
              {"type": "Image", "sprite": "", "color": [1, 1, 1, 0.004]}, {"type": "RectMask"},
              {"type": "ScrollRect", "content": {"node": at, "component": "RectTransform"},
               "horizontal": False, "vertical": True, "movementType": 1, "inertia": True},
              children=[ui("content", rect(anchor=(0.5, 1), pos=(0, 0), size=(690, height), pivot=(0.5, 1)),
                           children=[card(i, at) for i in range(CARDS_PER_KIND)])],
              active=active)


def stat_row(caption, slider, y, at, fill, max_value):
    return [ui("txt_" + slider + "_cap", rect(pos=(-215, y), size=(200, 40)), text(caption, 26, align=3, color=INK)),
            bar("slider_" + slider, fill, (400, 34), at, pos=(90, y), max_value=max_value)]


def info_panel(name, lines):
    return ui(name, rect(pos=(0, 84), size=(660, 174)), image(KIT + "UI_Panel_Inner", sliced=True, hit=True, color=STAND),
              children=[ui(n, rect(pos=(0, y), size=(620, 48)), text("", 28, align=3, rich=True))
                        for n, y in lines], active=False)


def tab(name, caption, x, on):
    return ui(name, rect(pos=(x, -40), size=(320, 84)), image(KIT + "UI_Btn_Gray_0", sliced=True, hit=True),
              {"type": "Toggle", "isOn": on,
               "graphic": {"node": "Contents/obj_tabs/%s/img_on" % name, "component": "Image"},
               "group": {"node": "Contents/obj_tabs", "component": "ToggleGroup"}},
              children=[ui("img_on", rect(stretch=True), image(KIT + "UI_Btn_Mint_0", sliced=True)),
                        label(caption, 36, box=(300, 60), color=SWITCH_INK)])


def rank_badge():
    """The shown gun's rank letter on a dark disc: the rank colours are bright
    and would not read on the cream panel."""
    return ui("img_rank", rect(pos=(-290, 196), size=(72, 72)), image("Sprites/UI/Circle", color=RANK_DISC),
              children=[ui("txt_rank", rect(pos=(0, 2), size=(72, 66)), text("B", 46))])


def backdrop():
    """An opaque, touch-catching backdrop under a full-screen popup: it covers the
    whole canvas, wider screens included, so nothing beneath shows or takes touches."""
    return ui("img_backdrop", rect(stretch=True, inset=-4000), {"type": "Image", "sprite": "", "color": list(BACKDROP)})


def gun_book():
    c = "Contents"
    return popup("Popup_Gun_Book", "CGunBookPopup", (720, 1280), [
        backdrop(),
        ui("img_top", rect(pos=(0, 575), size=(720, 130)), image(KIT + "UI_Panel_Dark", sliced=True, hit=True)),
        button("btn_back", (-300, 575), (90, 90), ICONS + "UI_Icon_Arrow_Left", sliced=False),
        ui("txt_title", rect(pos=(-40, 575), size=(360, 70)), text("GUN BOOK", 46, color=GOLD)),
        ui("img_coin", rect(pos=(190, 575), size=(64, 64)), image(ICONS + "UI_Icon_Coin")),
        ui("txt_coin", rect(pos=(280, 575), size=(120, 60)), text("0", 38, align=3, color=CREAM)),
        # The stand window: the selected gun's picture over a dark well.
        ui("img_stand", rect(pos=(0, 382), size=(680, 300)), image(KIT + "UI_Panel_Inner", sliced=True, color=STAND),
           children=[ui("img_shine", rect(size=(300, 300)), image(ICONS + "UI_Fx_Shine", color=(1, 1, 1, 0.25))),
                     ui("img_show", rect(size=(480, 240)), image(GUNS + "UI_Icon_Gun_Sniper_00"))]),
        ui("img_details", rect(pos=(0, 232), size=(720, 872), pivot=(0.5, 1)),
           image(KIT + "UI_Popup_Frame", sliced=True, hit=True)),
        rank_badge(),
        ui("txt_name", rect(pos=(-20, 196), size=(420, 66)), text("", 44, align=3, color=INK)),
        button("btn_info", (282, 196), (110, 64), KIT + "UI_Btn_Blue_0", children=[label("INFO", 28, box=(100, 50))]),
        ui("obj_slider_sniper", rect(pos=(0, 92), size=(660, 190)), children=
           stat_row("RELOAD", "reload", 50, c + "/obj_slider_sniper", "UI_Bar_Fill_Green", 2.5) +
           stat_row("BULLET SPEED", "speed", 0, c + "/obj_slider_sniper", "UI_Bar_Fill_Blue", 1025) +
           stat_row("SIGHT", "zoom", -50, c + "/obj_slider_sniper", "UI_Bar_Fill_Gold", 125)),
        ui("obj_slider_shotgun", rect(pos=(0, 92), size=(660, 190)), active=False, children=
           stat_row("CHAMBER", "bullet", 30, c + "/obj_slider_shotgun", "UI_Bar_Fill_Green", 16) +
           stat_row("SPREAD", "range", -30, c + "/obj_slider_shotgun", "UI_Bar_Fill_Red", 14)),
        info_panel("obj_sniper_info", [("txt_reload", 55), ("txt_speed", 0), ("txt_zoom", -55)]),
        info_panel("obj_shotgun_info", [("txt_bullet", 30), ("txt_range", -30)]),
        ui("obj_tabs", rect(pos=(0, 0), size=(0, 0)), {"type": "ToggleGroup"}, children=[
            tab("btn_sniper", "SNIPER", -165, True), tab("btn_shotgun", "SHOTGUN", 165, False)]),
        card_list("scroll_spnier", True),
        card_list("scroll_shotgun", False),
    ])


ADS_MARKS = 12


def page_marks():
    step = 52
    x0 = -step * (ADS_MARKS - 1) / 2
    marks = []
    for i in range(ADS_MARKS):
        marks.append(ui("img_item", rect(pos=(x0 + i * step, 0), size=(30, 30)), image(ICONS + "UI_Dot_On")))
        marks.append(ui("img_arrow", rect(pos=(x0 + i * step + step / 2, 0), size=(14, 14)),
                        image(ICONS + "UI_Icon_Arrow_Right", color=(1, 1, 1, 0.6))))
    return ui("img_title", rect(pos=(0, -40), size=(680, 60)), image(KIT + "UI_Panel_Dark", sliced=True),
              children=marks)


def ads_popup():
    return popup("Popup_Main_Ads", "CMainAdsPopup", (720, 1280), [
        backdrop(),
        ui("img_top", rect(pos=(0, 575), size=(720, 130)), image(KIT + "UI_Panel_Dark", sliced=True, hit=True)),
        button("btn_back", (-300, 575), (90, 90), ICONS + "UI_Icon_Arrow_Left", sliced=False),
        ui("txt_title", rect(pos=(-40, 575), size=(360, 70)), text("FREE GUN", 46, color=GOLD)),
        ui("img_coin", rect(pos=(190, 575), size=(64, 64)), image(ICONS + "UI_Icon_Coin")),
        ui("txt_coin", rect(pos=(280, 575), size=(120, 60)), text("0", 38, align=3, color=CREAM)),
        ui("img_stand", rect(pos=(0, 382), size=(680, 300)), image(KIT + "UI_Panel_Inner", sliced=True, color=STAND),
           children=[ui("img_shine", rect(size=(300, 300)), image(ICONS + "UI_Fx_Shine", color=(1, 1, 1, 0.25))),
                     ui("img_show", rect(size=(480, 240)), image(GUNS + "UI_Icon_Gun_Sniper_00"))]),
        ui("img_details", rect(pos=(0, 232), size=(720, 680), pivot=(0.5, 1)),
           image(KIT + "UI_Popup_Frame", sliced=True, hit=True)),
        rank_badge(),
        ui("txt_name", rect(pos=(-20, 196), size=(420, 66)), text("", 44, align=3, color=INK)),
        button("btn_info", (282, 196), (110, 64), KIT + "UI_Btn_Blue_0", children=[label("INFO", 28, box=(100, 50))]),
        ui("txt_pieces_cap", rect(pos=(-215, 110), size=(200, 40)), text("PIECES", 28, align=3, color=INK)),
        bar("slider_ads", "UI_Bar_Fill_Gold", (400, 44), "Contents", pos=(90, 110), max_value=20, tint=AMBER, children=[
            ui("txt_puzzle", rect(stretch=True), text("0/20", 28, color=WHITE))]),
        ui("txt_coin_cap", rect(pos=(-215, 40), size=(200, 40)), text("PER AD", 28, align=3, color=INK)),
        ui("img_ads_coin", rect(pos=(-80, 40), size=(56, 56)), image(ICONS + "UI_Icon_Coin")),
        ui("txt_ads_coin", rect(pos=(40, 40), size=(160, 56)), text("0", 38, align=3, color=INK)),
        info_panel("obj_sniper_info", [("txt_reload", 55), ("txt_speed", 0), ("txt_zoom", -55)]),
        info_panel("obj_shotgun_info", [("txt_bullet", 30), ("txt_range", -30)]),
        page_marks(),
        button("btn_prev", (-290, -170), (96, 96), ICONS + "UI_Icon_Arrow_Left", sliced=False),
        button("btn_next", (290, -170), (96, 96), ICONS + "UI_Icon_Arrow_Right", sliced=False),
        ui("obj_ads", rect(pos=(0, -170), size=(400, 150)), children=[
            button("btn_get", (0, 0), (380, 140), KIT + "UI_Btn_Green_0", children=[
                ui("img_video", rect(pos=(-120, 4), size=(84, 84)), image(ICONS + "UI_Icon_Video")),
                label("WATCH AD", 40, pos=(40, 4), box=(240, 70))])]),
        ui("obj_time", rect(pos=(0, -170), size=(400, 150)), image(KIT + "UI_Panel_Dark", sliced=True), active=False,
           children=[ui("img_clock", rect(pos=(-130, 0), size=(80, 80)), image(ICONS + "UI_Icon_Clock")),
                     ui("txt_time_cap", rect(pos=(40, 30), size=(240, 40)), text("NEXT AD IN", 26, color=DIM_W)),
                     ui("txt_time", rect(pos=(40, -18), size=(240, 64)), text("00:00", 50, color=WHITE))]),
        ui("obj_lock", rect(pos=(0, -170), size=(400, 150)), image(KIT + "UI_Panel_Dark", sliced=True), active=False,
           children=[ui("img_lock", rect(pos=(-140, 0), size=(80, 80)), image(ICONS + "UI_Icon_Lock")),
                     ui("txt_lock", rect(pos=(40, 0), size=(280, 110)),
                        text("UNLOCK THE\nEARLIER GUNS FIRST", 28, color=WHITE))]),
        ui("txt_hint", rect(pos=(0, -320), size=(640, 80)),
           text("Every ad gives one piece of the gun and coins.", 28, color=INK)),
    ])


HEADERS = {
    "Popup_Main_Setting": "Main screen settings: music and sound switches, quit (desktop).",
    "Popup_Game_Setting": "Settings during a play: music and sound switches, home, retry; game time stops while it is on top.",
    "Popup_Gun": "A gun just completed: its picture pops in over rays, its name and OK.",
    "Popup_Main_Ads": "Ad reward popup: the offered gun, its pieces and coins, page marks, watch / countdown / lock.",
    "Popup_Gun_Book": "The gun book: top bar, the model window, details with stat bars and panels, two tabs, card lists.",
}


def outputs():
    trees = {"Popup_Main_Setting": setting_popup("Popup_Main_Setting", "CMainSettingPopup", False),
             "Popup_Game_Setting": setting_popup("Popup_Game_Setting", "CGameSettingPopup", True),
             "Popup_Gun": gun_popup(),
             "Popup_Gun_Book": gun_book(),
             "Popup_Main_Ads": ads_popup()}
    return {"Prefabs/Popup/" + name: "// %s\n// Made by tools/gen_popup_content.py.\n%s\n" % (HEADERS[name],
                                                                                              json.dumps(tree, indent=1))
            for name, tree in trees.items()}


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
        print("stale: " + ", ".join(stale) + " (run tools/gen_popup_content.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
