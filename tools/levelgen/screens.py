"""The level scenes' HUD and popups, and the results scenes. Used by levelgen.py."""

def img(name, x, y, z, tex, inset, color=None, tag=None, children=None, comps=(), scale=0):
    o = {"name": name, "position": [x, y, z], "scale": [scale, scale, scale],
         "components": [dict({"type": "ScreenImage", "texture": tex, "pixelInset": inset}, **({"color": color} if color else {}))] + list(comps)}
    if tag: o["tag"] = tag
    if children: o["children"] = children
    return o

# A popup's root image rests at scale 1, not 0: its children then keep anchors of their own
# (a zero scale would fold every child onto the root's anchor), and the root's own picture,
# grown by the whole screen, becomes a veil that covers it at any aspect ratio. Children are
# given here by their anchors on screen; `within` turns them into positions under the root.
def within(root, children):
    rx, ry, rz = root
    for c in children:
        x, y, z = c["position"]
        c["position"] = [round(x - rx, 6), round(y - ry, 6), round(z - rz, 6)]
    return children

HIDDEN = [0.5, 0.5, 0.5, 0]  # faded in by the results screen's entrance

def pause_popup():
    # camer gives "pauseScreen" the rectangle (0, 0, W/1.9, H/1.6); grown by the screen and
    # centred, that is this anchor.
    at = (0.5 - 0.5 / 1.9, 0.5 - 0.5 / 1.6, 5)
    row = 0.42
    kids = within(at, [
        img("pausePanel", 0.5, 0.5, 5.1, "popups/pause_bg", [0, 0, 700, 380]),
        img("pausetitle", 0.5, 0.64, 5.2, "popups/pause_title", [0, 0, 360, 90]),
        img("closebutton", 0.30, row, 5.3, "buttons/resume", [0, 0, 110, 110]),
        img("reset", 0.40, row, 5.3, "buttons/retry", [0, 0, 110, 110]),
        img("home", 0.50, row, 5.3, "buttons/home", [0, 0, 110, 110]),
        img("Tgame", 0.60, row, 5.3, "buttons/moregames", [0, 0, 110, 110]),
        # topmost where it sits, so a press reaches its mute switch
        img("mute", 0.70, row, 5.5, "buttons/sound_on", [0, 0, 110, 110],
            comps=[{"type": "mute", "muteTex": "buttons/sound_on", "unMuteTex": "buttons/sound_off"}]),
    ])
    # tagged "bg": forpause sizes the veil too, and a "bg" image covers the screen at every shape
    return img("pauseScreen", at[0], at[1], at[2], "popups/veil", [0, 0, 674, 450], scale=1, children=kids, tag="bg",
               comps=[{"type": "pauseScreen"}, {"type": "forpause", "menu": "pauseScreen"}])

def try_again_popup():
    # Every image here is sized from its lower-left corner (TryAgainPop, fittext): anchors are
    # lower-left corners, chosen so the panel sits centred on a 16:9 screen and stays on screen
    # from 4:3 to 21:9.
    at = (0, 0, 4)
    kids = within(at, [
        img("blk", 0, 0, 4.1, "popups/tryagain_tint", [0, 0, 1280, 1280]),
        img("lfpanel", 0.2656, 0.25, 4.2, "popups/tryagain_bg", [0, 0, 600, 360], comps=[{"type": "fittext"}]),
        img("lftitle", 0.3125, 0.5, 4.3, "popups/tryagain_title", [0, 0, 480, 110]),
        img("reset", 0.38 - 60 / 1280, 0.28, 4.3, "buttons/retry", [0, 0, 120, 120]),
        img("homeBtn", 0.5 - 60 / 1280, 0.28, 4.3, "buttons/home", [0, 0, 120, 120]),
        img("Tgame", 0.62 - 60 / 1280, 0.28, 4.3, "buttons/moregames", [0, 0, 120, 120]),
    ])
    return img("TryAgainScreen", at[0], at[1], at[2], "popups/tryagain_screen", [0, 0, 1280, 720], scale=1,
               children=kids, comps=[{"type": "TryAgainPop"}])

def help_card():
    # camer gives "helpScreen" the rectangle (W/15, -H/15.8, W, H); then forpause sizes it as a
    # "bg" image centred on this anchor, the middle of the screen, which its veil, grown by the
    # screen, covers at every shape. The card and its close image are centred on their anchors
    # and scaled with the screen width; the card's lower band stays clear for the close image,
    # which lands in it from 4:3 to 21:9.
    at = (0.5, 0.5, 10)
    kids = within(at, [
        img("helpCard", 0.5, 0.5, 10.1, "popups/help", [0, 0, 1040, 420]),
        img("helpClose", 0.5, 0.345, 10.2, "popups/help_close", [0, 0, 320, 88]),
    ])
    return img("helpScreen", round(at[0], 6), round(at[1], 6), at[2], "popups/veil", [0, 0, 1280, 720], scale=1,
               children=kids, tag="bg", comps=[{"type": "forpause", "menu": "helpScreen"}])

def hud(level_start):
    objs = [
        img("Acceleration", 0.87, 0.04, 1, "hud/throttle", [0, 0, 150, 150]),
        img("back", 0.74, 0.04, 1, "hud/brake", [0, 0, 150, 150]),
        img("tiltleft", 0.02, 0.04, 1, "hud/lean_back", [0, 0, 150, 150]),
        img("tiltright", 0.15, 0.04, 1, "hud/lean_forward", [0, 0, 150, 150]),
        # The flip notices slide down to a fifth of the screen's height as they fade; the camera
        # keeps the bike in the middle, so they come in at the left, clear of the bike.
        # They start hidden: their set-up fades them out on game time, which stands still behind the
        # first level's help card, so a visible start would show them peeking past the card's edges.
        img("backFlip", 0.03, 0.62, 2, "notices/back_flip", [0, 0, 272, 122], color=HIDDEN),
        img("frontFlip", 0.03, 0.62, 2, "notices/front_flip", [0, 0, 272, 122], color=HIDDEN),
        img("savePointText", 0.8, 0.72, 2, "notices/checkpoint", [0, 0, 320, 160], color=HIDDEN),
        pause_popup(),
        try_again_popup(),
    ]
    if level_start:
        objs.append(help_card())
    return objs

def results(final):
    """A results scene: the camera in front of a 3D backdrop (it moves in along z at the
    entrance), a more-games strip seen by a camera of its own through a band at the bottom
    of the screen, and the panel's images, sized by the screen's fit rule and centred on
    their anchors. Images the entrance fades in start hidden."""
    comp_type, root_field = ("gamewinfinal", "gamewin") if final else ("LevelComplete", "lvlcomplete")
    bg_tex = "results/gamewin_bg" if final else "results/levelcomplete_bg"
    title = ["results/gamewin_title", [0, 0, 600, 150]] if final else ["results/levelcomplete_title", [0, 0, 640, 120]]
    row = 0.25
    images = [
        img("Ugblk1", 0.5, 0.5, 1, "results/veil", [0, 0, 1280, 720], color=HIDDEN, tag="bg"),
        img("Ugselect", 0.5, 0.86, 3, title[0], title[1], color=HIDDEN),
        img("Ugbike", 0.16, 0.56, 2, "results/bike", [0, 0, 300, 177], color=HIDDEN),
        img("lvlcomscorebox", 0.5, 0.475, 2, "results/score_box", [0, 0, 560, 170], color=HIDDEN),
        img("Lvlcompleteovrscore", 0.37, 0.52, 3, "results/total_score_label", [0, 0, 200, 40], color=HIDDEN),
        img("Lvlcompletestuntcore", 0.635, 0.52, 3, "results/level_score_label", [0, 0, 200, 40], color=HIDDEN),
        img("Lvlcompletelb", 0.06, 0.88, 3, "buttons/leaderboard", [0, 0, 100, 100], color=HIDDEN),
        img("Lvlcompleteachiv", 0.94, 0.88, 3, "buttons/achievements", [0, 0, 100, 100], color=HIDDEN),
        # the score labels are drawn by the GUI at W/3.1 and W/1.7: the label images sit above them
        img("Lvlcompletemenubtn", 0.29, row, 4, "buttons/menu", [0, 0, 130, 130]),
        img("Lvlcompletetrybtn", 0.43, row, 4, "buttons/retry", [0, 0, 130, 130]),
        img("Lvlcompletenextbtn", 0.57, row, 4, "buttons/next", [0, 0, 130, 130]),
        img("Lvlcompletemgbtn", 0.71, row, 4, "buttons/moregames", [0, 0, 130, 130]),
    ]
    if final:
        images += [img("Lvlcompletefb", 0.94, 0.72, 3, "buttons/share", [0, 0, 100, 100]),
                   img("Ugtrophy", 0.84, 0.56, 2, "results/trophy", [0, 0, 200, 200])]
    screen = {"type": comp_type, root_field: "ResultsScreen", "cam": "Main Camera",
              "moreGamesCamera": "MoreGamesRig/MoreGamesCamera", "newMgPoses": [[0, 0, 0]],
              "myFont": "score", "GsignedIn": "buttons/signed_in",
              "lCompleteBg": "Ugblk1", "title": "Ugselect", "Lcbike": "Ugbike", "mGamesBtn": "Lvlcompletemgbtn",
              "lBoard": "Lvlcompletelb", "achivements": "Lvlcompleteachiv", "LCscore": "Lvlcompletestuntcore",
              "LCtotalscore": "Lvlcompleteovrscore", "resetbutton": "Lvlcompletetrybtn",
              "homebtn": "Lvlcompletemenubtn", "playBtn": "Lvlcompletenextbtn", "rating": "lvlcomscorebox"}
    if final:
        screen["ShareonFB"] = "Lvlcompletefb"
    for k in range(1, 6):
        screen["starTex%d" % k] = "stars/%d" % k
    # the strip camera looks at the strip far above the backdrop (its whole width fits from 4:3
    # up); at local x -30 it sees nothing
    strip_cam = {"name": "MoreGamesCamera", "components": [
        {"type": "Camera", "orthographic": True, "orthographicSize": 0.58, "depth": 1, "clearDepthOnly": True,
         "rect": [0.2, 0.012, 0.6, 0.1], "nearClipPlane": 0.1, "farClipPlane": 20}]}
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 60, "backgroundColor": [0.08, 0.16, 0.29, 1]},
                        {"type": "AudioListener"}]},
        {"name": "Sun", "rotation": [20, 0, 0], "components": [{"type": "Light", "intensity": 1.0}]},
        {"name": "resultSounds", "components": [
            {"type": "ResultSounds", "completeClip": "sfx/complete", "starClip": "sfx/star"}]},
        {"name": "backdrop", "position": [0, 0, 40], "scale": [110, 48, 1],
         "components": [{"type": "MeshRenderer", "mesh": "quad", "mainTexture": bg_tex,
                         "castShadows": False, "receiveShadows": False}]},
        {"name": "MoreGamesRig", "position": [0, 200, 0], "children": [strip_cam]},
        {"name": "MoreGamesStrip", "position": [0, 200, 5], "scale": [9.14, 1, 1],
         "components": [{"type": "MeshRenderer", "mesh": "quad", "mainTexture": "promo/strip",
                         "castShadows": False, "receiveShadows": False}]},
        {"name": "ResultsScreen", "components": [screen], "children": images},
    ]}

