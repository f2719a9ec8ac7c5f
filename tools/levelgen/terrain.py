"""Ground from a profile of points: the terrain() object and the shapes a profile is made of.

A profile is a list of (x, y) points in metres, left to right along the track, the top of the ground. The
shape helpers return such lists; join() strings them together, dropping a point that repeats the x of the
one before it, so a course reads as join(flat(...), hill(...), climb(...), ...).
"""
import math


def _r(v):
    # Rounded so the written scene is short and the same on every machine.
    return round(v, 4)


def terrain(name, points, position=(0, 0, 0), depth=4.0, thickness=2.0, ceiling=None, ceiling_thickness=2.0,
            tex="surfaces/track", uv=(4.0, 4.0), tag="Ground"):
    """One ground object: a GroundProfile (which makes its collider and mesh) tagged "Ground"."""
    comp = {"type": "GroundProfile", "points": [[_r(x), _r(y)] for x, y in points], "depth": depth,
            "thickness": thickness, "uvScale": list(uv)}
    if ceiling:
        comp["ceiling"] = [[_r(x), _r(y)] for x, y in ceiling]
        comp["ceilingThickness"] = ceiling_thickness
    if tex:
        comp["texture"] = tex
    return {"name": name, "tag": tag, "position": list(position), "components": [comp]}


def join(*parts):
    out = []
    for part in parts:
        for x, y in part:
            if out and abs(x - out[-1][0]) < 1e-6:
                continue
            out.append((x, y))
    return out


def flat(x0, x1, y=0.0):
    return [(x0, y), (x1, y)]


def ramp(x0, x1, y0, y1):
    """A straight slope from (x0, y0) to (x1, y1): a long ramp, a climb or a descent of any steepness."""
    return [(x0, y0), (x1, y1)]


def _curve(x0, x1, f, n):
    return [(x0 + (x1 - x0) * i / n, f(i / n)) for i in range(n + 1)]


def hill(x0, x1, height, y=0.0, n=16):
    """A rounded hill (one cosine arch) from level y at x0 up by height and back to y at x1."""
    return _curve(x0, x1, lambda t: y + height * (1 - math.cos(2 * math.pi * t)) / 2, n)


def dip(x0, x1, depth, y=0.0, n=16):
    """A rounded dip, a hill turned over."""
    return hill(x0, x1, -depth, y, n)


def climb(x0, x1, y0, y1, n=12):
    """A smooth climb (or descent, when y1 < y0): level at both ends, steepest in the middle."""
    return _curve(x0, x1, lambda t: y0 + (y1 - y0) * (3 * t * t - 2 * t * t * t), n)


def tunnel(x0, x1, ground, clearance, n=12):
    """The ceiling over [x0, x1] of a tunnel: `clearance` above the ground profile `ground` everywhere."""
    def height(x):
        for (ax, ay), (bx, by) in zip(ground, ground[1:]):
            if ax <= x <= bx:
                return ay + (by - ay) * (x - ax) / (bx - ax)
        return ground[0][1] if x < ground[0][0] else ground[-1][1]
    xs = sorted(set([x0 + (x1 - x0) * i / n for i in range(n + 1)] +
                    [x for x, _ in ground if x0 < x < x1]))
    return [(x, height(x) + clearance) for x in xs]
