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
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
SIZES = [(1280, 720), (960, 720)]


def ride_of(n):
    if n == 1:
        return os.path.join(ROOT, 'tests', 'scenarios', 'traxlevel1_ride.rec')
    return os.path.join(ROOT, 'tests', 'scenarios', 'rides', 'TraxLevel-%d.input' % n)


def read_png(path):
    """RGB rows of an 8-bit RGB or RGBA PNG (what the game's screenshots are)."""
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('%s: not a PNG' % path)
    pos, idat, w = 8, b'', 0
    while pos < len(data):
        ln, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + ln]
        if kind == b'IHDR':
            w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
            if depth != 8 or ctype not in (2, 6):
                raise ValueError('%s: only 8-bit RGB(A) is read' % path)
            bpp = 3 if ctype == 2 else 4
        elif kind == b'IDAT':
            idat += body
        pos += 12 + ln
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, bpp, rows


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
