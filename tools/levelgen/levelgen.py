#!/usr/bin/env python3
"""Generates the ride's authored data: the bikes "Playerbike1" to "Playerbike8", the level scenes
"TraxLevel-1" to "TraxLevel-15" with their HUD and popups, the benchmark-only "BenchLongLevel", and the results
scenes "LevelComplete" and "gameWin", the menu scene "MenuNew", the older front end's scenes
("Menu", "settings", "bikeselection", "StuntLevelselection", "LEVELS", "START", "LegacyWin") and its
numbered levels "LEVEL1" to "LEVEL5", the test-only "TerrainTest", and the scene list scenes/index.json with the game's layer names.
Edit these files (bikes.py, levels.py, screens.py, shapes.py,
menu.py, legacy_menus.py, legacy_levels.py, terrain.py, terrain_test.py), never the JSON they write, then run from the repo:

    python3 tools/levelgen/levelgen.py            # rewrites assets/ in place
    python3 tools/levelgen/levelgen.py --out DIR  # writes DIR/prefabs, DIR/scenes
    python3 tools/levelgen/levelgen.py --hand-written  # the listed scenes it leaves to hand

The output is the same byte for byte on every run (a test compares it with the
committed files). After a change to a bike or a level, re-record the rides
with tools/ridebot/ridebot.py (see its README): the level rides and the
bikes' TraxLevel-1 rides in tests/scenarios.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bikes import bike  # noqa: E402
from levels import bench_long_level, course_level, level1  # noqa: E402
from terrain_test import terrain_test  # noqa: E402
from screens import results  # noqa: E402
from menu import menu_scene  # noqa: E402
import legacy_menus  # noqa: E402
from legacy_levels import legacy_levels  # noqa: E402


def write(path, data):
    with open(path, 'w') as f:
        json.dump(data, f, indent=1)
        f.write('\n')


# The scene list in the order the game moves through it (README, "The scene list"): a scene's index is
# its place here, and a tap at the finish loads the scene after the current one.
SCENES = (['Startup', 'MenuNew', 'LoadingScene'] + ['TraxLevel-%d' % n for n in range(1, 16)] +
          ['gameWin', 'LevelComplete', 'Menu', 'settings', 'bikeselection', 'StuntLevelselection', 'LEVELS',
           'START', 'LegacyWin'] + ['LEVEL%d' % n for n in range(1, 6)] +
          ['ObstacleTest', 'BenchLongLevel', 'BenchFloor', 'TerrainTest'])

# The listed scenes this generator does not write: they are kept by hand (a test fails on a committed
# scene or bike that is neither written here nor named here).
HAND_WRITTEN = ['Startup', 'LoadingScene', 'ObstacleTest', 'BenchFloor']

# Every layer name the game's files and code use, with its number. The engine knows only its own generic
# names; this table replaces them, so it lists those too. The bike's parts are "Motorcycle", the
# rider's "Ragdoll": the two switch collisions with each other on and off.
LAYERS = {'Default': 0, 'TransparentFX': 1, 'Ignore Raycast': 2, 'Water': 4, 'UI': 5, 'Motorcycle': 8,
          'Ragdoll': 9}


def scene_list():
    return {'scenes': SCENES, 'layers': LAYERS}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--out', default=os.path.join(here, '..', '..', 'assets'), help='assets folder to write into')
    ap.add_argument('--hand-written', action='store_true', help='print the hand-kept scenes, one a line, and stop')
    args = ap.parse_args()
    if args.hand_written:
        print('\n'.join(HAND_WRITTEN))
        return
    out = args.out
    os.makedirs(os.path.join(out, 'prefabs'), exist_ok=True)
    os.makedirs(os.path.join(out, 'scenes'), exist_ok=True)
    for k in range(1, 9):
        write(os.path.join(out, 'prefabs', 'Playerbike%d.json' % k), bike(k))
    write(os.path.join(out, 'scenes', 'TraxLevel-1.json'), level1())
    write(os.path.join(out, 'scenes', 'BenchLongLevel.json'), bench_long_level())
    for n in range(2, 16):
        write(os.path.join(out, 'scenes', 'TraxLevel-%d.json' % n), course_level(n))
    write(os.path.join(out, 'scenes', 'LevelComplete.json'), results(False))
    write(os.path.join(out, 'scenes', 'gameWin.json'), results(True))
    write(os.path.join(out, 'scenes', 'MenuNew.json'), menu_scene())
    for name, scene in legacy_menus.scenes().items():
        write(os.path.join(out, 'scenes', name + '.json'), scene)
    for name, scene in legacy_levels():
        write(os.path.join(out, 'scenes', name + '.json'), scene)
    write(os.path.join(out, 'scenes', 'TerrainTest.json'), terrain_test())
    write(os.path.join(out, 'scenes', 'index.json'), scene_list())


if __name__ == '__main__':
    main()
