"""The test-only scene "TerrainTest": one ground from a profile with a ramp, a hill, a dip, a climb, a
descent and a tunnel, seen whole from the side. Used by levelgen.py."""
from terrain import climb, dip, flat, hill, join, ramp, terrain, tunnel


def terrain_test_profile():
    return join(flat(0, 6), ramp(6, 12, 0, 2.5), flat(12, 15, 2.5), climb(15, 22, 2.5, 0),
                hill(24, 34, 3.0), dip(36, 44, 1.5), climb(46, 54, 0, 4), climb(57, 65, 4, 0), flat(65, 92))


def terrain_test():
    ground = terrain_test_profile()
    cam = {"name": "Main Camera", "tag": "MainCamera", "position": [46, 18, -72], "rotation": [12, 0, 0],
           "components": [{"type": "Camera", "fieldOfView": 50, "farClipPlane": 400,
                           "backgroundColor": [0.55, 0.72, 0.9, 1]}]}
    sun = {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.05}]}
    return {"objects": [cam, sun,
                        terrain("terrain", ground, depth=6, thickness=3,
                                ceiling=tunnel(72, 88, ground, 3.5), ceiling_thickness=1.5, tex="surfaces/wood",
                                uv=(3.0, 3.0))]}
