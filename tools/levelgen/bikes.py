"""The bikes: one rig builder, each bike its parameters. Used by levelgen.py."""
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

