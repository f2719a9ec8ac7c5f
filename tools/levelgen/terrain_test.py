"""The test-only scene "TerrainTest": one ground from a profile with a ramp, a hill, a dip, a climb, a
descent and a tunnel, seen whole from the side. Used by levelgen.py."""
from terrain import climb, dip, flat, hill, join, ramp, terrain, tunnel


def terrain_test_profile():
    return join(flat(0, 8), ramp(8, 16, 0, 2.5), flat(16, 20, 2.5), climb(20, 28, 2.5, 0),
                hill(30, 42, 3.0), dip(44, 54, 1.5), climb(56, 66, 0, 4), climb(70, 80, 4, 0), flat(80, 110))


def terrain_test():
    ground = terrain_test_profile()
    cam = {"name": "Main Camera", "tag": "MainCamera", "position": [55, 4, -62], "rotation": [4, 0, 0],
           "components": [{"type": "Camera", "fieldOfView": 50, "farClipPlane": 400,
                           "backgroundColor": [0.55, 0.72, 0.9, 1]}]}
    sun = {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.05}]}
    return {"objects": [cam, sun,
                        terrain("terrain", ground, depth=6, thickness=3,
                                ceiling=tunnel(88, 104, ground, 3.5), ceiling_thickness=1.5)]}
