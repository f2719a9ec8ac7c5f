#!/usr/bin/env python3
"""Generates the ride's authored data: the bike "Playerbike1", the level scenes
"TraxLevel-1" to "TraxLevel-15" with their HUD and popups, and the results
scenes "LevelComplete" and "gameWin". Edit this file, never the JSON it writes, then run from the repo:

    python3 tools/levelgen/levelgen.py            # rewrites assets/ in place
    python3 tools/levelgen/levelgen.py --out DIR  # writes DIR/prefabs, DIR/scenes

The output is the same byte for byte on every run (a test compares it with the
committed files). After a change to the bike or a level, re-record the
TraxLevel-1 ride (see tests/scenarios/traxlevel1_ride.input).
"""
import argparse
import json
import math
import os
PLANE = 8 | 16 | 32  # freeze position z, rotation x and y: the rig stays in the x-y plane

def vis(name, mesh, pos, scale, color, rot=None, tex=None):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [dict({"type": "MeshRenderer", "mesh": mesh, "color": color}, **({"mainTexture": tex} if tex else {}))]}
    if rot: o["rotation"] = rot
    return o

def part(name, pos, layer, mass, colliders, children=(), extra=(), rot=None, plane=True, **rb):
    body = {"type": "Rigidbody", "mass": mass}
    if plane:
        body["constraints"] = PLANE
    comps = list(colliders) + [dict(body, **rb)] + list(extra)
    o = {"name": name, "layer": layer, "position": pos, "components": comps}
    if rot: o["rotation"] = rot
    if children: o["children"] = list(children)
    return o

def sub(a, b): return [a[0]-b[0], a[1]-b[1], a[2]-b[2]]

# Rider joints get their own solver iterations: light limbs between a 40 kg frame and the
# world would stretch at the world's count, which the controller's forces are tuned to.
RIDER_ITERATIONS = 20

def hinge(connected, anchor, lo, hi, axis=(0, 0, 1)):
    return {"type": "HingeJoint", "connectedBody": connected, "anchor": [round(v, 4) for v in anchor],
            "axis": list(axis), "useLimits": True, "limitMin": lo, "limitMax": hi,
            "solverIterations": RIDER_ITERATIONS}

def bike():
    """The trial bike: a 40 kg frame riding on two 8 kg wheels, and a 17 kg rider jointed at the
    waist, shoulders and hips, held to the bar and the pegs by the four hinges a crash destroys.
    Only the bike's bodies and the hips are held to the x-y plane (a crash frees them); the
    rider's other parts follow the plane through their z-axis hinges."""
    R = 0.34
    rear, front = [-0.65, R, 0], [0.65, R, 0]
    frame = [0, 0.9, 0]
    rfork, ffork = [-0.42, 0.56, 0], [0.56, 0.68, 0]
    hips, torso = [-0.22, 1.27, 0], [-0.06, 1.62, 0]
    shoulder, bar = [0.0, 1.8], [0.42, 1.16]
    hip, peg = [-0.2, 1.25], [-0.05, 0.7]
    red, dark, grey, skin, suit = [0.9, 0.28, 0.18, 1], [0.12, 0.12, 0.14, 1], [0.6, 0.62, 0.66, 1], [0.95, 0.78, 0.62, 1], [0.15, 0.35, 0.75, 1]
    def wheel(name, at):
        return part(name, at, "Motorcycle", 8,
                    [{"type": "SphereCollider", "radius": R}],
                    [vis("tyre", "cylinder", [0, 0, 0], [2*R, 0.06, 2*R], dark, rot=[90, 0, 0]),
                     vis("rim", "cylinder", [0, 0, 0], [1.2*R, 0.065, 1.2*R], grey, rot=[90, 0, 0]),
                     vis("spoke", "box", [0, 0, 0], [1.9*R, 0.05, 0.14], grey)],
                    [{"type": "HingeJoint", "connectedBody": "body", "anchor": [0, 0, 0], "axis": [0, 0, 1]}],
                    angularDrag=1.5, maxAngularVelocity=60)
    def limb(name, top, end, z, mass, color):
        c = [(top[0]+end[0])/2, (top[1]+end[1])/2, z]
        dx, dy = end[0]-top[0], end[1]-top[1]
        L = math.hypot(dx, dy)
        ang = math.degrees(math.atan2(dy, dx)) - 90  # capsule's y axis along the limb
        e = [end[0]-c[0], end[1]-c[1], 0]
        return part(name, c, "Ragdoll", mass,
                    [{"type": "SphereCollider", "radius": 0.06, "center": e}],
                    [vis("limb", "capsule", [0, 0, 0], [0.11, L/2, 0.11], color, rot=[0, 0, ang])],
                    [hinge("body", e, -3, 3)], plane=False)
    # The hips are turned so that their own z axis runs along the track: the controller's
    # relative forces on them shift the rider's weight back and forth.
    def in_hips(w):  # a world offset from the hips as a point in their own axes
        return [-w[2], w[1], w[0]]
    objs = [
        part("body", frame, "Motorcycle", 40, [{"type": "BoxCollider", "size": [0.9, 0.45, 0.2], "center": [0, -0.075, 0]}],
             [vis("tank", "box", [0.12, 0.12, 0], [0.5, 0.22, 0.26], red),
              vis("seat", "box", [-0.22, 0.16, 0], [0.5, 0.08, 0.22], dark),
              vis("engine", "box", [0.0, -0.12, 0], [0.4, 0.26, 0.24], grey),
              vis("tail", "box", [-0.48, 0.16, 0], [0.3, 0.06, 0.2], red),
              vis("plate", "box", [0.5, 0.12, 0], [0.08, 0.3, 0.24], red)],
             [{"type": "camTrigger"}], angularDrag=0.05, maxAngularVelocity=7),
        part("rear fork", rfork, "Motorcycle", 4, [{"type": "BoxCollider", "size": [0.1, 0.1, 0.1]}],
             [vis("arm", "box", [0, 0, 0], [0.62, 0.07, 0.16], grey, rot=[0, 0, 42])],
             [{"type": "FixedJoint", "connectedBody": "body"}]),
        part("front fork", ffork, "Motorcycle", 4, [{"type": "BoxCollider", "size": [0.1, 0.1, 0.1]}],
             [vis("leg", "box", [0, 0, 0], [0.06, 0.75, 0.18], grey, rot=[0, 0, 17]),
              vis("bar", "box", [-0.1, 0.42, 0], [0.06, 0.06, 0.7], dark)],
             [{"type": "FixedJoint", "connectedBody": "body"}]),
        wheel("rear wheel", rear),
        wheel("front wheel", front),
        part("hips", hips, "Ragdoll", 5, [{"type": "SphereCollider", "radius": 0.14}],
             [vis("pelvis", "sphere", [0, 0, 0], [0.3, 0.28, 0.34], suit)],
             [hinge("leftFoot", in_hips(sub(hip + [0.2], hips)), -60, 25, axis=(-1, 0, 0)),
              hinge("rightFoot", in_hips(sub(hip + [-0.2], hips)), -60, 25, axis=(-1, 0, 0))],
             rot=[0, 90, 0]),
        part("BodyTrigger", torso, "Ragdoll", 6,
             [{"type": "CapsuleCollider", "isTrigger": True, "radius": 0.13, "height": 0.38}],
             [vis("chest", "capsule", [0, 0.02, 0], [0.32, 0.3, 0.3], suit, rot=[0, 0, -12]),
              {"name": "Head001", "layer": "Ragdoll", "position": [0.06, 0.34, 0],
               "components": [{"type": "SphereCollider", "radius": 0.13}],
               "children": [vis("helmet", "sphere", [0, 0, 0], [0.3, 0.3, 0.3], red),
                            vis("visor", "box", [0.1, 0.0, 0], [0.12, 0.08, 0.22], dark)]}],
             [{"type": "BodyTriggerCs"},
              {"type": "SphereCollider", "radius": 0.12, "center": [0, 0.02, 0]},
              hinge("hips", sub(hips, torso)[:2] + [0], -25, 50),
              hinge("leftHand", sub(shoulder + [0.22], torso), -80, 80),
              hinge("rightHand", sub(shoulder + [-0.22], torso), -80, 80)],
             plane=False),
        limb("leftHand", shoulder, bar, 0.22, 1.5, suit),
        limb("rightHand", shoulder, bar, -0.22, 1.5, suit),
        limb("leftFoot", hip, peg, 0.2, 2.5, dark),
        limb("rightFoot", hip, peg, -0.2, 2.5, dark),
        {"name": "dirt", "position": [-0.75, 0.14, 0.2], "rotation": [-30, -90, 0],
         "components": [{"type": "ParticleSystem", "playOnAwake": False, "emissionRate": 40, "startSize": 0.18,
                         "startLifetime": 0.6, "startSpeed": 3, "spreadAngle": 30}]},
    ]
    root = {"name": "Playerbike1", "children": objs, "components": [{
        "type": "Motorcycle_Controller", "body": "body", "frontFork": "front fork", "rearFork": "rear fork",
        "frontWheel": "front wheel", "rearWheel": "rear wheel", "hips": "hips",
        "leftHand": "leftHand", "rightHand": "rightHand", "leftFoot": "leftFoot", "rightFoot": "rightFoot",
        "dirt": "dirt", "throttleTexture": "Acceleration", "brakeTexture": "back", "leftTexture": "tiltleft",
        "rightTexture": "tiltright", "buttonDrive": "Acceleration", "buttonDriveBackwards": "back",
        "buttonTurnRight": "tiltright", "buttonTurnLeft": "tiltleft",
        "speed": 48, "frontTireSpeed": 60, "inAirRotationSpeed": 5, "ongroundRotationSpeed": 3}]}
    return root

# ---- level pieces ----
def ground(name, x0, x1, top=0.0, tex="surfaces/track"):
    w = x1 - x0
    return {"name": name, "tag": "Ground", "position": [(x0+x1)/2, top-1, 0], "scale": [w, 2, 4],
            "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "mainTexture": tex}]}

def ramp(name, x0, y0, x1, y1, tex="surfaces/ramp", thick=0.6):
    L = math.hypot(x1-x0, y1-y0)
    ang = math.degrees(math.atan2(y1-y0, x1-x0))
    # the top face runs from (x0, y0) to (x1, y1)
    nx, ny = -math.sin(math.radians(ang)), math.cos(math.radians(ang))
    cx, cy = (x0+x1)/2 - nx*thick/2, (y0+y1)/2 - ny*thick/2
    return {"name": name, "tag": "Ground", "position": [cx, cy, 0], "rotation": [0, 0, ang], "scale": [L, thick, 4],
            "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "mainTexture": tex}]}

def block(name, x, y, sx, sy, tex="surfaces/wood"):
    return {"name": name, "tag": "Ground", "position": [x, y, 0], "scale": [sx, sy, 4],
            "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "mainTexture": tex}]}

def trig(name, x, y, sx, sy, tag=None, comps=(), color=None):
    o = {"name": name, "position": [x, y, 0], "scale": [sx, sy, 3],
         "components": [{"type": "BoxCollider", "isTrigger": True}] + list(comps)}
    if tag: o["tag"] = tag
    if color: o["components"].append({"type": "MeshRenderer", "mesh": "box", "color": color, "castShadows": False})
    return o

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
    return img("pauseScreen", at[0], at[1], at[2], "popups/veil", [0, 0, 674, 450], scale=1, children=kids,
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
    # camer gives "helpScreen" the rectangle (W/15, -H/15.8, W, H); grown by the screen, this
    # anchor centres it. The card and its close image are centred on their anchors and scaled
    # with the screen width; the card's lower band stays clear for the close image, which
    # lands in it from 4:3 to 21:9.
    at = (-1 / 15, 1 / 15.8, 10)
    kids = within(at, [
        img("helpCard", 0.5, 0.5, 10.1, "popups/help", [0, 0, 1040, 420]),
        img("helpClose", 0.5, 0.345, 10.2, "popups/help_close", [0, 0, 320, 88]),
    ])
    return img("helpScreen", round(at[0], 6), round(at[1], 6), at[2], "popups/veil", [0, 0, 1280, 720], scale=1,
               children=kids, comps=[{"type": "forpause", "menu": "helpScreen"}])

def hud(level_start):
    objs = [
        img("Acceleration", 0.87, 0.04, 1, "hud/throttle", [0, 0, 150, 150]),
        img("back", 0.74, 0.04, 1, "hud/brake", [0, 0, 150, 150]),
        img("tiltleft", 0.02, 0.04, 1, "hud/lean_back", [0, 0, 150, 150]),
        img("tiltright", 0.15, 0.04, 1, "hud/lean_forward", [0, 0, 150, 150]),
        img("backFlip", 0.4, 0.62, 2, "notices/back_flip", [0, 0, 272, 122]),
        img("frontFlip", 0.4, 0.62, 2, "notices/front_flip", [0, 0, 272, 122]),
        img("savePointText", 0.8, 0.72, 2, "notices/checkpoint", [0, 0, 320, 160]),
        pause_popup(),
        try_again_popup(),
    ]
    if level_start:
        objs.append(help_card())
    return objs

def common(level_start, start_x=0):
    cam = {"name": "Main Camera", "tag": "MainCamera", "position": [start_x + 6, 3, -4],
           "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 700, "backgroundColor": [0.55, 0.78, 0.95, 1]},
                          {"type": "AudioListener"},
                          {"type": "AudioSource", "playOnAwake": False, "loop": True},
                          {"type": "camer", "isLevelStart": level_start, "playAreaSound": "music/level",
                           "levelFailSound": "sfx/fail", "myFont": "timer",
                           "pauseStyle.background": "hud/pause"}]}
    sun = {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.05}]}
    return [cam, sun]

def backdrop(x0, x1):
    # The chase camera looks down the track: the sky and grass reach well past both ends.
    x0, x1 = x0 - 120, x1 + 240
    out = []
    x = x0
    i = 0
    while x < x1:
        out.append({"name": "sky %d" % i, "position": [x + 60, 22, 70], "scale": [120, 68, 1],
                    "components": [{"type": "MeshRenderer", "mesh": "quad", "mainTexture": "backgrounds/level_sky",
                                    "castShadows": False, "receiveShadows": False}]})
        x += 120; i += 1
    out.append({"name": "grass", "position": [(x0+x1)/2, -3, 30], "scale": [x1-x0+200, 4, 56],
                "components": [{"type": "MeshRenderer", "mesh": "box", "mainTexture": "surfaces/grass", "receiveShadows": True}]})
    # and on the viewer's side of the track, which the chase camera sees on its right
    out.append({"name": "near grass", "position": [(x0+x1)/2, -3, -33], "scale": [x1-x0+200, 4, 60],
                "components": [{"type": "MeshRenderer", "mesh": "box", "mainTexture": "surfaces/grass", "receiveShadows": True}]})
    return out

def finish(x, n_end):
    return [
        trig("finishLine", x, 3, 0.5, 6, tag="Finish", comps=[{"type": "destinationCheck"}]),
        {"name": "finish banner", "position": [x, 0.01, 0], "scale": [1.2, 0.02, 4],
         "components": [{"type": "MeshRenderer", "mesh": "box", "mainTexture": "surfaces/finish"}]},
        {"name": "finish post", "position": [x, 2.5, 2.2], "scale": [0.2, 5, 0.2],
         "components": [{"type": "MeshRenderer", "mesh": "box", "mainTexture": "surfaces/finish"}]},
        {"name": "finish arch", "position": [x, 5, 0], "scale": [0.6, 0.6, 4.6],
         "components": [{"type": "MeshRenderer", "mesh": "box", "mainTexture": "surfaces/finish"}]},
        trig("finishVolume", x + 3, 3, 6, 6, tag="Finish"),
        block("end wall", n_end, 2, 1, 4, tex="surfaces/metal"),
    ]

def level1():
    o = common(True)
    o += [{"name": "playerPoint", "position": [0, 0.05, 0]}]
    o += [ground("start straight", -15, 52), block("pit floor", 90, -7, 260, 2, tex="surfaces/grass")]
    # a kicker and a table
    o += [ramp("kicker up", 16, 0, 21, 1.0), block("table", 23.5, 0.5, 5, 1.0, tex="surfaces/metal"), ramp("kicker down", 26, 1.0, 31, 0)]
    o += [trig("SavePoint1", 38, 0.35, 1, 0.7)]
    # gap one: a lip, a 4 m gap, a landing
    o += [ramp("gap lip", 46, 0, 52, 1.1)]
    o += [ground("after gap one", 56, 100), ramp("gap landing", 56, 1.0, 61, 0)]
    # the big jump: tall enough to loop a back flip
    o += [ramp("jump face", 76, 0, 86, 3.2), block("jump deck", 87.5, 1.6, 3, 3.2, tex="surfaces/metal")]
    o += [ramp("landing", 100, 3.0, 112, 0), block("landing deck", 98.5, 1.5, 3, 3.0, tex="surfaces/metal")]
    o += [ground("after jump", 100, 200)]
    # the loop stretch: rollers, with the camera pulled out
    for i, x in enumerate([124, 132, 140]):
        o += [ramp("roller up %d" % i, x, 0, x + 3, 0.7), ramp("roller down %d" % i, x + 3, 0.7, x + 6, 0)]
    o += [trig("circle", 122, 0.35, 1, 0.7), trig("circle", 134, 0.35, 1, 0.7)]
    o += [trig("SavePoint2", 152, 0.35, 1, 0.7)]
    o += finish(178, 196)
    o += backdrop(-40, 220)
    o += hud(True)
    return {"objects": o}

def small_level(n):
    o = common(False)
    o += [{"name": "playerPoint", "position": [0, 0.05, 0]}]
    o += [ground("track", -15, 90), block("pit floor", 40, -7, 200, 2, tex="surfaces/grass")]
    h = 0.5 + 0.05 * n
    o += [ramp("bump up", 14, 0, 18, h), ramp("bump down", 18, h, 22, 0)]
    o += [trig("SavePoint1", 26, 0.35, 1, 0.7), trig("SavePoint2", 40, 0.35, 1, 0.7)]
    o += finish(55, 86)
    o += backdrop(-40, 120)
    o += hud(False)
    return {"objects": o}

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
        {"name": "backdrop", "position": [0, 0, 40], "scale": [110, 48, 1],
         "components": [{"type": "MeshRenderer", "mesh": "quad", "mainTexture": bg_tex,
                         "castShadows": False, "receiveShadows": False}]},
        {"name": "MoreGamesRig", "position": [0, 200, 0], "children": [strip_cam]},
        {"name": "MoreGamesStrip", "position": [0, 200, 5], "scale": [9.14, 1, 1],
         "components": [{"type": "MeshRenderer", "mesh": "quad", "mainTexture": "promo/strip",
                         "castShadows": False, "receiveShadows": False}]},
        {"name": "ResultsScreen", "components": [screen], "children": images},
    ]}

def write(path, data):
    with open(path, 'w') as f:
        json.dump(data, f, indent=1)
        f.write('\n')


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--out', default=os.path.join(here, '..', '..', 'assets'), help='assets folder to write into')
    out = ap.parse_args().out
    os.makedirs(os.path.join(out, 'prefabs'), exist_ok=True)
    os.makedirs(os.path.join(out, 'scenes'), exist_ok=True)
    write(os.path.join(out, 'prefabs', 'Playerbike1.json'), bike())
    write(os.path.join(out, 'scenes', 'TraxLevel-1.json'), level1())
    for n in range(2, 16):
        write(os.path.join(out, 'scenes', 'TraxLevel-%d.json' % n), small_level(n))
    write(os.path.join(out, 'scenes', 'LevelComplete.json'), results(False))
    write(os.path.join(out, 'scenes', 'gameWin.json'), results(True))


if __name__ == '__main__':
    main()
