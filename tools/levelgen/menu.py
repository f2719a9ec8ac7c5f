"""The menu scene "MenuNew": the main page, the level page, the bike page and the
settings overlay of `MenuPage`, over a 3D background, with the eight bike models,
the camera marks, the swaying light and the more-games strip. Used by levelgen.py.

Layout rules (the fit rule scales every image by the screen width, heights too):
widths are shares of the screen width at every aspect ratio, while a height h takes
h/720 of a 16:9 screen, 0.75 of that at 4:3 and 1.31 times it at 21:9. Every page
is laid out so that nothing that should stay apart meets at 21:9, the tallest case.
"""
import copy

from bikes import bike
from screens import img
import options

HIDDEN = [0.5, 0.5, 0.5, 0]  # faded in by the page's entrance
DIMMED = [0.5, 0.5, 0.5, 0.1]

# Visual components a bike model keeps; everything that simulates or controls is dropped.
VISUAL = {"MeshRenderer"}



def bike_model(prefab, name=None):
    """A still, visual copy of a bike prefab: its objects and transforms with their
    renderers only (no rigid bodies, colliders, joints, controllers or particles).
    Objects left with nothing to show are dropped."""
    def strip(o):
        out = {k: copy.deepcopy(v) for k, v in o.items() if k not in ("components", "children")}
        comps = [copy.deepcopy(c) for c in o.get("components", []) if c["type"] in VISUAL]
        kids = [k for k in (strip(c) for c in o.get("children", [])) if k]
        if comps:
            out["components"] = comps
        if kids:
            out["children"] = kids
        return out if comps or kids else None
    model = strip(prefab) or {"name": prefab.get("name", "bike")}
    model.pop("tag", None)
    if name:
        model["name"] = name
    return model


def plain(name, x=0, y=0, z=0, children=None, comps=()):
    o = {"name": name, "position": [x, y, z]}
    if comps:
        o["components"] = list(comps)
    if children:
        o["children"] = children
    return o


def main_page():
    top_y, bottom_y = 0.9242879, 0.08486873
    return plain("MenuPanel", children=[
        # a dark column behind the buttons; its own picture is translucent, so alpha 0.5 and 1 look alike.
        # Its left edge sits at 0.88 - 160/1280 of the page; it reaches past the right edge, so a screen
        # wider than 16:9 (sized by its height) still sees it run to the edge.
        img("MenuBlackPatch", 0.9, 0.5, 1, "menu/dim", [0, 0, 371.2, 720]),
        # the same logo twice: the title drops in on the first showing, the 3D title stays
        img("MenuVelkoraTitle", 0.2, 0.69, 3, "menu/title", [0, 0, 420, 171]),
        img("Menu3DTitle", 0.2, 0.69, 3.1, "menu/title", [0, 0, 420, 171], color=HIDDEN),
        # the bands' pictures are clear on their inner quarter: centred on their anchors, they reach the
        # screen's edges at every shape
        img("MenutopPatch", 0.5, 3, 4, "menu/top_patch", [0, 0, 1280, 192]),
        img("MenudownPatch", 0.5, -3, 4, "menu/bottom_patch", [0, 0, 1280, 192]),
        img("Menubtn", 2, 0.70, 5, "buttons/play", [0, 0, 280, 103]),
        img("settingbtn", 2, 0.49, 5, "buttons/settings", [0, 0, 110, 110]),
        img("mgbtn", 2, 0.28, 5, "buttons/moregames", [0, 0, 110, 110]),
        img("Menuquitbtn", 2, 0.925, 5, "buttons/quit", [0, 0, 80, 80]),
    ])


def level_page():
    row = 0.47
    icons = []
    for n in range(1, 16):
        slot = (n - 1) % 3
        tex = "LEVELS/01" if n == 1 else "LEVELS/%02d" % n
        icons.append(img("Lvlselectionlvl%d" % n, [0.33, 0.5, 0.67][slot], row, 4, tex, [0, 0, 160, 160],
                         color=HIDDEN))
    return plain("LevelPanel", children=[
        img("Lvlselectionblk1", 0.5, 0.47, 1, "menu/level_panel", [0, 0, 1000, 460], color=HIDDEN),
        img("LvlselectionblkStrip", 0.5, row, 2, "menu/dim", [0, 0, 1280, 180], color=HIDDEN),
        img("Lvlselectionstunt", 0.5, 0.86, 3, "menu/level_title", [0, 0, 560, 110], color=HIDDEN),
        img("Lvlselectionareas", 0.5, 0.665, 3, "menu/level_hint", [0, 0, 420, 44], color=HIDDEN),
        img("Lvlselectionarrow", 0.5, 0.632, 3, "menu/underline", [0, 0, 420, 8], color=HIDDEN),
        *icons,
        img("Lvlselectionleftarow", 0.17, row, 4, "buttons/arrow_left", [0, 0, 100, 100], color=HIDDEN),
        img("Lvlselectionrightarow", 0.83, row, 4, "buttons/arrow_right", [0, 0, 100, 100], color=HIDDEN),
        img("Lvldots", 0.5, 0.27, 4, "Dots/dot1", [0, 0, 220, 44], color=HIDDEN),
        img("Lvlselectionoptionsbtn", 0.06, 0.1, 4, "buttons/back", [0, 0, 100, 100], color=HIDDEN),
        img("Lvlselectionmgbtn", 0.94, 0.1, 4, "buttons/moregames", [0, 0, 100, 100], color=HIDDEN),
    ])


def bike_page():
    # the eight real bikes, their looks only
    models = [bike_model(bike(k), "ugbike%d" % k) for k in range(1, 9)]
    # the row of models: the camera looks at x 2, where the row rests, so the bike shown stands in
    # the middle of the screen at every aspect ratio
    bikes = {"name": "Bikes", "position": [-12, -0.95, -3], "rotation": [0, -20, 0], "scale": [1.4, 1.4, 1.4],
             "children": models}
    score = {"name": "TotalScoreText", "position": [0, 0, 0],
             "components": [{"type": "ScreenText", "text": "0", "font": "score", "fontSize": 36,
                             "anchor": "MiddleLeft", "alignment": "Left", "pixelOffset": [-12, 0]}]}
    coin = img("Ugcoindisplay", 0.85, 0.86, 4, "menu/score_box", [0, 0, 280, 75], color=HIDDEN)
    coin["children"] = [score]
    return plain("UpgradePanel", children=[
        img("Ugground", 0.5, 0.2, 1, "menu/level_strip", [0, 0, 1280, 200]),
        img("Ugblk1", 0.5, 0.9242879, 2, "menu/top_patch", [0, 0, 1280, 192], color=HIDDEN),
        img("Ugselect", 0.5, 0.86, 3, "menu/bike_title", [0, 0, 560, 110], color=HIDDEN),
        img("Ugbike", 0.2, 0.925, 3, "results/bike", [0, 0, 120, 71], color=HIDDEN),
        img("Ugarrow", 0.5, 0.745, 3, "menu/underline", [0, 0, 420, 8], color=HIDDEN),
        coin,
        img("detailsbg", 0.15, 0.52, 3, "menu/details_bg", [0, 0, 320, 213]),
        img("Ugbikedetails", 0.15, 0.52, 4, "Details/BD01", [0, 0, 320, 213]),
        img("Ugbiketounlock", 0.15, 0.24, 4, "Details/SHARE ON FB UNLK", [0, 0, 320, 68], color=HIDDEN),
        img("Ugprevbtn", 0.31, 0.47, 4, "buttons/arrow_left", [0, 0, 90, 90], color=HIDDEN),
        img("Ugnextbtn", 0.69, 0.47, 4, "buttons/arrow_right", [0, 0, 90, 90], color=HIDDEN),
        img("Ugplaybtn", 0.86, 0.47, 4, "buttons/play", [0, 0, 240, 88], color=HIDDEN),
        img("Ugbackbtn", 0.06, 0.1, 4, "buttons/back", [0, 0, 100, 100]),
        img("Ugmgbtn", 0.94, 0.1, 4, "buttons/moregames", [0, 0, 100, 100]),
        bikes,
        # the platform is 3D like the bikes, so the bike stands on it at every screen shape
        {"name": "Ugbase", "position": [2, -1.02, -3], "scale": [3.6, 0.12, 2.2],
         "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": [0.12, 0.16, 0.26, 1],
                         "castShadows": False}],
         "children": [{"name": "rim", "position": [0, -0.3, 0], "scale": [1.08, 0.5, 1.08],
                       "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": [1, 0.54, 0.12, 1],
                                       "castShadows": False}]}]},
    ])


def settings_overlay():
    return plain("SettingsPanel", children=[
        img("Optionsblkpatch", 0.5, 0.5, 9, "menu/dim", [0, 0, 1280, 720], color=HIDDEN, tag="bg"),
        img("Optionsbgbox", 0.5, 0.5, 10, "menu/settings_panel", [0, 0, 560, 394], color=HIDDEN),
        img("Optionstext", 0.43, 0.55, 11, "menu/settings_text", [0, 0, 220, 51], color=HIDDEN),
        img("Optionssoundbtn", 0.59, 0.55, 11, "buttons/sound_on", [0, 0, 100, 100], color=HIDDEN),
        img("Optionsmgdbtn", 0.5, 0.37, 11, "buttons/moregames", [0, 0, 100, 100], color=HIDDEN),
        img("Optionsclosebtn", 0.68, 0.66, 11, "buttons/close", [0, 0, 70, 70], color=HIDDEN),
        options.overlay_button(),
    ])


def menu_scene():
    """The whole menu scene. Panels are authored active: the page controller collects their
    images before it hides the panels it does not show."""
    strip_cam = {"name": "MoreGamesCamera", "components": [
        {"type": "Camera", "orthographic": True, "orthographicSize": 0.58, "depth": 1, "clearDepthOnly": True,
         "rect": [0.2, 0.012, 0.6, 0.1], "nearClipPlane": 0.1, "farClipPlane": 20}]}
    # the promoted game's icon, fetched from the feed server, sits beside the strip; with no server
    # it keeps this picture. It lies under the main page's bottom band, which hides it there.
    strip = plain("MoreGamesBand", children=[
        img("MoreGamesIcon", 0.17, 0.062, 3.5, "promo/icon_placeholder", [0, 0, 64, 64],
            comps=[{"type": "loadMoreGames"}]),
    ])
    page = {"type": "MenuPage", "menu": "MenuPage/MenuPanel", "lvlselection": "MenuPage/LevelPanel",
            "settings": "MenuPage/SettingsPanel", "lvlcomplete": "LevelCompletePanel", "lvlfail": "LevelFailPanel",
            "upgrade": "MenuPage/UpgradePanel", "menubg": "MenuBackground", "strip": "MenuPage/MoreGamesBand",
            "totalscore": "MenuPage/UpgradePanel/Ugcoindisplay/TotalScoreText", "light": "MenuLight",
            "cam": "Main Camera", "bikedetailsmainposs": "bikedetailsmainposs",
            "nextAndPrevBtn": "sfx/bike_select",
            "moreGamesCamera": "MoreGamesRig/MoreGamesCamera", "newMgPoses": [[0, 0, 0], [0, 0, 0], [0, 0, 0]],
            "Mutetex": "MenuPage/Mutetex"}
    for k in range(1, 9):
        page["ugbike%d" % k] = "MenuPage/UpgradePanel/Bikes/ugbike%d" % k
    effects = [plain(n, 2, -1, -3) for n in (
        "LightningArrowSparksExplosion", "LightningBigSpark", "LightningBurnedGround", "LightningFlash",
        "LightningFlashOnGround", "LightningSmokeFromGround")]
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [2, 0.6, -10],
         "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 200,
                         "backgroundColor": [0.08, 0.16, 0.29, 1]},
                        {"type": "AudioListener"}]},
        plain("maincamposs", 2, 0.6, -10),
        plain("lvlselectioncamposs", 2, 0.6, -8.5),
        plain("bikedetailsmainposs", -4, 0, 0),
        {"name": "Sun", "rotation": [25, -20, 0], "components": [{"type": "Light", "intensity": 0.9}]},
        {"name": "MenuLight", "position": [20, 4, -6],
         "components": [{"type": "Light", "lightType": "Point", "intensity": 1.2, "range": 40,
                         "color": [1, 0.85, 0.6, 1]}]},
        {"name": "MenuBackground", "position": [2, 0.6, 30], "scale": [112, 63, 1],
         "components": [{"type": "MeshRenderer", "mesh": "quad", "mainTexture": "bg",
                         "castShadows": False, "receiveShadows": False}]},
        *effects,
        plain("LevelCompletePanel"),
        plain("LevelFailPanel"),
        {"name": "MoreGamesRig", "position": [0, 200, 0], "children": [strip_cam]},
        {"name": "MoreGamesStrip", "position": [0, 200, 5], "scale": [9.14, 1, 1],
         "components": [{"type": "MeshRenderer", "mesh": "quad", "mainTexture": "promo/strip",
                         "castShadows": False, "receiveShadows": False}]},
        {"name": "MenuSounds", "components": [
            {"type": "AudioSource"},
            {"type": "bikeSelSound", "nextBikeSound": "sfx/bike_select", "nextLevelSound": "sfx/level_page"}]},
        {"name": "MenuPage", "components": [page], "children": [
            main_page(),
            level_page(),
            bike_page(),
            strip,
            # the sound toggle answers on every page; the tap table toggles it, not its own press
            img("Mutetex", 0.05, 0.925, 6, "buttons/sound_on", [0, 0, 80, 80],
                comps=[{"type": "mute", "muteTex": "buttons/sound_on", "unMuteTex": "buttons/sound_off",
                        "ownPress": False}]),
            # over every page at start (the menu fades in from black) and the settings' dimmer
            img("MenuBlack", 0.5, 0.5, 8, "menu/black", [0, 0, 1280, 720], tag="bg"),
            settings_overlay(),
        ]},
        options.options_page(),
    ]}
