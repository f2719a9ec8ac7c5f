"""The fifteen level scenes. Used by levelgen.py."""
import copy
import math

from screens import hud, img
from shapes import vis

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

# How far above the highest surface of its stretch a save point reaches: more than any jump, kick
# or launch off a lip of these courses carries the bike (the recorded rides peak about 4 m over the
# surface they left), so a bike in the air passes it.
JUMP_CLEARANCE = 8
# A bouncer kicks the bike at every contact, and kicks stack: a bike bounced twice on one flies some 55 m
# high. A stretch with a bouncer gets a save point that reaches above that.
BOUNCER_CLEARANCE = 80


def top_of(o):
    """The highest point of a top-level solid's box (m), or None for what carries none."""
    if "scale" not in o or not any(c["type"] == "BoxCollider" and not c.get("isTrigger") for c in o.get("components", [])):
        return None
    sx, sy = o["scale"][0], o["scale"][1]
    a = math.radians(o.get("rotation", [0, 0, 0])[2])
    return o["position"][1] + 0.5 * (abs(sx * math.sin(a)) + abs(sy * math.cos(a)))


def save_point(name, x, objs, x0):
    """A save-point trigger standing on the track at x (its object stays there: a retry starts the bike 2 m
    above it), reaching up to JUMP_CLEARANCE (BOUNCER_CLEARANCE past a bouncer) over the highest surface of the stretch
    from x0 to x. It sits on
    "Ignore Raycast", so the bike's ground probes pass through it; camTrigger lets it meet only the bike."""
    stretch = [o for o in objs if "position" in o and x0 - 1 <= o["position"][0] <= x + 1]
    tops = [t for o in stretch for t in [top_of(o)] if t is not None]
    kicked = any(o["name"].startswith("bouncer") for o in stretch)
    h = max([0.7] + tops) + (BOUNCER_CLEARANCE if kicked else JUMP_CLEARANCE)
    y = 0.35
    return {"name": name, "layer": "Ignore Raycast", "position": [x, y, 0], "scale": [1, 1, 3],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1, round(h, 3), 1],
                            "center": [0, round(h / 2 - y, 3), 0]}]}


def common(level_start, start_x=0, look=None):
    look = look or LOOKS["meadow"]
    cam = {"name": "Main Camera", "tag": "MainCamera", "position": [start_x + 6, 3, -4],
           "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 700, "backgroundColor": list(look["clear"])},
                          {"type": "AudioListener"},
                          {"type": "AudioSource", "playOnAwake": False, "loop": True},
                          {"type": "camer", "isLevelStart": level_start, "playAreaSound": "music/level",
                           "levelFailSound": "sfx/fail", "myFont": "timer",
                           "pauseStyle.background": "hud/pause"},
                          {"type": "StuckPrompt", "font": "timer", "plate": "hud/timer_plate"}]}
    return [cam, sun(look)]

# The plane the sky's quads stand in: nothing behind it shows.
SKY_Z = 70
# How far behind the track (m, -z) the world's near side stands.
NEAR_Z = 120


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
    o += [save_point("SavePoint1", 38, o, 0)]
    # gap one: a lip, a 4 m gap, a landing
    o += [ramp("gap lip", 46, 0, 52, 1.1)]
    o += [ground("after gap one", 56, 100), ramp("gap landing", 56, 1.0, 61, 0)]
    # the big jump: tall enough to loop a back flip
    o += [ramp("jump face", 76, 0, 86, 3.2), block("jump deck", 87.5, 1.6, 3, 3.2, tex="surfaces/metal")]
    o += [ramp("landing", 100, 3.0, 112, 0), block("landing deck", 98.5, 1.5, 3, 3.0, tex="surfaces/metal")]
    o += [ground("after jump", 100, 200)]
    # a loop-the-loop, with the camera pulled out to show it
    loop_objs, _ = loop(112, 1)
    o += loop_objs
    o += [save_point("SavePoint2", 152, o, 38)]
    o += finish(178, 196)
    o += looked_backdrop(-40, 220, LOOKS["meadow"])
    o[0]["components"][0]["farClipPlane"] = far_clip(-40, 220)
    o += hud(True)
    return {"objects": o}

def bench_long_level(copies=10):
    """TraxLevel-1's track laid end to end `copies` times under one backdrop: a benchmark-only scene that
    shows whether a frame or a load costs more as a level grows."""
    base = level1()["objects"]
    names = [o["name"] for o in base]
    track = base[names.index("playerPoint") + 1:names.index("finishLine")]
    span = 215  # the track runs from -15 m to 200 m
    o = [x for x in base if x["name"] in ("Main Camera", "Sun", "playerPoint")]
    o += copy.deepcopy(track)
    # The copies are the pieces alone: their triggers and scripts name the level's progress and each other.
    keep = ("BoxCollider", "MeshRenderer")
    for k in range(1, copies):
        for piece in track:
            comps = [c for c in piece.get("components", []) if c["type"] in keep]
            if "MeshRenderer" not in [c["type"] for c in comps] or "children" in piece:
                continue
            c = copy.deepcopy(piece)
            c["name"] = "%s (%d)" % (piece["name"], k + 1)
            c["components"] = copy.deepcopy(comps)
            c["position"][0] += k * span
            o.append(c)
    o += finish(178 + (copies - 1) * span, 196 + (copies - 1) * span)
    o += looked_backdrop(-40, 220 + (copies - 1) * span, LOOKS["meadow"])
    o[0]["components"][0]["farClipPlane"] = far_clip(-40, 220 + (copies - 1) * span)
    o += hud(True)
    return {"objects": o}


# ---- the looks: sky, ground and light of each level ----
# Each look has pictures of its own (tools/assetgen/level_looks.cpp): the sky on the backdrop's quads, the
# track's surface and the ground fill (the grass strips and the pit floor). "sun" is the directional
# light: its rotation, colour and intensity; "clear" the camera's clear colour, a little more saturated than the
# sky's top colour, so no blend of the sky's pixels matches it (it shows nowhere while the backdrop closes
# the world, and tools/level_views.py looks for it); "lamps" puts lit street lamps along the track.
LOOKS = {
    "meadow": {"sky": "backgrounds/meadow_sky", "track": "surfaces/track", "ground": "surfaces/grass",
               "sun": {"rotation": [50, -30, 0], "color": [1, 1, 1, 1], "intensity": 1.05},
               "clear": [0.031, 0.384, 0.855, 1], "lamps": False},
    "dusk": {"sky": "backgrounds/dusk_sky", "track": "surfaces/dirt_track", "ground": "surfaces/dry_grass",
             "sun": {"rotation": [24, -50, 0], "color": [1, 0.72, 0.5, 1], "intensity": 1.0},
             "clear": [0.086, 0.094, 0.314, 1], "lamps": False},
    "desert": {"sky": "backgrounds/desert_sky", "track": "surfaces/sand_track", "ground": "surfaces/sand",
               "sun": {"rotation": [62, -20, 0], "color": [1, 0.96, 0.88, 1], "intensity": 0.95},
               "clear": [0.424, 0.667, 0.886, 1], "lamps": False},
    "quarry": {"sky": "backgrounds/quarry_sky", "track": "surfaces/stone_track", "ground": "surfaces/gravel",
               "sun": {"rotation": [50, -30, 0], "color": [0.92, 0.95, 1, 1], "intensity": 0.9},
               "clear": [0.388, 0.447, 0.51, 1], "lamps": False},
    "night": {"sky": "backgrounds/night_sky", "track": "surfaces/night_track", "ground": "surfaces/night_grass",
              "sun": {"rotation": [55, -25, 0], "color": [0.6, 0.7, 1, 1], "intensity": 0.55},
              "clear": [0.012, 0.027, 0.106, 1], "lamps": True},
}

def sun(look):
    s = look["sun"]
    return {"name": "Sun", "rotation": list(s["rotation"]),
            "components": [{"type": "Light", "color": list(s["color"]), "intensity": s["intensity"]}]}


# The sky's quads: each shows the whole picture, which is drawn for this size (m).
SKY_W, SKY_BOTTOM, SKY_TOP = 240, -12, 228
# How far the world runs on past the track's ends (m): the follow camera looks down the track both ways.
WORLD_PAST_START, WORLD_PAST_END = 160, 200


def world_span(x0, x1):
    return x0 - WORLD_PAST_START, x1 + WORLD_PAST_END


def far_clip(x0, x1):
    """A far plane that takes in the whole world from anywhere on the track (m)."""
    lo, hi = world_span(x0, x1)
    hi = lo + math.ceil((hi - lo) / SKY_W) * SKY_W  # the sky's last quad reaches this far
    return max(700, math.ceil(math.hypot(hi - lo, NEAR_Z) / 50) * 50)


def looked_backdrop(x0, x1, look):
    """The world round a track from x0 to x1: a wall of sky quads behind it, a sky quad closing each end
    and facing the track, and the look's ground from the sky to well behind the camera."""
    lo, hi = world_span(x0, x1)
    out = []
    # Unlit: every face of the sky shows the picture as drawn, whichever way it stands to the sun; a
    # lit end, facing away from it, read as a dark slab down the track.
    quad = {"type": "MeshRenderer", "mesh": "quad", "mainTexture": look["sky"], "unlit": True,
            "castShadows": False, "receiveShadows": False}
    mid, tall = (SKY_BOTTOM + SKY_TOP) / 2, SKY_TOP - SKY_BOTTOM
    x, i = lo, 0
    while x < hi:
        out.append({"name": "sky %d" % i, "position": [x + SKY_W / 2, mid, SKY_Z], "scale": [SKY_W, tall, 1],
                    "components": [dict(quad)]})
        x += SKY_W
        i += 1
    hi = x  # the world ends where the last quad does
    # The near side, behind the camera: thin boxes, whose faces toward the track show the picture upright.
    # The follow camera, looking down the track, sees it on its right.
    z0 = -NEAR_Z
    for k in range(i):
        out.append({"name": "near sky %d" % k, "position": [lo + SKY_W * (k + 0.5), mid, z0], "scale": [SKY_W, tall, 1],
                    "components": [dict(quad, mesh="box")]})
    # The ends: thin boxes as wide as the world is deep, from the back wall to the near side.
    for name, ex in (("sky start", lo), ("sky end", hi)):
        out.append({"name": name, "position": [ex, mid, (z0 + SKY_Z) / 2], "scale": [1, tall, SKY_Z - z0],
                    "components": [dict(quad, mesh="box")]})
    ground_tex = {"type": "MeshRenderer", "mesh": "box", "mainTexture": look["ground"], "receiveShadows": True}
    out.append({"name": "grass", "position": [(lo + hi) / 2, -3, 30], "scale": [hi - lo, 4, 56],
                "components": [dict(ground_tex)]})
    # and on the viewer's side of the track, which the chase camera sees on its right
    out.append({"name": "near grass", "position": [(lo + hi) / 2, -3, -33], "scale": [hi - lo, 4, 60],
                "components": [dict(ground_tex)]})
    out += far_grass(lo, hi, z0, SKY_Z + 10, [o for o in out if o["name"] in ("grass", "near grass")], SKY_Z,
                     look["ground"])
    return out


def far_grass(x0, x1, z0, z1, strips, cut, tex="surfaces/grass"):
    """The ground 0.2 m under the grass strips, from z0 to z1, laid only where no strip lies over it and in
    front of `cut`, where the sky stands: a software renderer pays for every pixel of ground drawn under
    other ground or behind the sky, even where it never shows. Each piece takes its part of the picture of
    the whole from z0 to z1, so the ground looks as one box would."""
    covered = sorted((o["position"][2] - o["scale"][2] / 2, o["position"][2] + o["scale"][2] / 2) for o in strips)
    gaps, z = [], z0
    for lo, hi in covered:
        if lo > z:
            gaps.append((z, min(lo, z1)))
        z = max(z, hi)
    if z < z1:
        gaps.append((z, z1))
    gaps = [(lo, min(hi, cut)) for lo, hi in gaps]
    out = []
    for i, (lo, hi) in enumerate(g for g in gaps if g[1] > g[0]):
        # The box's top face runs v from its -z edge to its +z edge.
        out.append({"name": "far grass" if i == 0 else "far grass %d" % (i + 1),
                    "position": [(x0 + x1) / 2, -3.2, (lo + hi) / 2], "scale": [x1 - x0, 4, hi - lo],
                    "components": [{"type": "MeshRenderer", "mesh": "box", "mainTexture": tex,
                                    "receiveShadows": True, "mainTextureScale": [1, (hi - lo) / (z1 - z0)],
                                    "mainTextureOffset": [0, (lo - z0) / (z1 - z0)]}]})
    return out


def danger_light(name, x, y):
    """A red warning lamp on a post beside the track, switched on by DangerAlert."""
    return [{"name": name + " lamp", "position": [x, y, 2.4], "scale": [0.5, 0.5, 0.5],
             "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": [1, 0.1, 0.05, 1], "castShadows": False},
                            {"type": "Light", "lightType": "Point", "color": [1, 0.2, 0.1, 1], "intensity": 2, "range": 8}]},
            {"name": name + " lamp spot", "position": [x, y, 2.4]},
            vis(name + " lamp post", "box", [x, y / 2, 2.6], [0.12, y, 0.12], [0.3, 0.3, 0.32, 1])]


def street_lamps(x0, x1, every=16):
    """Street lamps along the far edge of the track, their heads on arms over it: each a point light
    that lights the track and the pieces on it (the renderer takes the lamps nearest the camera)."""
    out = []
    for i, x in enumerate(range(int(x0), int(x1), every)):
        out += [vis("street lamp %d post" % i, "box", [x, 3, 3.2], [0.18, 6, 0.18], [0.22, 0.24, 0.28, 1]),
                vis("street lamp %d arm" % i, "box", [x, 6, 1.7], [0.12, 0.12, 3.2], [0.22, 0.24, 0.28, 1]),
                {"name": "street lamp %d head" % i, "position": [x, 5.85, 0.3], "scale": [0.7, 0.22, 0.45],
                 "components": [{"type": "MeshRenderer", "mesh": "box", "color": [1, 0.95, 0.78, 1], "unlit": True,
                                "castShadows": False}]},
                # The light hangs just ahead of the head, on the viewer's side, so the track's
                # near faces catch it as well as its top.
                {"name": "street lamp %d light" % i, "position": [x, 5.2, -2.4],
                 "components": [{"type": "Light", "lightType": "Point", "color": [1, 0.86, 0.6, 1],
                                 "intensity": 1.6, "range": 16}]}]
    return out


# ---- sections: each takes the track's x where it starts and returns (objects, x where it ends) ----
def flat(x, n, length):
    return [ground("track %d" % n, x, x + length)], x + length


def kicker(x, n, h=1.0, table=5):
    o = [ramp("kicker up %d" % n, x, 0, x + 5, h), block("table %d" % n, x + 5 + table / 2, h / 2, table, h, tex="surfaces/metal"),
         ramp("kicker down %d" % n, x + 5 + table, h, x + 10 + table, 0), ground("track %d" % n, x + 10 + table, x + 14 + table)]
    return o, x + 14 + table


def rollers(x, n, count=3, h=0.7):
    o = []
    for i in range(count):
        o += [ramp("roller up %d.%d" % (n, i), x + 6 * i, 0, x + 6 * i + 3, h), ramp("roller down %d.%d" % (n, i), x + 6 * i + 3, h, x + 6 * i + 6, 0)]
    o += [ground("track %d" % n, x - 0.5, x + 6 * count + 4)]
    return o, x + 6 * count + 4


def gap(x, n, width=4, lip=1.1):
    o = [ramp("gap lip %d" % n, x, 0, x + 6, lip), ramp("gap landing %d" % n, x + 6 + width, lip - 0.1, x + 11 + width, 0),
         ground("track %d" % n, x + 11 + width, x + 16 + width)] + pit(x + 6, n, width)
    return o, x + 16 + width


def stairs(x, n, count=4, rise=0.3, tread=2.5):
    o = []
    for i in range(count):
        o.append(block("stair %d.%d" % (n, i), x + tread * i + tread / 2, rise * (i + 1) / 2, tread, rise * (i + 1), tex="surfaces/wood"))
    o += [ramp("stairs down %d" % n, x + tread * count, rise * count, x + tread * count + 6, 0), ground("track %d" % n, x + tread * count + 6, x + tread * count + 10)]
    return o, x + tread * count + 10


def pit(x, n, width):
    """A pit down to the floor, walled on both sides: a rider who drops in is stuck there."""
    return [block("pit wall %d.a" % n, x - 0.5, -4, 1, 4, tex="surfaces/track"),
            block("pit wall %d.b" % n, x + width + 0.5, -4, 1, 4, tex="surfaces/track")]


def falling_blocks(x, n):
    """Yellow blocks over a pit that drop 0.4 s after a wheel touches them: don't stop on them."""
    o = [ground("track %d" % n, x, x + 10)] + pit(x + 10, n, 8)
    for i in range(4):
        o.append({"name": "falling block %d.%d" % (n, i), "tag": "Ground", "position": [x + 11 + 2 * i, -0.25, 0], "scale": [2, 0.5, 3],
                  "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "mainTexture": "surfaces/wood", "color": [1, 0.8, 0.25, 1]},
                                 {"type": "fallingCube", "forceVals": [0, 0, 0], "secsToWait": 0.4},
                                 {"type": "DangerAlert", "dangerLight": "falling %d lamp" % n, "refObject": "falling %d lamp spot" % n}]})
    o += danger_light("falling %d" % n, x + 9, 3)
    o += [ground("track %d end" % n, x + 18, x + 24)]
    return o, x + 24


def collapsing_bridge(x, n):
    """A plank bridge over a pit: a wheel on any plank collapses the whole bridge 0.4 s later."""
    o = [ground("track %d" % n, x, x + 4)] + pit(x + 4, n, 8)
    trigger = [{"type": "fallingObjectTrigger", "objtoFall": "bridge %d" % n, "forceVals": [0, 0, 0]},
               {"type": "DangerAlert", "dangerLight": "bridge %d lamp" % n, "refObject": "bridge %d lamp spot" % n}]
    kids = [{"name": "plank %d" % i, "tag": "Ground", "position": [-3.2 + 1.6 * i, 0, 0], "scale": [1.58, 0.3, 3],
             "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "mainTexture": "surfaces/wood", "color": [0.85, 0.6, 0.35, 1]}] + trigger}
            for i in range(5)]
    o.append({"name": "bridge %d" % n, "position": [x + 8, -0.15, 0], "children": kids})
    o += danger_light("bridge %d" % n, x + 3, 3)
    o += [ground("track %d end" % n, x + 12, x + 18)]
    return o, x + 18


def drawbridge(x, n):
    """A pad on the track swings a raised drawbridge down over the pit ahead (AngleRotateTrigger)."""
    o = [{"name": "drawbridge pad %d" % n, "tag": "Ground", "position": [x + 6, 0.05, 0], "scale": [10, 0.1, 3],
          "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "color": [0.2, 0.7, 0.3, 1]},
                         {"type": "AngleRotateTrigger", "delay": 0, "duration": 3, "objectToMove": "drawbridge %d" % n, "targetObj": "drawbridge %d down" % n}]},
         ground("track %d" % n, x, x + 22)] + pit(x + 22, n, 7)
    o += [{"name": "drawbridge %d" % n, "tag": "Ground", "position": [x + 22.5, 3.5, 0], "rotation": [0, 0, 80], "scale": [7.2, 0.3, 3],
           "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "mainTexture": "surfaces/wood", "color": [0.7, 0.5, 0.3, 1]}]},
          {"name": "drawbridge %d down" % n, "position": [x + 25.5, -0.15, 0]},
          ground("track %d end" % n, x + 29, x + 34)]
    return o, x + 34


def see_saw(x, n):
    """A tilted plank that turns flat under the bike (circleComponent1): ride up, it drops into place."""
    o = [ground("track %d" % n, x, x + 3), ground("track %d end" % n, x + 9, x + 14),
         {"name": "see-saw %d" % n, "tag": "Ground", "position": [x + 6, 0.45, 0], "rotation": [0, 0, 10], "scale": [6, 0.3, 3],
          "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "mainTexture": "surfaces/metal", "color": [0.4, 0.6, 1, 1]},
                         {"type": "circleComponent1", "delay": 0.2, "duration": 3, "targetObj": "see-saw %d flat" % n}]},
         {"name": "see-saw %d flat" % n, "position": [x + 6, -0.15, 0]},
         block("see-saw %d pivot" % n, x + 6, -0.5, 0.6, 1, tex="surfaces/metal")]
    return o, x + 14


def gate(name, pos, height):
    return {"name": name, "position": pos, "scale": [0.3, height, 2.8],
            "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "color": [0.9, 0.25, 0.2, 1]}]}


def carrier(x, n):
    """A truck carrier in a wide pit: ride on until its front gate stops the bike; after a wait it
    raises its back gate, takes the bike across and drops the front gate to let it off."""
    o = [ground("track %d" % n, x, x + 4)] + pit(x + 4, n, 26) + [ground("track %d end" % n, x + 30, x + 36),
         {"name": "carrier %d" % n, "tag": "Ground", "position": [x + 10, -0.15, 0],
          "components": [{"type": "Rigidbody", "isKinematic": True},
                         {"type": "truckCarrier", "backGate": "carrier %d back gate" % n, "frontGate": "carrier %d front gate" % n,
                          "targetObj": "carrier %d stop" % n, "posToIncrease": 1.05}],
          "children": [{"name": "carrier %d deck" % n, "tag": "Ground", "position": [0, 0, 0], "scale": [12, 0.3, 3],
                        "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "mainTexture": "surfaces/metal", "color": [0.95, 0.55, 0.15, 1]}]},
                       gate("carrier %d back gate" % n, [-5.85, -0.4, 0], 1),
                       gate("carrier %d front gate" % n, [5.85, 0.65, 0], 1)]},
         {"name": "carrier %d stop" % n, "position": [x + 23.9, 0, 0]}]
    return o, x + 36


def lift_gate(name, pos, height):
    """A gate on the lift, whose own axes are turned up on end: its height lies along its z axis."""
    g = gate(name, pos, height)
    g["scale"] = [0.3, 2.8, height]
    return g


def lift(x, n):
    """A lift at the foot of a high deck: ride on to its wall, wait, and it carries the bike up."""
    o = [ground("track %d" % n, x, x + 4),
         {"name": "lift %d" % n, "tag": "Ground", "position": [x + 8, -0.15, 0], "rotation": [90, 0, 0],
          "components": [{"type": "Rigidbody", "isKinematic": True},
                         {"type": "truckCarrierVerticle", "backGate": "lift %d back gate" % n, "frontGate": "lift %d front gate" % n,
                          "targetObj": "lift %d stop" % n, "posToIncrease": 1.05}],
          "children": [{"name": "lift %d deck" % n, "tag": "Ground", "position": [0, 0, 0], "scale": [8, 3, 0.3],
                        "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "mainTexture": "surfaces/metal", "color": [0.95, 0.8, 0.2, 1]}]},
                       lift_gate("lift %d back gate" % n, [-3.85, 0, 0.4], 1)]},
         vis("lift %d front gate" % n, "box", [x + 12.2, 0.5, -2], [0.2, 1, 0.2], [0.2, 0.8, 0.4, 1]),
         block("lift %d shaft" % n, x + 8, -4, 8, 4, tex="surfaces/metal"),
         block("lift %d wall" % n, x + 12.25, 1, 0.5, 2, tex="surfaces/metal"),
         {"name": "lift %d stop" % n, "position": [x + 8, 3.85, 0]},
         vis("lift %d tower" % n, "box", [x + 8, 3, -2], [0.4, 6, 0.4], [0.4, 0.4, 0.45, 1]),
         ground("deck %d" % n, x + 12, x + 28, top=4), ramp("deck down %d" % n, x + 28, 4, x + 40, 0),
         ground("track %d end" % n, x + 40, x + 45)]
    return o, x + 45


def bouncer(x, n, force=22000):
    """A pink bouncer pad at the edge of a pit too wide to roll across: its kick launches the bike
    over, and then it springs up behind it."""
    o = [ground("track %d" % n, x - 0.5, x + 4),
         {"name": "bouncer %d" % n, "tag": "Ground", "position": [x + 6, 0.05, 0], "scale": [4, 0.1, 3],
          "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "color": [1, 0.3, 0.65, 1]},
                         {"type": "springPush", "force": force, "Delay": 1.5, "totalTime": 2}]},
         block("bouncer %d base" % n, x + 6, -0.5, 4, 1, tex="surfaces/metal"),
         ground("track %d end" % n, x + 13, x + 20)] + pit(x + 8, n, 5)
    return o, x + 20


def loop_arc(name, cx, cy, R, a0, a1, steps, tex, comps_at=None):
    """Track boxes along a circle from angle a0 to a1 (degrees, counter-clockwise), their riding
    faces on the inside."""
    out = []
    for i in range(steps):
        t0 = math.radians(a0 + (a1 - a0) * i / steps)
        t1 = math.radians(a0 + (a1 - a0) * (i + 1) / steps)
        seg = ramp("%s %d" % (name, i), cx + R * math.cos(t0), cy + R * math.sin(t0),
                   cx + R * math.cos(t1), cy + R * math.sin(t1), tex=tex, thick=0.4)
        seg["scale"][2] = 3
        if comps_at and i in comps_at:
            seg["components"] += comps_at[i]
        out.append(seg)
    return out


def loop(x, n, R=3.5, runup=30):
    """A loop-the-loop ridden at speed. Seen from the side the way out crosses the way in, so each
    lower quarter is there only when the bike needs it: the quarter it rides down waits under the
    ground until a wheel reaches the top, and the quarter it rode up then sinks out of the way."""
    cx, cy = x + runup + 2, R
    PARK = -30  # under the ground, out of sight and reach
    tex = "surfaces/metal"
    per = 12    # boxes per quarter
    # The boxes on the way up to the top (30 to 90 degrees) swap the quarters while the bike is well
    # clear of both, early enough for the fastest bike to find the way down in place; several of
    # them, as a wheel skimming over the top at a crawl touches only some.
    swap = [{"type": "TrackFill2", "axisToMove": "y", "objectToMove": "loop %d down" % n,
             "refObject": "loop %d centre" % n, "timeTravel": 0.25},
            {"type": "TrackFill", "axisToMove": "y", "objectToMove": "loop %d up" % n,
             "refObject": "loop %d park" % n, "timeTravel": 0.25}]
    top = {i: [dict(c) for c in swap] for i in range(per // 3, per)}
    o = [ground("track %d" % n, x, x + runup + 2 * R + 12)]
    o += [{"name": "loop %d up" % n, "position": [0, 0, 0],
           "children": loop_arc("loop %d up" % n, cx, cy, R, -90, 0, per, tex)}]
    o += loop_arc("loop %d top" % n, cx, cy, R, 0, 180, 2 * per, tex, comps_at=top)
    o += [{"name": "loop %d down" % n, "position": [0, PARK, 0],
           "children": loop_arc("loop %d down" % n, cx, cy, R, 180, 270, per, tex)}]
    o += [{"name": "loop %d centre" % n, "position": [cx, 0, 0]}, {"name": "loop %d park" % n, "position": [cx, PARK, 0]}]
    # the loop camera pulls out as the bike comes in
    o += [trig("circle", cx - R - 8, 0.35, 1, 0.7)]
    # the loop's frame: two posts and a beam behind it, so it reads as a built thing
    o += [vis("loop %d post a" % n, "box", [cx - R - 0.6, R + 0.6, 1.9], [0.25, 2 * R + 1.2, 0.25], [0.5, 0.52, 0.58, 1], tex=tex),
          vis("loop %d post b" % n, "box", [cx + R + 0.6, R + 0.6, 1.9], [0.25, 2 * R + 1.2, 0.25], [0.5, 0.52, 0.58, 1], tex=tex),
          vis("loop %d beam" % n, "box", [cx, 2 * R + 1.2, 1.9], [2 * R + 1.45, 0.25, 0.25], [0.5, 0.52, 0.58, 1], tex=tex)]
    return o, x + runup + 2 * R + 12


def pendulum(x, n):
    """A wrecking ball that starts swinging when a wheel crosses its pad: time the pass under it."""
    o = [ground("track %d" % n, x, x + 18),
         {"name": "pendulum pad %d" % n, "tag": "Ground", "position": [x + 6, 0.05, 0], "scale": [10, 0.1, 3],
          "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "color": [0.6, 0.4, 0.9, 1]},
                         {"type": "pendulumTrigger"},
                         {"type": "DangerAlert", "dangerLight": "pendulum %d lamp" % n, "refObject": "pendulum %d lamp spot" % n}]},
         {"name": "pendulum %d" % n, "position": [x + 11, 7.4, 0],
          "components": [{"type": "Pend", "angle": -50, "speed": 1.5, "factor": 1.1, "Angles": [0, 0, 1], "pendTrigger": "pendulum pad %d" % n}],
          "children": [vis("pendulum %d chain" % n, "box", [0, -2, 0], [0.12, 4, 0.12], [0.75, 0.75, 0.8, 1]),
                       {"name": "pendulum %d ball" % n, "position": [0, -4.6, 0], "scale": [1.6, 1.6, 1.6],
                        "components": [{"type": "SphereCollider"},
                                       {"type": "MeshRenderer", "mesh": "sphere", "color": [0.2, 0.2, 0.22, 1], "mainTexture": "surfaces/metal"}]}]},
         vis("pendulum %d beam" % n, "box", [x + 11, 7.5, 0], [6, 0.3, 0.4], [0.4, 0.35, 0.3, 1], tex="surfaces/wood"),
         vis("pendulum %d post" % n, "box", [x + 11, 3.7, 2.2], [0.3, 7.6, 0.3], [0.4, 0.35, 0.3, 1], tex="surfaces/wood")]
    o += danger_light("pendulum %d" % n, x + 1, 3)
    return o, x + 18


def mover(x, n):
    """A cyan platform rising and sinking in a pit (pingPongMove): cross it when it is up."""
    o = [ground("track %d" % n, x, x + 3)] + pit(x + 3, n, 6)
    o += [{"name": "mover %d" % n, "tag": "Ground", "position": [x + 6, -0.15, 0], "scale": [5.8, 0.3, 3],
           "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": True},
                          {"type": "MeshRenderer", "mesh": "box", "mainTexture": "surfaces/metal", "color": [0.3, 0.9, 0.9, 1]},
                          {"type": "pingPongMove", "speed": 1.2, "factor": 1.6, "startPos": [0, 0, 0], "endPos": [0, -1.2, 0]}]},
          ground("track %d end" % n, x + 9, x + 15)]
    return o, x + 15


def sliding_step(x, n):
    """A pad that slides a step out of the track's edge to bridge the pit ahead (steps)."""
    o = [ground("track %d" % n, x, x + 16),
         {"name": "step pad %d" % n, "tag": "Ground", "position": [x + 6, 0.05, 0], "scale": [10, 0.1, 3],
          "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "color": [0.95, 0.75, 0.3, 1]},
                         {"type": "steps", "objectToMove": "step slab %d" % n, "xPos": 3}]},
         {"name": "step slab %d" % n, "tag": "Ground", "position": [x + 14.5, -0.2, 0], "scale": [3, 0.4, 3.1],
          "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "mainTexture": "surfaces/wood", "color": [0.95, 0.75, 0.3, 1]}]}]
    o += pit(x + 16, n, 3) + [ground("track %d end" % n, x + 19, x + 24)]
    return o, x + 24


def track_fill(x, n):
    """A pad that raises a block to fill the pit ahead (TrackFill, spring easing)."""
    o = [ground("track %d" % n, x, x + 18),
         {"name": "fill pad %d" % n, "tag": "Ground", "position": [x + 6, 0.05, 0], "scale": [10, 0.1, 3],
          "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "color": [0.3, 0.55, 1, 1]},
                         {"type": "TrackFill", "axisToMove": "y", "objectToMove": "fill block %d" % n, "refObject": "fill level %d" % n, "timeTravel": 0.8}]}]
    o += pit(x + 18, n, 4)
    o += [{"name": "fill block %d" % n, "tag": "Ground", "position": [x + 20, -3.5, 0], "scale": [3.9, 1, 3],
           "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "mainTexture": "surfaces/metal", "color": [0.45, 0.7, 1, 1]}]},
          {"name": "fill level %d" % n, "position": [x + 20, -0.5, 0]}, ground("track %d end" % n, x + 22, x + 28)]
    return o, x + 28


def track_fill2(x, n):
    """A pad that slides a plank out across the pit ahead (TrackFill2)."""
    o = [ground("track %d" % n, x, x + 18),
         {"name": "slide pad %d" % n, "tag": "Ground", "position": [x + 6, 0.05, 0], "scale": [10, 0.1, 3],
          "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "color": [0.3, 0.55, 1, 1]},
                         {"type": "TrackFill2", "axisToMove": "x", "objectToMove": "slide plank %d" % n, "refObject": "slide goal %d" % n, "timeTravel": 0.8}]},
         {"name": "slide plank %d" % n, "tag": "Ground", "position": [x + 16, -0.2, 0], "scale": [4, 0.4, 3.1],
          "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "mainTexture": "surfaces/wood", "color": [0.8, 0.6, 0.4, 1]}]},
         {"name": "slide goal %d" % n, "position": [x + 20, 0, 0]}]
    o += pit(x + 18, n, 4) + [ground("track %d end" % n, x + 22, x + 28)]
    return o, x + 28


def scenery(x0, x1, n):
    """A train running along the back and a revolving car on a sign: scenery the bike never reaches."""
    return [vis("train %d" % n, "box", [x0, 1, 26], [9, 2.4, 2.4], [0.75, 0.2, 0.2, 1], tex="surfaces/metal"),
            {"name": "train %d mover" % n, "position": [x0 - 10, 0, 26], "components": [{"type": "MovingTrain", "val": [0.12, 0, 0]}],
             "children": [vis("wagon %d.%d" % (n, i), "box", [i * 10, 1.2, 0], [9, 2.4, 2.4], [0.3, 0.35, 0.7, 1], tex="surfaces/metal") for i in range(3)]},
            {"name": "revolving car %d" % n, "position": [(x0 + x1) / 2, 6, 18], "scale": [3, 1.2, 1.5],
             "components": [{"type": "MeshRenderer", "mesh": "box", "mainTexture": "surfaces/metal", "color": [0.95, 0.3, 0.25, 1]},
                            {"type": "carRevolveAnim", "y": 1.5, "z": 0}]},
            vis("sign post %d" % n, "box", [(x0 + x1) / 2, 2.5, 18], [0.4, 5, 0.4], [0.4, 0.4, 0.45, 1])]


SECTIONS = {"flat": lambda x, n: flat(x, n, 12), "kicker": kicker, "rollers": rollers, "gap": gap, "stairs": stairs,
            "falling": falling_blocks, "bridge": collapsing_bridge, "drawbridge": drawbridge, "seesaw": see_saw,
            "carrier": carrier, "lift": lift, "bouncer": bouncer, "pendulum": pendulum, "mover": mover,
            "step": sliding_step, "fill": track_fill, "fill2": track_fill2,
            "loop": loop, "bigkicker": lambda x, n: kicker(x, n, h=1.8, table=6), "widegap": lambda x, n: gap(x, n, width=6, lip=1.4)}

# Each level: its look and its sections in order. The save points go after the first and second
# thirds. Early levels are short and forgiving; later ones add timing pieces (carriers, lifts,
# movers, the pendulum) and length, so their star times fall into the lower bands: the last three
# are long enough that even a rider who never hesitates takes well over a minute. A carrier never
# follows a loop or a bouncer directly: the bike comes out of those too fast to stop at its gate.
COURSES = {
    2: ("meadow", ["kicker", "falling", "rollers", "gap"]),
    3: ("dusk", ["stairs", "fill", "kicker", "gap", "rollers"]),
    4: ("desert", ["gap", "seesaw", "rollers", "step", "kicker"]),
    5: ("quarry", ["kicker", "bridge", "stairs", "fill2", "gap", "rollers"]),
    6: ("night", ["pendulum", "kicker", "mover", "gap", "rollers", "carrier", "stairs", "falling"]),
    7: ("meadow", ["drawbridge", "bigkicker", "falling", "gap", "lift", "stairs", "mover", "rollers", "widegap",
                   "carrier", "kicker", "fill"]),
    8: ("dusk", ["carrier", "kicker", "bouncer", "rollers", "bridge", "lift", "fill", "widegap", "stairs"]),
    9: ("desert", ["lift", "widegap", "seesaw", "kicker", "mover", "stairs", "carrier", "bridge", "fill2", "rollers"]),
    10: ("quarry", ["pendulum", "fill", "bigkicker", "falling", "flat", "carrier", "gap", "rollers", "lift", "step", "mover",
                    "widegap", "carrier", "stairs"]),
    11: ("night", ["bridge", "kicker", "drawbridge", "widegap", "lift", "step", "stairs", "carrier", "mover", "falling",
                   "bigkicker", "carrier", "rollers", "fill"]),
    12: ("dusk", ["mover", "bigkicker", "fill2", "carrier", "bouncer", "gap", "falling", "lift", "loop", "rollers", "seesaw",
                  "stairs"]),
    13: ("desert", ["kicker", "bridge", "pendulum", "carrier", "widegap", "seesaw", "bigkicker", "mover", "stairs", "fill",
                    "carrier", "bigkicker", "falling", "lift", "step", "carrier", "loop", "pendulum", "carrier", "bigkicker",
                    "mover", "rollers"]),
    14: ("night", ["falling", "gap", "drawbridge", "carrier", "bigkicker", "mover", "lift", "bridge", "widegap", "carrier",
                   "stairs", "fill2", "lift", "bouncer", "rollers", "carrier", "step", "lift", "loop", "pendulum", "carrier",
                   "rollers"]),
    15: ("quarry", ["lift", "bigkicker", "pendulum", "falling", "carrier", "widegap", "bridge", "mover", "lift", "seesaw",
                    "fill", "falling", "bouncer", "stairs", "drawbridge", "lift", "bridge", "fill2", "lift", "loop", "pendulum",
                    "carrier", "bigkicker", "mover", "rollers"]),
}


def course_level(n):
    look_name, sections = COURSES[n]
    look = LOOKS[look_name]
    o = common(False, look=look)
    o += [{"name": "playerPoint", "position": [0, 0.05, 0]}]
    track = [ground("track", -15, 14)]  # "track": the start straight, found by name in tests
    x = 14
    saves = []
    for i, name in enumerate(sections):
        objs, x = SECTIONS[name](x, i)
        track += objs
        if len(saves) < 2 and i + 1 >= (len(saves) + 1) * len(sections) / 3:
            track += [ground("save stretch %d" % i, x, x + 6)]
            saves.append(x + 3)
            x += 6
    track += [ground("run in", x, x + 40)]
    for o_ in track:
        for c in o_.get("components", []):
            if c["type"] == "MeshRenderer" and c.get("mainTexture") == "surfaces/track":
                c["mainTexture"] = look["track"]
    o += track
    o += [block("pit floor", (x - 40) / 2, -7, x + 120, 2, tex=look["ground"])]
    o += [save_point("SavePoint1", saves[0], track, 0), save_point("SavePoint2", saves[1], track, saves[0])]
    o += finish(x + 14, x + 38)
    o += scenery(0, x, n)
    if look["lamps"]:
        o += street_lamps(-10, x + 20)
    o += looked_backdrop(-40, x + 40, look)
    o[0]["components"][0]["farClipPlane"] = far_clip(-40, x + 40)
    o += hud(False)
    if n == 2:
        # The first course without the help card: the throttle button pulses to say where to press.
        o += [img("throttle hint", 0.87, 0.04, 2, "hud/throttle", [0, 0, 150, 150], color=[1, 1, 1, 0], comps=[{"type": "Pingpong"}])]
    return {"objects": o}
