"""The fifteen level scenes. Used by levelgen.py."""
import math

from screens import hud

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

