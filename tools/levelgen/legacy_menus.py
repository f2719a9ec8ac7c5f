"""The older front end's scenes: the main menu "Menu", "settings", the bike list
"bikeselection", the level lists "StuntLevelselection" and "LEVELS", the start screen
"START" and the older results screen "LegacyWin". Used by levelgen.py.

Layout rules: the screens size their images from the screen width and anchor each at
its lower-left corner, so an image of width w and height h (both shares of W) covers
w of the width at every aspect ratio and h·W/H of the height: 16:9 is the tallest
case up to 4:3 and every screen here is laid out to keep apart at both. Positions
are those the screens tween to; an image that slides in starts off screen on the
axis it slides along.
"""
from bikes import visual_model
from screens import img

HIDDEN = [0.5, 0.5, 0.5, 0]     # faded in by the screen's entrance
PRESSED = [0.35, 0.35, 0.35, 0.5]  # the tint of a pressed button
OFF = -0.4                      # below the screen: buttons that rise into place

W, H = 1280, 720  # the authored size; the screens resize every image at start


def camera(bg, z=-10, y=0):
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, y, z],
            "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 400, "backgroundColor": bg},
                           {"type": "AudioListener"}]}


def sun():
    return {"name": "Sun", "rotation": [25, -20, 0], "components": [{"type": "Light", "intensity": 1.0}]}


def quad(name, pos, scale, tex, collider=False, color=None, children=None):
    """A flat 3D picture facing the camera; `collider` makes it answer a pointer ray."""
    comps = [dict({"type": "MeshRenderer", "mesh": "quad", "mainTexture": tex, "castShadows": False,
                   "receiveShadows": False}, **({"color": color} if color else {}))]
    if collider:
        comps.append({"type": "BoxCollider", "size": [1, 1, 0.05]})
    o = {"name": name, "position": list(pos), "scale": list(scale), "components": comps}
    if children:
        o["children"] = children
    return o


SEE_THROUGH = [1, 1, 1, 0.99]  # drawn in the blended pass, so a picture's clear corners stay clear


def backdrop(tex, z=60):
    # far enough to fill the view at 21:9 and 4:3 alike
    return quad("Backdrop", (0, 0, z), (140, 79, 1), tex)


# ---------------------------------------------------------------------------
# "Menu"
# ---------------------------------------------------------------------------

def menu_scene():
    menu = {"type": "Menu", "GsignedIn": "legacy/signed_in", "selectedOverColor": PRESSED}
    images = [
        img("MenuBg", 0, 0, 0, "legacy/menu_bg", [0, 0, W, H], color=HIDDEN),
        # drops from above into _titlePos.y while it grows
        img("Title", 0.09, 1.1, 3, "legacy/title", [0, 0, 426, 256], color=HIDDEN),
        img("PlayBtn", 0.1775422, OFF, 4, "legacy/play", [0, 0, 213, 106]),
        img("MGames", 0.095, OFF, 4, "legacy/moregames", [0, 0, 213, 67]),
        img("SettingsBtn", 0.28, OFF, 4, "legacy/settings", [0, 0, 213, 67]),
        img("Achivements", 1.2, 0.12, 4, "legacy/achievements", [0, 0, 98, 85]),
        img("LBoard", 1.3, 0.12, 4, "legacy/leaderboard", [0, 0, 98, 85]),
        img("Google", 1.2, 0.28, 4, "legacy/sign_in", [0, 0, 256, 58]),
        img("NotSignedIn", 0.735, 0.265, 4.1, "legacy/not_signed_in", [0, 0, 36, 85], color=HIDDEN),
        # the way back to the current menu
        img("ExitBtn", 0.9, 0.885, 4, "legacy/back", [0, 0, 106, 60]),
    ]
    return {"objects": [
        camera([0.30, 0.62, 0.90, 1]),
        {"name": "Menu", "components": [menu], "children": images},
    ]}


# ---------------------------------------------------------------------------
# "settings"
# ---------------------------------------------------------------------------

def settings_scene():
    screen = {"type": "settingsAllign", "shareSuccess": "legacy/share_done", "selectedOverColor": PRESSED,
              "myFont": "score",
              # the left column's targets, a little apart so the three round buttons never touch
              "_fbPos": [0.21, 0.65, 1], "_googlePos": [0.21, 0.54, 1], "_twitPos": [0.21, 0.43, 1]}
    row = OFF
    images = [
        img("settingsBG", 0, 0, 0, "legacy/settings_bg", [0, 0, W, H], color=HIDDEN),
        img("settingsTitle", 0.3333, 1.1, 3, "legacy/settings_title", [0, 0, 426, 150], color=HIDDEN),
        img("velkora", 0.3, 0.47, 2, "legacy/studio", [0, 0, 213, 160], color=HIDDEN),
        img("production", 0.52, 0.56, 2, "legacy/production", [0, 0, 197, 64], color=HIDDEN),
        img("zeltologo", 0.458, 0.34, 2, "legacy/logo", [0, 0, 337, 128], color=HIDDEN),
        img("copyright", 0.4, 0.285, 2, "legacy/copyright", [0, 0, 320, 21], color=HIDDEN),
        img("web", 0.3, 0.37, 2, "legacy/web", [0, 0, 142, 46], color=HIDDEN),
        img("reset", 0.28, row, 4, "legacy/reset", [0, 0, 128, 71]),
        img("mute", 0.4, row, 4, "legacy/sound", [0, 0, 128, 71]),
        img("home", 0.52, row, 4, "legacy/home", [0, 0, 128, 71]),
        img("Mgames", 0.64, row, 4, "legacy/moregames_small", [0, 0, 128, 71]),
        img("FB", 0.21, row, 4, "legacy/share", [0, 0, 80, 80]),
        img("G+", 0.21, row, 4, "legacy/sign_in_round", [0, 0, 64, 64]),
        img("twitter", 0.21, row, 4, "legacy/post", [0, 0, 64, 64]),
    ]
    return {"objects": [
        camera([0.05, 0.09, 0.18, 1]),
        # the dispatcher outlives the scene; a second visit's copy removes itself
        {"name": "EventManager", "components": [{"type": "EventManager"}]},
        {"name": "Settings", "components": [screen], "children": images},
    ]}


# ---------------------------------------------------------------------------
# "bikeselection"
# ---------------------------------------------------------------------------

BIKE_STEP = 30  # SelectCar.increase: the row's x step from one bike to the next
BIKE_ROW_Y = -0.6  # the bikes stand on the row's x axis
MARKER_Y = -1.05   # play markers and hints sit under the bike, in front of its platform
# The hint objects of bikes 3 to 8 and the pictures they show (the levels whose completion unlocks them).
HINTS = {3: ("5Unlock", "Details/5th LEVEL UNLOCk"), 4: ("7Unlock", "Details/7th LEVEL UNLOCk"),
         5: ("8Unlock", "Details/8th LEVEL UNLOCk"), 6: ("9Unlock", "Details/9th LEVEL UNLOCk"),
         7: ("10Unlock", "Details/11th LEVEL UNLOCk"), 8: ("11Unlock", "Details/13thLEVEL UNLOCK")}


def bike_slot(k):
    """Bike k's place in the row: the bike (picked by its collider), its platform, its lock
    and play markers and its unlock hint. Markers carry no collider, so a press on one still
    reaches the bike behind it."""
    x = BIKE_STEP * (k - 1)
    model = visual_model(k, "model")
    bike = {"name": "bike%d" % k, "position": [x, 0, 0], "rotation": [0, -20, 0], "scale": [1.4, 1.4, 1.4],
            # the collider reaches down over the markers: a press on the play marker picks the bike
            "components": [{"type": "BoxCollider", "center": [0, 0.35, 0], "size": [2.3, 3.3, 1.0]}],
            "children": [model]}
    platform = {"name": "platform%d" % k, "position": [x, -0.08, 0], "scale": [3.6, 0.12, 2.2],
                "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": [0.12, 0.16, 0.26, 1],
                                "castShadows": False}]}
    out = [bike, platform]
    out.append(quad("play%d" % k, (x, MARKER_Y, -1.8), (1.6, 0.8, 1), "legacy/play", color=SEE_THROUGH))
    if k >= 2:
        out.append(quad("lock%d" % k, (x, 1.5, -1.9), (1.2, 1.2, 1), "legacy/lock", color=SEE_THROUGH))
    if k == 2:
        # the share-to-unlock button takes a press, which does nothing
        out.append(quad("FbSharetoUnlock", (x, MARKER_Y, -1.8), (3.4, 0.72, 1), "Details/SHARE ON FB UNLK",
                        collider=True, color=SEE_THROUGH))
    elif k >= 3:
        name, tex = HINTS[k]
        out.append(quad(name, (x, MARKER_Y, -1.8), (3.4, 0.72, 1), tex, color=SEE_THROUGH))
    return out


def bikeselection_scene():
    row = [o for k in range(1, 9) for o in bike_slot(k)]
    picker = {"type": "selectedBikeData", "checkLocksAtStart": True}
    for k in range(2, 9):
        picker["lockTex%d" % k] = "Bikes/lock%d" % k
    select = {"type": "SelectCar", "Bikes": "Bikes", "selectedOverColor": PRESSED,
              "next.background": "legacy/next", "prev.background": "legacy/prev",
              # the arrows' pictures say it all: their "<" and ">" are written clear
              "next.textColor": [1, 1, 1, 0], "prev.textColor": [1, 1, 1, 0]}
    return {"objects": [
        camera([0.08, 0.16, 0.29, 1], z=-8, y=0.2),
        sun(),
        backdrop("upgradebg"),
        {"name": "Bikes", "position": [0, BIKE_ROW_Y, 0], "children": row},
        # the 3D arrows stay put beside the bike's markers while the row moves under them
        quad("prev", (-2.6, BIKE_ROW_Y + MARKER_Y, -2), (0.9, 0.9, 1), "legacy/prev", collider=True,
             color=SEE_THROUGH),
        quad("nxt", (2.6, BIKE_ROW_Y + MARKER_Y, -2), (0.9, 0.9, 1), "legacy/next", collider=True,
             color=SEE_THROUGH),
        {"name": "BikeSelect", "components": [select, picker], "children": [
            img("back", 0.02, 0.86, 4, "legacy/back", [0, 0, 142, 80]),
            img("bikeTitle", 0.5, 0.84, 3, "menu/bike_title", [-280, 0, 560, 110]),
        ]},
    ]}


# ---------------------------------------------------------------------------
# "StuntLevelselection" and "LEVELS"
# ---------------------------------------------------------------------------

PAGE_STEP = 325  # Levels.increase: the row's x step from one page to the next


def level_row():
    """Five pages of three levels; page p rests in view when the row is at x = -325 p. Each
    level is a picture with a collider; its lock marker covers it, without a collider."""
    out = []
    for n in range(1, 16):
        page, slot = (n - 1) // 3, (n - 1) % 3
        x = PAGE_STEP * page + (slot - 1) * 3.3
        out.append(quad("level%d" % n, (x, -0.4, 0), (2.8, 2.8, 1), "LEVELS/%02d" % n, collider=True,
                        color=SEE_THROUGH))
        if n >= 2:
            out.append(quad("lock%d" % n, (x, -0.4, -0.05), (2.8, 2.8, 1), "LEVELS/LOCK%d" % n, color=SEE_THROUGH))
    return out


def level_list_scene(prefix, bg):
    levels = {"type": "Levels", "levels": "levels", "selectedOverColor": PRESSED,
              "nextStyle.background": "legacy/next", "prevStyle.background": "legacy/prev"}
    picker = {"type": "selectedLevelData", "levelScenePrefix": prefix}
    return {"objects": [
        camera(bg, z=-8),
        sun(),
        backdrop("commonbg"),
        {"name": "levels", "position": [0, 0, 0], "children": level_row()},
        {"name": "LevelSelect", "components": [levels, picker], "children": [
            img("back", 0.02, 0.86, 4, "legacy/back", [0, 0, 142, 80]),
            img("MGames", 0.02, 0.04, 4, "legacy/moregames_wide", [0, 0, 142, 80]),
            img("levelTitle", 0.3333, 0.76, 3, "legacy/level_title", [0, 0, 426, 160]),
        ]},
    ]}


# ---------------------------------------------------------------------------
# "START"
# ---------------------------------------------------------------------------

def start_scene():
    return {"objects": [
        camera([0.30, 0.62, 0.90, 1]),
        {"name": "Start", "components": [
            {"type": "start", "style.background": "legacy/start_button", "style.font": "score",
             "style.fontSize": 32}],
         "children": [
             # no component sizes it: grown by the whole screen from its centre, it fills any shape
             img("StartBg", 0.5, 0.5, 0, "legacy/menu_bg", [0, 0, 0, 0], scale=1),
             # right of the button, which the start screen draws at (W/4, H/4) from the top left
             img("StartTitle", 0.45, 0.5, 3, "legacy/title", [0, 0, 426, 256]),
         ]},
    ]}


# ---------------------------------------------------------------------------
# "LegacyWin"
# ---------------------------------------------------------------------------

def legacy_win_scene():
    screen = {"type": "gameWin", "selectedOverColor": PRESSED, "myFont": "score"}
    images = [
        img("GWBG", 0, 0, 0, "legacy/gw_bg", [0, 0, W, H], color=HIDDEN),
        img("GWTitle", 0.33, 1.1, 3, "legacy/gw_title", [0, 0, 512, 128], color=HIDDEN),
        img("GWbike", -0.3, 0.28, 2, "legacy/gw_bike", [0, 0, 256, 366]),
        img("LBoard", 0.3, OFF, 4, "legacy/leaderboard", [0, 0, 80, 64]),
        img("Achivements", 0.23, OFF, 4, "legacy/achievements", [0, 0, 80, 64]),
        img("Google", 0.415, 0.12, 4, "legacy/sign_in", [0, 0, 160, 36], color=HIDDEN),
        img("ShareonFB", 0.56, 0.12, 4, "legacy/share_wide", [0, 0, 256, 42], color=HIDDEN),
        img("Homebutton", 1.2, 0.55, 4, "legacy/home_tall", [0, 0, 128, 80]),
        img("resetbutton", 1.2, 0.42, 4, "legacy/retry", [0, 0, 128, 80]),
        img("Moregames", 1.2, 0.29, 4, "legacy/moregames_small", [0, 0, 128, 71]),
    ]
    return {"objects": [
        camera([0.05, 0.09, 0.18, 1]),
        {"name": "LegacyWin", "components": [screen], "children": images},
    ]}


def scenes():
    """Scene name → scene, in the order of the scene list."""
    return {
        "Menu": menu_scene(),
        "settings": settings_scene(),
        "bikeselection": bikeselection_scene(),
        "StuntLevelselection": level_list_scene("TraxLevel-", [0.08, 0.16, 0.29, 1]),
        "LEVELS": level_list_scene("LEVEL", [0.16, 0.10, 0.22, 1]),
        "START": start_scene(),
        "LegacyWin": legacy_win_scene(),
    }
