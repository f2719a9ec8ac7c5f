"""The bikes: one rig builder, each bike its parameters. Used by levelgen.py.

bike(k) builds "Playerbike<k>" from BIKES[k-1]; visual_model(k) is the same machine with its
MeshRenderers only (no bodies, colliders, joints, controller or particles), for the menu's
turntable models. Every rig shares the same parts, names, layers and hinges; a bike differs
in its wheel size and wheelbase, its frame mass, its controller tuning, its body work and
its colours."""
import copy
import math

from shapes import vis

PLANE = 8 | 16 | 32  # freeze position z, rotation x and y: the rig stays in the x-y plane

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
# The rider's chain (pegs, legs, hips, torso, arms, bar) holds only while its parts weigh
# alike: a heavy torso and hips hung on light limbs stretched the joints apart at the loop's
# load or a hard landing and left the rider folded over the seat. So the limbs carry most of
# his 17.5 kg, and the joints get the iterations to hold him at the loop's 7 g.
RIDER_ITERATIONS = 60
ARM_KG, LEG_KG, HIPS_KG, TORSO_KG = 3, 3.5, 2, 2.5
# With the rider's weight moved down and forward into his limbs, the frame's centre of mass sits back
# and up to carry it where the lighter limbs used to put it: the rear wheel keeps its grip and the
# bikes their wheelies (each bike's ongroundRotationSpeed was then tuned again for its wheelie).
FRAME_CENTRE = [-0.032, 0.021, 0]

def hinge(connected, anchor, lo, hi, axis=(0, 0, 1)):
    return {"type": "HingeJoint", "connectedBody": connected, "anchor": [round(v, 4) for v in anchor],
            "axis": list(axis), "useLimits": True, "limitMin": lo, "limitMax": hi,
            "solverIterations": RIDER_ITERATIONS}

RED, DARK, GREY = [0.9, 0.28, 0.18, 1], [0.12, 0.12, 0.14, 1], [0.6, 0.62, 0.66, 1]
SKIN, BLUE = [0.95, 0.78, 0.62, 1], [0.15, 0.35, 0.75, 1]

def rgb(h, a=1):
    return [round(((h >> s) & 255) / 255, 3) for s in (16, 8, 0)] + [a]

# One row per bike, in unlock order. style: "dirt" (tall, slim tank, high fender and plate),
# "sport" (fairing, low clip-on bar, tail hump) or "cruiser" (long low tank, wide seat, pipes).
# R wheel radius (m), wb half the wheelbase (m), tyre its width (m), mass the frame's (kg);
# speed, front, air, ground: the controller's speed, frontTireSpeed, inAirRotationSpeed and
# ongroundRotationSpeed; spin the frame's maximum angular velocity (rad/s); roll the tyres'
# rolling resistance (m: the resisting torque per newton of load), which keeps a parked bike
# parked: without it the rider's joints, never quite at rest, creep a free-rolling bike along.
ROLL = 0.02
BIKES = [
    dict(name="ROOKIE 125", style="dirt", R=0.34, wb=0.65, tyre=0.06, mass=40,
         speed=48, front=60, air=5, ground=2.85, spin=7, roll=ROLL,
         paint=RED, suit=BLUE, helmet=RED, trim=DARK, rim=GREY),
    dict(name="DUST RUNNER", style="dirt", R=0.35, wb=0.65, tyre=0.065, mass=37,
         speed=50, front=62, air=5.4, ground=3.515, spin=7, roll=ROLL,
         paint=rgb(0xE5484D), suit=rgb(0x3A3F4A), helmet=rgb(0xF2F2F2), trim=rgb(0xF2F2F2), rim=rgb(0xF2F2F2)),
    dict(name="CANYON 250", style="dirt", R=0.36, wb=0.67, tyre=0.07, mass=37,
         speed=52, front=64, air=5.85, ground=3.795, spin=7, roll=ROLL,
         paint=rgb(0x2FBF71), suit=rgb(0x1E2A26), helmet=rgb(0x2FBF71), trim=rgb(0x111111), rim=rgb(0x222222)),
    dict(name="VIPER R", style="sport", R=0.33, wb=0.7, tyre=0.085, mass=39,
         speed=60, front=70, air=6.45, ground=3.77, spin=7, roll=ROLL,
         paint=rgb(0x3C8DFF), suit=rgb(0xF2F2F2), helmet=rgb(0x3C8DFF), trim=rgb(0xF2F2F2), rim=rgb(0xF2F2F2)),
    dict(name="THUNDER V", style="cruiser", R=0.36, wb=0.74, tyre=0.1, mass=39,
         speed=58, front=68, air=7.4, ground=3.255, spin=7.9, roll=ROLL,
         paint=rgb(0x9B59E0), suit=rgb(0x2B2B2B), helmet=rgb(0x111111), trim=rgb(0xD8DCE4), rim=rgb(0xD8DCE4)),
    dict(name="NITRO X", style="sport", R=0.34, wb=0.7, tyre=0.09, mass=39,
         speed=63, front=72, air=8.1, ground=2.94, spin=8.6, roll=ROLL,
         paint=rgb(0xFFC93C), suit=rgb(0x111111), helmet=rgb(0xFFC93C), trim=rgb(0x111111), rim=rgb(0x222222)),
    dict(name="IRON CRUISER", style="cruiser", R=0.37, wb=0.76, tyre=0.11, mass=36,
         speed=65, front=72, air=9.0, ground=3.57, spin=9.5, roll=ROLL,
         paint=rgb(0x9AA6B8), suit=rgb(0x5A3A22), helmet=rgb(0x9AA6B8), trim=rgb(0xE0B040), rim=rgb(0xE0B040)),
    dict(name="PHANTOM GT", style="sport", R=0.35, wb=0.72, tyre=0.1, mass=37,
         speed=68, front=76, air=10.2, ground=3.6, spin=10.7, roll=ROLL,
         paint=rgb(0xE8E8F0), suit=rgb(0x7A1F2B), helmet=rgb(0x111111), trim=rgb(0xC0283A), rim=rgb(0xC0283A)),
]

def body_work(p):
    """The frame's visual parts by style, in the frame's own coordinates (frame at 0.9 m above
    the ground on bike 1, higher on bigger wheels)."""
    paint, trim = p["paint"], p["trim"]
    R, wb = p["R"], p["wb"]
    over = 2 * R + 0.05 - (0.9 + R - 0.34)  # just above a tyre, from the frame
    if p["style"] == "dirt":
        parts = [vis("tank", "box", [0.12, 0.12, 0], [0.5, 0.22, 0.26], paint),
                 vis("seat", "box", [-0.22, 0.16, 0], [0.5, 0.08, 0.22], DARK),
                 vis("engine", "box", [0.0, -0.12, 0], [0.4, 0.26, 0.24], GREY),
                 vis("tail", "box", [-0.48, 0.16, 0], [0.3, 0.06, 0.2], paint),
                 vis("plate", "box", [0.5, 0.12, 0], [0.08, 0.3, 0.24], paint)]
        if p is BIKES[0]:
            return parts
        return parts + [vis("stripe", "box", [0.12, 0.12, 0], [0.52, 0.05, 0.27], trim),
                        vis("fender", "box", [wb + 0.02, over + 0.04, 0], [0.5, 0.04, 0.14], paint, rot=[0, 0, -10]),
                        vis("number", "box", [-0.3, 0.0, 0], [0.22, 0.16, 0.27], trim),
                        vis("pipe", "cylinder", [-0.3, -0.02, 0.14], [0.09, 0.28, 0.09], GREY, rot=[0, 0, 70])]
    if p["style"] == "sport":
        return [vis("fairing", "box", [0.34, 0.06, 0], [0.5, 0.46, 0.3], paint, rot=[0, 0, -28]),
                vis("lamp", "box", [0.6, 0.14, 0], [0.06, 0.1, 0.2], [1, 0.95, 0.7, 1], rot=[0, 0, -28]),
                vis("hugger", "box", [-wb + 0.05, over, 0], [0.4, 0.04, 0.16], trim, rot=[0, 0, 20]),
                vis("screen", "box", [0.44, 0.36, 0], [0.2, 0.05, 0.22], [0.55, 0.75, 0.9, 1], rot=[0, 0, 32]),
                vis("tank", "box", [0.0, 0.14, 0], [0.36, 0.2, 0.28], paint),
                vis("seat", "box", [-0.26, 0.14, 0], [0.34, 0.06, 0.2], DARK),
                vis("tail", "box", [-0.5, 0.2, 0], [0.32, 0.14, 0.2], paint, rot=[0, 0, 12]),
                vis("stripe", "box", [-0.5, 0.28, 0], [0.3, 0.03, 0.21], trim, rot=[0, 0, 12]),
                vis("belly", "box", [0.02, -0.14, 0], [0.5, 0.18, 0.26], trim),
                vis("pipe", "cylinder", [-0.42, -0.06, 0.13], [0.1, 0.22, 0.1], GREY, rot=[0, 0, 78])]
    return [vis("tank", "box", [0.14, 0.1, 0], [0.62, 0.18, 0.3], paint, rot=[0, 0, -6]),
            vis("seat", "box", [-0.3, 0.04, 0], [0.42, 0.1, 0.3], [0.28, 0.16, 0.08, 1]),
            vis("backrest", "box", [-0.55, 0.22, 0], [0.06, 0.3, 0.2], trim),
            vis("engine", "box", [0.02, -0.16, 0], [0.36, 0.3, 0.32], trim),
            vis("cylinders", "box", [0.04, -0.02, 0], [0.3, 0.14, 0.34], GREY, rot=[0, 0, 30]),
            vis("fender", "box", [-wb + 0.08, over, 0], [0.52, 0.06, 0.24], paint, rot=[0, 0, 12]),
            vis("front fender", "box", [wb, over, 0], [0.46, 0.06, 0.22], paint),
            vis("rear skirt", "box", [-wb - 0.2, over - 0.18, 0], [0.08, 0.34, 0.24], paint, rot=[0, 0, -10]),
            vis("pipe", "cylinder", [-0.36, -0.28, 0.16], [0.1, 0.5, 0.1], trim, rot=[0, 0, 84]),
            vis("lamp", "sphere", [0.58, 0.16, 0], [0.16, 0.16, 0.16], [1, 0.95, 0.7, 1])]

def bike(k=1):
    """Bike k (1 to 8): a frame riding on two 8 kg wheels, and a 17.5 kg rider jointed at the
    waist, shoulders and hips, held to the bar and the pegs by the four hinges a crash destroys.
    Only the bike's bodies and the hips are held to the x-y plane (a crash frees them); the
    rider's other parts follow the plane through their z-axis hinges."""
    p = BIKES[k - 1]
    R, wb = p["R"], p["wb"]
    up = R - 0.34      # everything above the axles rides higher on bigger wheels
    out = wb - 0.65    # forks reach further out on a longer bike
    rear, front = [-wb, R, 0], [wb, R, 0]
    frame = [0, 0.9 + up, 0]
    rfork, ffork = [-0.42 - out / 2, 0.56 + up, 0], [0.56 + out, 0.68 + up, 0]
    hips, torso = [-0.22, 1.27 + up, 0], [-0.06, 1.62 + up, 0]
    shoulder, bar = [0.0, 1.8 + up], [0.42, 1.16 + up]
    hip, peg = [-0.2, 1.25 + up], [-0.05, 0.7 + up]
    suit, helmet, tyre = p["suit"], p["helmet"], p["tyre"]
    roll = {"rollingFriction": p["roll"]} if p["roll"] else {}
    def wheel(name, at):
        return part(name, at, "Motorcycle", 8,
                    [{"type": "SphereCollider", "radius": R}],
                    [vis("tyre", "cylinder", [0, 0, 0], [2*R, tyre, 2*R], DARK, rot=[90, 0, 0]),
                     vis("rim", "cylinder", [0, 0, 0], [1.2*R, tyre + 0.005, 1.2*R], p["rim"], rot=[90, 0, 0]),
                     vis("spoke", "box", [0, 0, 0], [1.9*R, 0.05, 0.14], GREY)],
                    [{"type": "HingeJoint", "connectedBody": "body", "anchor": [0, 0, 0], "axis": [0, 0, 1]}],
                    angularDrag=1.5, maxAngularVelocity=60, **roll)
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
        part("body", frame, "Motorcycle", p["mass"], [{"type": "BoxCollider", "size": [0.9, 0.45, 0.2], "center": [0, -0.075, 0]}],
             body_work(p),
             [{"type": "camTrigger"}], angularDrag=0.05, maxAngularVelocity=p["spin"], centerOfMass=FRAME_CENTRE),
        part("rear fork", rfork, "Motorcycle", 4, [{"type": "BoxCollider", "size": [0.1, 0.1, 0.1]}],
             [vis("arm", "box", [0, 0, 0], [0.62 + out, 0.07, 0.16], GREY, rot=[0, 0, 42])],
             [{"type": "FixedJoint", "connectedBody": "body"}]),
        part("front fork", ffork, "Motorcycle", 4, [{"type": "BoxCollider", "size": [0.1, 0.1, 0.1]}],
             [vis("leg", "box", [0, 0, 0], [0.06, 0.75 + up, 0.18], GREY, rot=[0, 0, 17]),
              vis("bar", "box", [-0.1 - out, 0.42, 0], [0.06, 0.06, 0.7], DARK)],
             [{"type": "FixedJoint", "connectedBody": "body"}]),
        wheel("rear wheel", rear),
        wheel("front wheel", front),
        part("hips", hips, "Ragdoll", HIPS_KG, [{"type": "SphereCollider", "radius": 0.14}],
             [vis("pelvis", "sphere", [0, 0, 0], [0.3, 0.28, 0.34], suit)],
             [hinge("leftFoot", in_hips(sub(hip + [0.2], hips)), -60, 25, axis=(-1, 0, 0)),
              hinge("rightFoot", in_hips(sub(hip + [-0.2], hips)), -60, 25, axis=(-1, 0, 0))],
             rot=[0, 90, 0]),
        part("BodyTrigger", torso, "Ragdoll", TORSO_KG,
             [{"type": "CapsuleCollider", "isTrigger": True, "radius": 0.13, "height": 0.38}],
             [vis("chest", "capsule", [0, 0.02, 0], [0.32, 0.3, 0.3], suit, rot=[0, 0, -12]),
              {"name": "Head001", "layer": "Ragdoll", "position": [0.06, 0.34, 0],
               "components": [{"type": "SphereCollider", "radius": 0.13}],
               "children": [vis("helmet", "sphere", [0, 0, 0], [0.3, 0.3, 0.3], helmet),
                            vis("visor", "box", [0.1, 0.0, 0], [0.12, 0.08, 0.22], DARK)]}],
             [{"type": "BodyTriggerCs"},
              {"type": "SphereCollider", "radius": 0.12, "center": [0, 0.02, 0]},
              hinge("hips", sub(hips, torso)[:2] + [0], -25, 50),
              hinge("leftHand", sub(shoulder + [0.22], torso), -80, 80),
              hinge("rightHand", sub(shoulder + [-0.22], torso), -80, 80)],
             plane=False),
        limb("leftHand", shoulder, bar, 0.22, ARM_KG, suit),
        limb("rightHand", shoulder, bar, -0.22, ARM_KG, suit),
        limb("leftFoot", hip, peg, 0.2, LEG_KG, DARK),
        limb("rightFoot", hip, peg, -0.2, LEG_KG, DARK),
        # the ride's sounds: they follow the bike and never touch it
        {"name": "rideSounds", "components": [{
            "type": "RideSounds", "engineClip": "sfx/engine", "landClip": "sfx/land", "crashClip": "sfx/crash",
            "flipClip": "sfx/flip", "savePointClip": "sfx/checkpoint", "blockClip": "sfx/block",
            "springClip": "sfx/spring", "bridgeClip": "sfx/bridge"}]},
        {"name": "dirt", "position": [-wb - 0.1, 0.14, 0.2], "rotation": [-30, -90, 0],
         "components": [{"type": "ParticleSystem", "playOnAwake": False, "emissionRate": 40, "startSize": 0.18,
                         "startLifetime": 0.6, "startSpeed": 3, "spreadAngle": 30}]},
    ]
    root = {"name": "Playerbike%d" % k, "children": objs, "components": [{
        "type": "Motorcycle_Controller", "body": "body", "frontFork": "front fork", "rearFork": "rear fork",
        "frontWheel": "front wheel", "rearWheel": "rear wheel", "hips": "hips",
        "leftHand": "leftHand", "rightHand": "rightHand", "leftFoot": "leftFoot", "rightFoot": "rightFoot",
        "dirt": "dirt", "throttleTexture": "Acceleration", "brakeTexture": "back", "leftTexture": "tiltleft",
        "rightTexture": "tiltright", "buttonDrive": "Acceleration", "buttonDriveBackwards": "back",
        "buttonTurnRight": "tiltright", "buttonTurnLeft": "tiltleft",
        "speed": p["speed"], "frontTireSpeed": p["front"], "inAirRotationSpeed": p["air"],
        "ongroundRotationSpeed": p["ground"]}]}
    return root

def visual_model(k, name=None):
    """Bike k's look alone: the object tree of bike(k) with only its MeshRenderers; objects
    left with nothing to draw (the dirt emitter) are dropped. The root is named `name`
    (default "ugbike<k>")."""
    def strip(o):
        kids = [c for c in (strip(c) for c in o.get("children", ())) if c]
        comps = [c for c in o.get("components", ()) if c["type"] == "MeshRenderer"]
        if not kids and not comps:
            return None
        s = {key: copy.deepcopy(v) for key, v in o.items() if key in ("name", "position", "rotation", "scale")}
        s["components"] = comps
        if kids: s["children"] = kids
        return s
    root = strip(bike(k))
    root["name"] = name or "ugbike%d" % k
    return root
