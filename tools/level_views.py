#!/usr/bin/env python3
"""Screenshots of every level along its recorded ride, checked for the camera's clear colour.

    tools/level_views.py                 # levels 1-15, 16:9 and 4:3, into build/level_views/
    tools/level_views.py 3 7 --out DIR   # some levels only

Each level is shot at the start, the middle and the end of its recorded ride (tests/scenarios),
at 1280x720 and 960x720, under xvfb-run with the real renderer. A pixel of the camera's
background colour means the view reaches past the backdrop (a sky edge, the end of the world):
the script lists every such shot and exits 1. Needs xvfb-run (Debian's xvfb package) and a
built game (build/release/stuntbike). Not run by CI: it renders each ride in full.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
sys.path.insert(0, os.path.join(ROOT, 'bench'))
from compare_png import read_png  # noqa: E402  (one PNG reader for the tools)
SIZES = [(1280, 720), (960, 720)]


def ride_of(n):
    if n == 1:
        return os.path.join(ROOT, 'tests', 'scenarios', 'traxlevel1_ride.rec')
    return os.path.join(ROOT, 'tests', 'scenarios', 'rides', 'TraxLevel-%d.input' % n)


def clear_pixels(path, colour):
    w, h, bpp, rows = read_png(path)
    target = bytes(colour)
    n = 0
    for row in rows:
        for x in range(0, w * bpp, bpp):
            if row[x:x + 3] == target:
                n += 1
    return n


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('levels', nargs='*', type=int, default=list(range(1, 16)))
    ap.add_argument('--out', default=os.path.join(ROOT, 'build', 'level_views'))
    ap.add_argument('--binary', default=os.path.join(ROOT, 'build', 'release', 'stuntbike'))
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    bad = []
    for n in a.levels:
        level = 'TraxLevel-%d' % n
        scene = json.load(open(os.path.join(ROOT, 'assets', 'scenes', level + '.json')))
        cam = next(o for o in scene['objects'] if o['name'] == 'Main Camera')
        bg = cam['components'][0]['backgroundColor']
        colour = [round(c * 255) for c in bg[:3]]
        with tempfile.TemporaryDirectory() as tmp:
            dump = os.path.join(tmp, 'end.json')
            subprocess.run([a.binary, '--headless', '--scene', level, '--input', ride_of(n), '--seconds', '300',
                            '--until', 'scene:' + ('gameWin' if n == 15 else 'LevelComplete'), '--dump', dump,
                            '--data-dir', os.path.join(tmp, 'p0')], check=True, capture_output=True)
            end = json.load(open(dump))['unscaledTime'] - 1.2
        for label, t in (('start', 1.0), ('middle', end / 2), ('end', end)):
            for w, h in SIZES:
                png = os.path.join(a.out, '%s-%s-%dx%d.png' % (level, label, w, h))
                with tempfile.TemporaryDirectory() as tmp:
                    subprocess.run(['xvfb-run', '-a', '-s', '-screen 0 %dx%dx24' % (w, h), a.binary, '--scene', level,
                                    '--input', ride_of(n), '--width', str(w), '--height', str(h), '--data-dir', tmp,
                                    '--screenshot', png, '--screenshot-at', '%.3f' % t, '--seconds', '%.3f' % (t + 0.1)],
                                   capture_output=True, timeout=600)
                if not os.path.exists(png):
                    bad.append('%s: no screenshot' % png)
                    continue
                k = clear_pixels(png, colour)
                print('%s: %d pixels of the clear colour %s' % (os.path.basename(png), k, colour))
                if k:
                    bad.append('%s: %d pixels of the clear colour' % (png, k))
    for b in bad:
        print('FAIL ' + b)
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
