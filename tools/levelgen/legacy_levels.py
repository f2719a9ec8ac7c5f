"""The numbered legacy levels "LEVEL1" ... "LEVEL5": one wheel-collider bike controller each, with
the touch rig that drives it, a follow camera, the "Time" and "speed" texts and a short course to a
"Finish" trigger. Used by levelgen.py.

Each course is a raised track over open air: riding off its start drops the bike below the fail
height. The touch rigs pick invisible colliders held in front of the camera, each kept behind the
picture of its button, so a finger on a picture meets its collider at any screen size."""

from bikes import visual_model
from levels import LOOKS, block, ground, looked_backdrop, ramp, sun, trig
from screens import img, within

# Which controller and rig each level carries, its look and its course.
LEVELS = [
    dict(n=1, bike="bikemove", rig="multi", look="meadow", course=["kicker", "rollers", "table"]),
    dict(n=2, bike="bikemove_3", rig="demo", look="dusk", course=["rollers", "kicker", "steps"]),
    dict(n=3, bike="newbike", rig="pedals", look="desert", course=["kicker", "table", "rollers"]),
    dict(n=4, bike="newbikecopy", rig="pedals", look="quarry", course=["steps", "rollers", "kicker"]),
    dict(n=5, bike="newbike1", rig="multipletouch", look="meadow", course=["rollers", "table", "kicker"]),
]

PLANE = 8 | 16 | 32  # freeze position z, rotation x and y: the bike stays in the x-y plane
R, WB = 0.34, 0.65   # wheel radius and half the wheelbase (m), as the model's
GEARS = [3.2, 2.4, 1.8, 1.4, 1.1]


def lean_axis_is_x(kind):
    # bikemove leans about its own z; the others about their own x, so their body is turned a
    # quarter about y (its x then lies across the track) and the model turned back.
    return kind != "bikemove"


def local(kind, fwd, up):
    return [0, up, fwd] if lean_axis_is_x(kind) else [fwd, up, 0]


def controller(kind):
    if kind in ("bikemove", "bikemove_3"):
        c = {"type": kind, "frontwheel": "front wheel collider", "rearwheel": "rear wheel collider",
             "gearratio": GEARS, "engtorque": 150, "maxengrpm": 1400, "minengrpm": 700, "mass": 400, "tiltvalue": 50}
        if kind == "bikemove_3":
            c["engtorque"] = 260
        return [c]
    c = {"type": kind, "CoM": "centre of mass", "WheelF": "front wheel collider", "WheelR": "rear wheel collider",
         "WFmesh": "front wheel", "WRmesh": "rear wheel", "Gears": GEARS, "engtorque": 130, "mass": 120}
    if kind == "newbike1":
        del c["mass"]
        c.update({"MaxSpeed": 60, "tiltvalue": 90, "engtorque": 150})
    return [c]


def rules(kind):
    """The fail, finish, text and button rules a controller lacks of its own."""
    if kind == "bikemove":
        return []
    if kind == "bikemove_3":
        return [{"type": "legacyRideRules", "checkFinish": False, "showButtons": False}]
    return [{"type": "legacyRideRules"}]


def legacy_bike(kind, x, model=1):
    yawed = lean_axis_is_x(kind)
    look = visual_model(model, "model")
    look["children"] = [c for c in look["children"]]
    if yawed:
        look["rotation"] = [0, -90, 0]
    if kind == "bikemove":
        # its wheel models follow their colliders with wheelalignment
        for c in look["children"]:
            if c["name"] in ("front wheel", "rear wheel"):
                c["components"] = c.get("components", []) + [{"type": "wheelalignment", "corresponding": c["name"] + " collider"}]
    wheel_rot = None if yawed else [0, 90, 0]
    kids = [look]
    for name, fwd in (("front wheel collider", WB), ("rear wheel collider", -WB)):
        w = {"name": name, "position": local(kind, fwd, R + 0.12),
             "components": [{"type": "WheelCollider", "radius": R, "mass": 15, "suspensionDistance": 0.2,
                             "suspensionSpring": 30000, "suspensionDamper": 3000, "forwardFriction": 1.2}]}
        if wheel_rot:
            w["rotation"] = wheel_rot
        kids.append(w)
    if kind.startswith("newbike"):
        kids.append({"name": "centre of mass", "position": local(kind, 0, 0.55)})
    size = [0.4, 0.5, 1.3] if yawed else [1.3, 0.5, 0.4]
    o = {"name": "legacy bike", "tag": "Player", "position": [x, 0.02, 0],
         "components": [{"type": "BoxCollider", "center": [0, 0.9, 0], "size": size},
                        {"type": "Rigidbody", "mass": 120, "constraints": PLANE, "angularDrag": 0.8, "maxAngularVelocity": 6}]
         + controller(kind) + rules(kind),
         "children": kids}
    if yawed:
        o["rotation"] = [0, 90, 0]
    return o


# ---- the course: a raised track, each piece returns (objects, x where it ends) ----
def piece(name, x, i, tex):
    if name == "kicker":
        return [ramp("kicker up %d" % i, x, 0, x + 6, 1.2, tex=tex), block("kicker deck %d" % i, x + 7, 0.6, 2, 1.2, tex="surfaces/metal"),
                ramp("kicker down %d" % i, x + 8, 1.2, x + 16, 0, tex=tex), ground("track %d" % i, x - 0.5, x + 22, tex=tex)], x + 22
    if name == "rollers":
        o = []
        for k in range(3):
            o += [ramp("roller up %d.%d" % (i, k), x + 7 * k, 0, x + 7 * k + 3.5, 0.6, tex=tex),
                  ramp("roller down %d.%d" % (i, k), x + 7 * k + 3.5, 0.6, x + 7 * k + 7, 0, tex=tex)]
        return o + [ground("track %d" % i, x - 0.5, x + 27, tex=tex)], x + 27
    if name == "table":
        return [ramp("table up %d" % i, x, 0, x + 5, 0.8, tex=tex), block("table %d" % i, x + 9, 0.4, 8, 0.8, tex="surfaces/wood"),
                ramp("table down %d" % i, x + 13, 0.8, x + 18, 0, tex=tex), ground("track %d" % i, x - 0.5, x + 24, tex=tex)], x + 24
    if name == "steps":
        o = [block("step %d.%d" % (i, k), x + 2 + 3 * k, 0.1 * (k + 1), 3, 0.2 * (k + 1), tex="surfaces/wood") for k in range(3)]
        o += [ramp("steps down %d" % i, x + 9.5, 0.6, x + 15, 0, tex=tex), ground("track %d" % i, x - 0.5, x + 20, tex=tex)]
        return o, x + 20
    raise ValueError(name)


def course(spec):
    look = LOOKS[spec["look"]]
    tex = look["track"]
    o = [ground("track", -12, 14, tex=tex)]  # "track": the start straight
    x = 14
    for i, name in enumerate(spec["course"]):
        objs, x = piece(name, x, i, tex)
        o += objs
    o += [ground("run out", x - 0.5, x + 30, tex=tex)]
    fx = x + 12
    o += [trig("Finish", fx, 2.5, 1, 5, tag="Finish"),
          {"name": "finish banner", "position": [fx, 0.01, 0], "scale": [1.2, 0.02, 4],
           "components": [{"type": "MeshRenderer", "mesh": "box", "mainTexture": "surfaces/finish"}]},
          {"name": "finish post", "position": [fx, 2.5, 2.2], "scale": [0.2, 5, 0.2],
           "components": [{"type": "MeshRenderer", "mesh": "box", "mainTexture": "surfaces/finish"}]},
          {"name": "finish arch", "position": [fx, 5, 0], "scale": [0.6, 0.6, 4.6],
           "components": [{"type": "MeshRenderer", "mesh": "box", "mainTexture": "surfaces/finish"}]},
          block("end wall", x + 30.5, 2, 1, 4, tex="surfaces/metal")]
    # the cliff under the start: the track ends in open air
    o += [block("start cliff", -12.5, -3, 1, 6, tex="surfaces/metal")]
    # pieces a little narrower than the track, so their sides never share a plane with it
    for p in o:
        if not (p["name"].startswith("track") or p["name"] == "run out") and p.get("scale", [0, 0, 0])[2] == 4:
            p["scale"][2] = 3.8
    return o, x + 30


# ---- the touch rigs: pictures on screen, colliders held in front of the camera behind them ----
def pick_box(name, picture):
    """A collider the camera carries, kept behind `picture` at any screen size (pickBehind)."""
    return {"name": name, "layer": 5, "position": [0, 0, 1],
            "components": [{"type": "BoxCollider"}, {"type": "pickBehind", "picture": picture}]}


def button_picture(name, x, tex, comps=()):
    return img(name, x, 0.04, 1, tex, [0, 0, 130, 130], comps=comps)


def rig(kind):
    """(objects held by the camera, screen images) of a level's rig."""
    if kind == "multi":
        # a press on a picture reaches the picture's object first: the hold buttons sit there
        return ([pick_box("btn1", "throttle picture"), pick_box("btn2", "brake picture")],
                [button_picture("throttle picture", 0.86, "hud/throttle"),
                 button_picture("brake picture", 0.735, "hud/brake", comps=[{"type": "stop"}]),
                 button_picture("lean back picture", 0.02, "hud/lean_back", comps=[{"type": "tiltleft"}]),
                 button_picture("lean forward picture", 0.135, "hud/lean_forward", comps=[{"type": "tiltrigth"}]),
                 {"name": "touch rig", "components": [{"type": "multi"}]}])
    if kind == "multipletouch":
        return ([pick_box("Accelarate", "touch rig"), pick_box("Left", "lean back picture"),
                 pick_box("Right", "lean forward picture")],
                [button_picture("touch rig", 0.86, "hud/throttle", comps=[{"type": "multipletouch"}]),
                 button_picture("lean back picture", 0.02, "hud/lean_back"), button_picture("lean forward picture", 0.135, "hud/lean_forward")])
    if kind == "demo":
        return ([], [button_picture("drive button", 0.86, "hud/throttle"), button_picture("backwards button", 0.735, "hud/brake"),
                     {"name": "touch rig", "components": [{"type": "multitouchdemo", "buttonDrive": "drive button",
                                                           "buttonDriveBackwards": "backwards button"}, {"type": "demoPadDrive"}]}])
    return [], []  # the pedal bikes draw their own buttons


def texts():
    return [{"name": "Time", "position": [0.02, 0.97, 0],
             "components": [{"type": "ScreenText", "text": "TIME :: 0.0", "font": "timer", "fontSize": 30, "color": [0.08, 0.08, 0.12, 1]}]},
            {"name": "speed", "position": [0.02, 0.91, 0],
             "components": [{"type": "ScreenText", "text": "SPEED ::0.0km/h", "font": "timer", "fontSize": 26, "color": [0.08, 0.08, 0.12, 1]}]}]


def display_stand():
    """Where the follow camera's level shows the chosen bike: a pen beside the start, off the
    ride, with the hidden pads its controller looks up."""
    return [{"name": "playerPoint", "position": [-6, 0.05, 7]},
            block("display stand", -6, -0.5, 4.5, 1, tex="surfaces/metal"),
            block("display stop front", -3.6, 0.3, 0.3, 0.6, tex="surfaces/metal"),
            block("display stop back", -8.4, 0.3, 0.3, 0.6, tex="surfaces/metal")] + [
        # the bike's own controller wants these four pads; here they sit off screen
        img(n, -1, -1, 0, "hud/throttle", [0, 0, 0, 0], color=[0.5, 0.5, 0.5, 0]) for n in ("Acceleration", "back", "tiltleft", "tiltright")
    ] + [img(n, -1, -1, 0, "notices/back_flip", [0, 0, 0, 0], color=[0.5, 0.5, 0.5, 0]) for n in ("backFlip", "frontFlip", "savePointText")]


def pause_card():
    """"pauseScreen": a plain picture the follow camera shows and hides (its pause button resumes).
    Like the ride's pause popup, the root rests at scale 1, a veil over the whole screen."""
    at = (0.5 - 0.5 / 1.9, 0.25, 5)
    kids = within(at, [
        img("pause card", 0.5, 0.5, 5.1, "popups/pause_bg", [-350, -190, 700, 380]),
        img("pause card title", 0.5, 0.58, 5.2, "popups/pause_title", [-180, -45, 360, 90]),
        {"name": "pause card hint", "position": [0.5, 0.42, 5.3],
         "components": [{"type": "ScreenText", "text": "II  or  P  to ride on", "font": "bold", "fontSize": 30,
                         "anchor": "MiddleCenter", "alignment": "Center", "color": [1, 1, 1, 1]}]},
    ])
    return img("pauseScreen", at[0], at[1], at[2], "popups/veil", [0, 0, 674, 360], scale=1, children=kids)


def legacy_level(spec):
    n, kind = spec["n"], spec["bike"]
    look = LOOKS[spec["look"]]
    held, images = rig(spec["rig"])
    cam_comps = [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 700, "backgroundColor": look["clear"]},
                 {"type": "AudioListener"}]
    if n == 1:
        cam_comps.append({"type": "SmoothFollowCs", "player": "legacy bike", "distance": 11, "height": 3.5,
                          "noSavePoints": True, "myFont": "timer", "pauseStyle.background": "hud/pause"})
    else:
        cam_comps.append({"type": "legacyFollowCam", "target": "legacy bike"})
    o = [{"name": "Main Camera", "tag": "MainCamera", "position": [2, 2.5, -11], "components": cam_comps, "children": held},
         sun(look)]
    track, end = course(spec)
    # the rigs come before the bike, so a flag they change drives the bike in the same frame
    o += texts() + images
    o += track
    o += [legacy_bike(kind, 0)]
    o += looked_backdrop(-40, end, look)
    if n == 1:
        o += display_stand()
        o += [pause_card()]
    return {"objects": o}


def legacy_levels():
    return [("LEVEL%d" % s["n"], legacy_level(s)) for s in LEVELS]
