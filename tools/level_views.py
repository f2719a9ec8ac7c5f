#!/usr/bin/env python3
"""Screenshots of every level along its recorded ride, checked for the camera's clear colour.

    tools/level_views.py                 # levels 1-15, 16:9 and 4:3, into build/level_views/
    tools/level_views.py 3 7 --out DIR   # some levels only
    tools/level_views.py --docs          # the pictures of docs/levels.md, and nothing checked

Each level is shot at the start, the middle and the end of its recorded ride (tests/scenarios),
and inside each loop while the loop camera is pulled out, at 1280x720 and 1024x768, under
xvfb-run with the real renderer. Each shot is checked for the backdrop: a pixel of the camera's
background colour, a part of the view that no sky, ground or piece closes (the end of the world,
found by casting rays from the camera's pose), or a band of the screen where the sky should show
but colours the sky picture has not do (a sky wall lit darker than the sky, a flat colour). The
script lists every such shot and exits 1. With --flips it also looks along each ride for the flip notices: where one shows,
it is shot, and a notice over the bike (its frame, wheels, hips or head, projected by the
camera) is a failure too. Needs xvfb-run (Debian's xvfb package) and a built game
(build/release/stuntbike). Not run by CI: it renders each ride in full.
"""
import math
import argparse
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
sys.path.insert(0, os.path.join(ROOT, 'bench'))
from compare_png import read_png  # noqa: E402  (one PNG reader for the tools)
SIZES = [(1280, 720), (1024, 768)]


def flip_rides_of(n):
    """The rides looked along for flip notices: the recorded one, and for TraxLevel-1 a ride made
    to loop a back flip over the big jump."""
    rides = [ride_of(n)]
    if n == 1:
        rides.append(os.path.join(ROOT, 'tests', 'scenarios', 'traxlevel1_flip.input'))
    return rides


def ride_of(n):
    if n == 1:
        return os.path.join(ROOT, 'tests', 'scenarios', 'traxlevel1_ride.rec')
    return os.path.join(ROOT, 'tests', 'scenarios', 'rides', 'TraxLevel-%d.input' % n)


def dump_at(binary, level, ride, t, tmp):
    """The game's state t seconds into the ride (a headless run)."""
    path = os.path.join(tmp, 'at.json')
    subprocess.run([binary, '--headless', '--scene', level, '--input', ride, '--seconds', '%.3f' % t, '--dump', path,
                    '--data-dir', os.path.join(tmp, 'p%.3f' % t)], check=True, capture_output=True)
    with open(path) as f:
        return json.load(f)


def objects(dump):
    return {o['name']: o for o in dump['objects']}


def loop_times(binary, level, ride, markers, end, tmp):
    """For each loop marker, the time the bike's frame is 10 m past it (in the loop): bisection."""
    out = []
    for mx in markers:
        lo, hi = 0.0, end
        for _ in range(12):
            mid = (lo + hi) / 2
            body = objects(dump_at(binary, level, ride, mid, tmp)).get('body')
            if body and body['position'][0] < mx + 10:
                lo = mid
            else:
                hi = mid
        out.append(hi)
    return out


def rotate(q, v):
    x, y, z, w = q
    tx, ty, tz = 2 * (y * v[2] - z * v[1]), 2 * (z * v[0] - x * v[2]), 2 * (x * v[1] - y * v[0])
    return (v[0] + w * tx + (y * tz - z * ty), v[1] + w * ty + (z * tx - x * tz), v[2] + w * tz + (x * ty - y * tx))


def euler_quat(ex, ey, ez):
    """The rotation of Euler angles in degrees, applied z, then x, then y."""
    def about(axis, deg):
        h = math.radians(deg) / 2
        return tuple(a * math.sin(h) for a in axis) + (math.cos(h),)

    def mul(a, b):
        ax, ay, az, aw = a
        bx, by, bz, bw = b
        return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
                aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)
    return mul(mul(about((0, 1, 0), ey), about((1, 0, 0), ex)), about((0, 0, 1), ez))


def screen_point(cam, fov, p, w, h):
    """Pixel (origin lower left) where the camera sees world point p, or None behind it."""
    q = euler_quat(*cam['eulerAngles'])
    d = rotate((-q[0], -q[1], -q[2], q[3]), [p[i] - cam['position'][i] for i in range(3)])
    if d[2] <= 0.1:
        return None
    f = 1 / math.tan(math.radians(fov) / 2)
    return ((d[0] / d[2] * f * h / w + 1) / 2 * w, (d[1] / d[2] * f + 1) / 2 * h)


BIKE_PARTS = ('body', 'front wheel', 'rear wheel', 'hips', 'Head001')


def notice_over_bike(dump, fov, w, h):
    """The names of the flip notices showing in this dump and whether each covers a bike part."""
    objs = objects(dump)
    cam = objs.get('Main Camera')
    out = []
    for name in ('backFlip', 'frontFlip'):
        n = objs.get(name)
        if not n or not cam or n.get('alpha', 0) < 0.3:
            continue
        x, y, rw, rh = n['screenRect']
        # the rectangle is for the dump's screen; scale it to this one
        sx, sy = w / 1280.0, h / 720.0
        x, y, rw, rh = x * sx, y * sy, rw * sx, rh * sy
        hit = []
        for part in BIKE_PARTS:
            o = objs.get(part)
            pt = o and screen_point(cam, fov, o['position'], w, h)
            if pt and x - 20 <= pt[0] <= x + rw + 20 and y - 20 <= pt[1] <= y + rh + 20:
                hit.append(part)
        out.append((name, hit))
    return out


def box_of(o):
    """The object's box (lo, hi corners, m) from its scene position and scale, turned as the scene turns it."""
    pos, sc = o['position'], o.get('scale', [1, 1, 1])
    half = [abs(v) / 2 for v in sc]
    rot = o.get('rotation')
    if rot and any(rot):
        q = euler_quat(*rot)
        ext = [0.0, 0.0, 0.0]
        for axis in range(3):
            e = [0.0, 0.0, 0.0]
            e[axis] = half[axis]
            r = rotate(q, e)
            for i in range(3):
                ext[i] += abs(r[i])
        half = ext
    return [pos[i] - half[i] for i in range(3)], [pos[i] + half[i] for i in range(3)]


def ray_box(o, d, lo, hi):
    """The distance along the ray from o (direction d, unit) to where it enters the box, or None."""
    t0, t1 = 0.0, 1e30
    for i in range(3):
        if abs(d[i]) < 1e-12:
            if o[i] < lo[i] or o[i] > hi[i]:
                return None
            continue
        a, b = (lo[i] - o[i]) / d[i], (hi[i] - o[i]) / d[i]
        if a > b:
            a, b = b, a
        t0, t1 = max(t0, a), min(t1, b)
        if t0 > t1:
            return None
    return t0


def renderer_of(o):
    return next((c for c in o.get('components', []) if c['type'] == 'MeshRenderer'), None)


def is_sky(o):
    r = renderer_of(o)
    return bool(r and r.get('mainTexture', '').startswith('backgrounds/'))


def sky_palette(scene):
    """The colours the sky shows: each sky picture of the scene times its renderer's tint, quantised to 16
    levels a channel and widened by one level, for the filtering that blends neighbouring texels."""
    seen, out = set(), set()
    for o in scene['objects']:
        if not is_sky(o):
            continue
        r = renderer_of(o)
        key = (r['mainTexture'], tuple(r.get('color', [1, 1, 1, 1])[:3]))
        if key in seen:
            continue
        seen.add(key)
        w, h, bpp, rows = read_png(os.path.join(ROOT, 'assets', 'textures', r['mainTexture'] + '.png'))
        tint = key[1]
        for row in rows[::2]:
            for x in range(0, w * bpp, bpp * 2):
                q = [min(15, int(row[x + i] * tint[i]) >> 4) for i in range(3)]
                for dr in (-1, 0, 1):
                    for dg in (-1, 0, 1):
                        for db in (-1, 0, 1):
                            out.add((q[0] + dr, q[1] + dg, q[2] + db))
    return out


# Sampling step (px) and the test's bands: a band is this share of the screen's width.
STEP, BAND, BAND_OFF, GAP_SHARE = 12, 0.05, 0.75, 0.005


def backdrop_faults(png, scene, dump, palette, fov, far):
    """What of the backdrop is wrong in this shot, as a list of lines (empty: nothing).

    Rays through a grid of pixels are cast from the camera (its pose from the dump) against the scene's
    sky faces, its ground and its pieces near the camera (their boxes). A ray that meets none of them
    within the far plane is a gap: the view reaches past the end of the world. A ray that meets a sky
    face first should show the sky picture: where, across a band of the screen, most such pixels show
    colours the picture has not, the band shows something else (a sky wall lit darker, a flat colour)."""
    cam = objects(dump).get('Main Camera')
    if not cam:
        return []
    w, h, bpp, rows = read_png(png)
    eye = cam['position']
    q = euler_quat(*cam['eulerAngles'])
    now = objects(dump)
    sky, solid = [], []
    for o in scene['objects']:
        if not renderer_of(o):
            continue
        o = dict(o, position=now.get(o['name'], o)['position'])
        lo, hi = box_of(o)
        if is_sky(o):
            sky.append((lo, hi))
        else:
            near = math.sqrt(sum(max(lo[i] - eye[i], 0, eye[i] - hi[i]) ** 2 for i in range(3)))
            big = o['name'] in ('grass', 'near grass', 'pit floor') or o['name'].startswith('far grass')
            if big or near < 60:
                solid.append((lo, hi))
    f = math.tan(math.radians(fov) / 2)
    bands = {}
    gaps = total = 0
    for py in range(STEP // 2, h, STEP):
        for px in range(STEP // 2, w, STEP):
            cx, cy = ((px + 0.5) / w * 2 - 1) * f * w / h, (1 - (py + 0.5) / h * 2) * f
            d = rotate(q, (cx, cy, 1.0))
            n = math.sqrt(sum(v * v for v in d))
            d = [v / n for v in d]
            total += 1
            t_sky = min((t for t in (ray_box(eye, d, lo, hi) for lo, hi in sky) if t is not None), default=None)
            t_solid = min((t for t in (ray_box(eye, d, lo, hi) for lo, hi in solid) if t is not None), default=None)
            first = min(t for t in (t_sky, t_solid, 1e30) if t is not None)
            if first > far:
                gaps += 1
                continue
            if t_sky is None or (t_solid is not None and t_solid <= t_sky):
                continue
            c = rows[py][px * bpp:px * bpp + 3]
            b = bands.setdefault(int(px / (w * BAND)), [0, 0])
            b[0] += 1
            b[1] += (c[0] >> 4, c[1] >> 4, c[2] >> 4) not in palette
    out = []
    if gaps > total * GAP_SHARE:
        out.append('%d%% of the view reaches past the backdrop (no sky, ground or piece there)' % round(100 * gaps / total))
    for k in sorted(bands):
        n, off = bands[k]
        if n >= 10 and off >= n * BAND_OFF:
            out.append('the sky from x=%d to %d px is unlike the sky picture (%d of %d samples)'
                       % (k * w * BAND, (k + 1) * w * BAND, off, n))
    return out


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
    ap.add_argument('--flips', action='store_true', help='also look for flip notices along the rides (slow)')
    ap.add_argument('--docs', action='store_true',
                    help="only write docs/levels/TraxLevel-N.png, each level halfway through its ride at 640x360")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    bad = []
    for n in a.levels:
        level = 'TraxLevel-%d' % n
        scene = json.load(open(os.path.join(ROOT, 'assets', 'scenes', level + '.json')))
        cam = next(o for o in scene['objects'] if o['name'] == 'Main Camera')
        bg = cam['components'][0]['backgroundColor']
        fov = cam['components'][0].get('fieldOfView', 60)
        markers = [o['position'][0] for o in scene['objects'] if o['name'] == 'circle']
        colour = [round(c * 255) for c in bg[:3]]
        with tempfile.TemporaryDirectory() as tmp:
            dump = os.path.join(tmp, 'end.json')
            subprocess.run([a.binary, '--headless', '--scene', level, '--input', ride_of(n), '--seconds', '300',
                            '--until', 'scene:' + ('gameWin' if n == 15 else 'LevelComplete'), '--dump', dump,
                            '--data-dir', os.path.join(tmp, 'p0')], check=True, capture_output=True)
            end = json.load(open(dump))['unscaledTime'] - 1.2
            if a.docs:
                png = os.path.join(ROOT, 'docs', 'levels', level + '.png')
                subprocess.run(['xvfb-run', '-a', '-s', '-screen 0 640x360x24', a.binary, '--scene', level,
                                '--input', ride_of(n), '--width', '640', '--height', '360',
                                '--data-dir', os.path.join(tmp, 'doc'), '--screenshot', png,
                                '--screenshot-at', '%.3f' % (end / 2), '--seconds', '%.3f' % (end / 2 + 0.1)],
                               capture_output=True, timeout=600)
                print(png)
                continue
            shots = [('start', 1.0), ('middle', end / 2), ('end', end)]
            shots += [('loop%d' % i, t) for i, t in enumerate(loop_times(a.binary, level, ride_of(n), markers, end, tmp))]
            shots = [(label, t, ride_of(n)) for label, t in shots]
            if a.flips:
                for ride in flip_rides_of(n):
                    last = -9.0
                    t = 1.0
                    while t < end:
                        d = dump_at(a.binary, level, ride, t, tmp)
                        for w, h in SIZES:
                            for name, hit in notice_over_bike(d, fov, w, h):
                                print('%s at %.2f s, %dx%d: %s %s' % (level, t, w, h, name,
                                                                      'over ' + ', '.join(hit) if hit else 'clear of the bike'))
                                if hit:
                                    bad.append('%s at %.2f s (%dx%d): %s covers %s' % (level, t, w, h, name, ', '.join(hit)))
                                if t > last + 1:
                                    shots.append(('flip%d' % len(shots), t, ride))
                                    last = t
                        t += 0.25
        palette = sky_palette(scene)
        far = cam['components'][0].get('farClipPlane', 1000)
        poses = {}

        def pose_at(t, ride):
            # the camera's pose at the shot, from a headless run of the same ride
            if (t, ride) not in poses:
                with tempfile.TemporaryDirectory() as tmp:
                    poses[(t, ride)] = dump_at(a.binary, level, ride, t, tmp)
            return poses[(t, ride)]

        for label, t, ride in shots:
            for w, h in SIZES:
                png = os.path.join(a.out, '%s-%s-%dx%d.png' % (level, label, w, h))
                with tempfile.TemporaryDirectory() as tmp:
                    subprocess.run(['xvfb-run', '-a', '-s', '-screen 0 %dx%dx24' % (w, h), a.binary, '--scene', level,
                                    '--input', ride, '--width', str(w), '--height', str(h), '--data-dir', tmp,
                                    '--screenshot', png, '--screenshot-at', '%.3f' % t, '--seconds', '%.3f' % (t + 0.1)],
                                   capture_output=True, timeout=600)
                if not os.path.exists(png):
                    bad.append('%s: no screenshot' % png)
                    continue
                k = clear_pixels(png, colour)
                faults = backdrop_faults(png, scene, pose_at(t, ride), palette, fov, far)
                print('%s: %d pixels of the clear colour %s%s' % (os.path.basename(png), k, colour,
                                                                 ''.join('; ' + f for f in faults)))
                if k:
                    bad.append('%s: %d pixels of the clear colour' % (png, k))
                bad += ['%s: %s' % (png, f) for f in faults]
    for b in bad:
        print('FAIL ' + b)
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
