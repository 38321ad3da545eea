#!/usr/bin/env python3
"""Writes the start-up chain's scenes and templates as JSON under assets/.

Every chain scene shares one skeleton (cameras, the UI root with its named
roots, the object base) and differs in its manager and a few UI nodes; the
templates are the persistent screen layers, the plain image, the timer node and
the start scene's loading text and gauge. Run again after a change; the outputs
are committed.

    python3 tools/make_startup_scenes.py [--out assets] [--check]

--check writes nothing and fails when a committed file differs.
"""
import asset_outputs
import json
import os
import sys

UI = 5
NIGHT = [0.106, 0.165, 0.29, 1]          # KIT "night"
SPLASH = [0.16078432, 0.29803923, 0.5803922, 1]
CREAM = [1, 0.969, 0.91, 1]
FILL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def rect(**kw):
    d = {"type": "RectTransform"}
    d.update(kw)
    return d


def ui(name, components=None, children=None, **kw):
    node = {"name": name, "layer": UI}
    node.update(kw)
    if components:
        node["components"] = components
    if children:
        node["children"] = children
    return node


def text(value, size, colour, **kw):
    d = {"type": "Text", "text": value, "fontSize": size, "alignment": 4, "color": colour, "raycastTarget": False}
    d.update(kw)
    return d


def scene(manager, bg, ui_nodes=(), manager_fields=None):
    comp = {"type": manager}
    comp.update(manager_fields or {})
    fills = [ui(n, [rect(**FILL)]) for n in ("AnchorUIs", "LeftUIs", "RightUIs", "TopUIs", "BottomUIs")]
    return {"nodes": [
        {"name": "SceneManager", "components": [comp]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "backgroundColor": bg}]},
        {"name": "UI Camera"},
        ui("UIRoot", children=[ui("Canvas", [
            rect(), {"type": "Canvas", "renderMode": 0},
            {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [720, 1280], "screenMatchMode": 1}],
            [ui("UIs", [rect(**FILL)], list(ui_nodes) or None)] + fills + [
                ui("PopupUIs", [rect(**FILL), {"type": "Canvas", "overrideSorting": True, "sortingOrder": 10}]),
                ui("TopmostUIs", [rect(**FILL), {"type": "Canvas", "overrideSorting": True, "sortingOrder": 20}])])]),
        {"name": "Base", "children": [
            {"name": "ObjRoot", "children": [{"name": n} for n in
                                             ("Objs", "AnchorObjs", "LeftObjs", "RightObjs", "TopObjs", "BottomObjs")]},
            {"name": "CanvasObjs"}]},
    ]}


def start_scene_ui():
    bg = ui("img_bg", [rect(**FILL), {"type": "Image", "color": NIGHT, "raycastTarget": False}])
    # The splash logo again, so the start reads as the same screen going on.
    title = ui("img_logo", [rect(sizeDelta=[600, 440], anchoredPosition=[0, 120]),
                            {"type": "Image", "sprite": "Images/Global/G_Splash", "preserveAspect": True,
                             "raycastTarget": False}])
    loading_text = {"template": "Prefabs/StartScene/SS_LoadingText", "name": "LoadingText"}
    loading_img = {"template": "Prefabs/StartScene/SS_LoadingImgObj", "name": "LoadingImgObj"}
    return [bg, title, loading_text, loading_img]


UIS = "UIRoot/Canvas/UIs/"
START_FIELDS = {
    "m_oLoadingText": {"node": UIS + "LoadingText", "component": "Text"},
    "m_oGaugeImg": {"node": UIS + "LoadingImgObj/img_gauge", "component": "Image"},
    "m_oLoadingImg": {"node": UIS + "LoadingImgObj"},
}

SCENES = {
    "00.InitScene": scene("CSubInitSceneManager", NIGHT),
    "01.SplashScene": scene("CSubSplashSceneManager", SPLASH),
    "01.StartScene": scene("CSubStartSceneManager", NIGHT, start_scene_ui(), START_FIELDS),
    "01.SetupScene": scene("CSubSetupSceneManager", NIGHT),
    "01.AgreeScene": scene("CSubAgreeSceneManager", NIGHT),
    "01.LateSetupScene": scene("CSubLateSetupSceneManager", NIGHT),
    "01.PermissionScene": scene("CSubPermissionSceneManager", NIGHT),
    "01.IntroScene": scene("CSubIntroSceneManager", NIGHT),
    "01.LoadingScene": scene("CSubLoadingSceneManager", NIGHT),
    "01.TitleScene": scene("CSubTitleSceneManager", NIGHT),
}


def screen_ui(name, root):
    return {"name": name, "layer": UI,
            "components": [{"type": "Canvas", "renderMode": 0},
                           {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [720, 1280],
                            "screenMatchMode": 1, "referencePixelsPerUnit": 1}],
            "children": [ui(root, [rect(sizeDelta=[720, 1280])])]}


TEMPLATES = {
    "Prefabs/SetupScene/SS_ScreenPopupUI": screen_ui("SS_ScreenPopupUI", "ScreenPopupUIs"),
    "Prefabs/SetupScene/SS_ScreenTopmostUI": screen_ui("SS_ScreenTopmostUI", "ScreenTopmostUIs"),
    "Prefabs/SetupScene/SS_ScreenAbsUI": screen_ui("SS_ScreenAbsUI", "ScreenAbsUIs"),
    "Prefabs/Utility/UI/Image/U_Img": ui("U_Img", [rect(sizeDelta=[100, 100]),
                                                   {"type": "Image", "raycastTarget": False}]),
    "Prefabs/Utility/External/U_TimerManager": {"name": "U_TimerManager"},
    "Prefabs/StartScene/SS_LoadingText": ui("SS_LoadingText", [
        rect(sizeDelta=[600, 60], anchoredPosition=[0, -440]),
        text("Loading", 40, CREAM)]),
    # The gauge: a nine-sliced frame and a horizontally filled bar inside it.
    "Prefabs/StartScene/SS_LoadingImgObj": ui("SS_LoadingImgObj", [rect(sizeDelta=[560, 48],
                                                                         anchoredPosition=[0, -500])], [
        # A light rim so the dark frame reads on the night background.
        ui("img_rim", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[8, 8]),
                       {"type": "Image", "sprite": "Sprites/UI/Kit/UI_Bar_Frame", "imageType": 1,
                        "color": [0.55, 0.64, 0.8, 1], "raycastTarget": False}]),
        ui("img_frame", [rect(**FILL), {"type": "Image", "sprite": "Sprites/UI/Kit/UI_Bar_Frame", "imageType": 1,
                                        "raycastTarget": False}]),
        ui("img_gauge", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-16, -16]),
                         {"type": "Image", "sprite": "Sprites/UI/Kit/UI_Bar_Fill_Green", "imageType": 3,
                          "fillMethod": 0, "fillAmount": 0, "raycastTarget": False}]),
    ]),
}

HEADER = "// Made by tools/make_startup_scenes.py; edit the generator, not this file.\n"


def outputs():
    for name, data in sorted(SCENES.items()):
        yield "Scenes/" + name + ".json", (HEADER + json.dumps(data, indent=2) + "\n").encode()
    for path, data in sorted(TEMPLATES.items()):
        yield path + ".json", (HEADER + json.dumps(data, indent=2) + "\n").encode()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    return asset_outputs.run("make_startup_scenes", __doc__.splitlines()[0],
                             os.path.join(here, "..", "assets"), outputs)


if __name__ == "__main__":
    sys.exit(main())
