#!/usr/bin/env python3
"""Draws the eight bikes side by side into docs/bikes.png with the game itself.

    python3 tools/bike_lineup.py [--build build/release] [--out docs/bikes.png] [--width 1920 --height 1080]

Builds a throw-away asset folder (the shipped assets plus one scene, "BikeLineup", that stands
the eight bikes' visual models from tools/levelgen/bikes.py on a floor in two rows, each with
its name), and runs `stuntbike --scene BikeLineup --screenshot` under xvfb-run.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(HERE, 'levelgen'))
from bikes import BIKES, visual_model  # noqa: E402
from shapes import vis  # noqa: E402


def lineup():
    # Two shelves of four, seen from the side and a little above with a parallel projection, so
    # the bikes' sizes compare as they are; each bike turned a little to show its depth.
    objs = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [4.5, 4.45, -20], "rotation": [6, 0, 0],
         "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 3.4,
                         "backgroundColor": [0.55, 0.78, 0.95, 1]}]},
        {"name": "Sun", "rotation": [40, -35, 0], "components": [{"type": "Light", "intensity": 1.1}]},
    ]
    for row in range(2):
        y = 3.25 * (1 - row)
        objs.append(vis("shelf%d" % row, "box", [4.5, y - 0.06, 0], [12.4, 0.12, 2.2], [0.42, 0.6, 0.36, 1]))
    for k in range(1, 9):
        row, col = (k - 1) // 4, (k - 1) % 4
        x, y = col * 3.0, 3.25 * (1 - row)
        bike = visual_model(k)
        bike["position"] = [x, y, 0]
        bike["rotation"] = [0, -18, 0]
        objs.append(bike)
        objs.append({"name": "label%d" % k, "position": [x, y - 0.16, -1.2],
                     "components": [{"type": "TextMesh", "text": "%d  %s" % (k, BIKES[k - 1]["name"]),
                                     "characterSize": 0.2, "fontSize": 13, "anchor": "UpperCenter",
                                     "color": [0.1, 0.12, 0.2, 1]}]})
    return {"objects": objs}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--build', default=os.path.join(REPO, 'build', 'release'))
    ap.add_argument('--out', default=os.path.join(REPO, 'docs', 'bikes.png'))
    ap.add_argument('--width', type=int, default=1920)
    ap.add_argument('--height', type=int, default=1080)
    a = ap.parse_args()
    tmp = tempfile.mkdtemp(prefix='bike_lineup')
    try:
        assets = os.path.join(tmp, 'assets')
        os.makedirs(os.path.join(assets, 'scenes'))
        src = os.path.join(REPO, 'assets')
        for e in os.listdir(src):
            if e != 'scenes':
                os.symlink(os.path.join(src, e), os.path.join(assets, e))
        for e in os.listdir(os.path.join(src, 'scenes')):
            if e != 'index.json':
                os.symlink(os.path.join(src, 'scenes', e), os.path.join(assets, 'scenes', e))
        with open(os.path.join(src, 'scenes', 'index.json')) as f:
            index = json.load(f)
        index['scenes'].append('BikeLineup')
        with open(os.path.join(assets, 'scenes', 'index.json'), 'w') as f:
            json.dump(index, f)
        with open(os.path.join(assets, 'scenes', 'BikeLineup.json'), 'w') as f:
            json.dump(lineup(), f, indent=1)
        cmd = ['xvfb-run', '-a', '-s', '-screen 0 %dx%dx24' % (a.width, a.height),
               os.path.join(a.build, 'stuntbike'), '--scene', 'BikeLineup', '--width', str(a.width),
               '--height', str(a.height), '--data-dir', os.path.join(tmp, 'prefs'),
               '--screenshot', os.path.abspath(a.out), '--screenshot-at', '0.5', '--seconds', '1']
        subprocess.run(cmd, check=True, env=dict(os.environ, STUNTBIKE_ASSETS=assets))
        print('bike_lineup: wrote', a.out)
    finally:
        shutil.rmtree(tmp)


if __name__ == '__main__':
    main()
