#!/usr/bin/env python3
"""Ride bot: searches for an input script that rides a level to its finish on one bike.

    tools/ridebot/ridebot.py TraxLevel-3                      # Playerbike1, writes tests/scenarios/rides/TraxLevel-3.input
    tools/ridebot/ridebot.py TraxLevel-3 --bike Playerbike4 --out /tmp/l3.input --budget 300

It plays the game headless (build/release/stuntbike, deterministic) and runs a beam search over
held-key segments: every SEGMENT seconds the rider holds one of a few key combinations (throttle,
throttle with a lean, coast, brake, a lean alone). A candidate is scored by running the game from
the start to the end of its segment plus a short look-ahead (throttle, the brake held or coasting;
the best of the three counts): how far the bike's body got,
a crash (the try-again popup up, or the body fallen into a pit) costing more than any distance, a finish counting most and
earlier finishes more. The best BEAM candidates go on to the next segment. When the best
candidate has made no headway for a few seconds (waiting for a piece is fine, being caught on an
edge is not), the spot is marked as a dead end and the search backs out to a few seconds before. The search stops at
the first finishing script, when the game time passes --max-seconds or when --budget seconds of
wall time are spent; without a finish it says so and exits 1. The script it writes replays bit for
bit (it is checked once more at the end).

A finish counts only when it is clean: no crash counted before the line (a wreck that rolls over it
is none) and both save points registered, as the splits the ride log stores for the best ride show.

Exit status: 0 a finishing script was written, 1 none found, 2 bad arguments or a failing game.
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
FRAME = 1.0 / 60  # the headless runner's frame time

# Held key combinations, by name. 'T' throttle, 'B' brake, 'L' lean back, 'R' lean forward.
ACTIONS = {'T': ['Up'], 'TL': ['Up', 'Left'], 'TR': ['Up', 'Right'], '-': [], 'B': ['Down'],
           'L': ['Left'], 'R': ['Right']}
RESULTS = ('LevelComplete', 'gameWin')
LOOKAHEADS = ('T', 'B', '-')
STALL = 6.0  # s of game time without headway that mark a dead end
FLUNG = 20.0  # m: a body higher than this was thrown, not jumped (decks stand 4 m high, loops 7 m)


def frame_time(t):
    """The runner's clock at the first frame that reaches t: a sum of frame times, as it adds them."""
    clock = 0.0
    while clock + 1e-9 < t:
        clock += FRAME
    return clock


def script_text(level, bike, plan, start, segment, help_tap):
    lines = ['# %s on %s, found by tools/ridebot/ridebot.py; held keys per %.2f s segment:' % (level, bike, segment),
             '# ' + ' '.join(plan)]
    if help_tap:
        lines.append('at 0.2 tap 640 360')  # the help card: a tap inside it starts the ride
    held = set()
    for i, name in enumerate(plan + ['-']):
        want = set(ACTIONS[name])
        t = '%.17g' % frame_time(start + i * segment)
        for k in sorted(held - want):
            lines.append('at %s key %s up' % (t, k))
        for k in sorted(want - held):
            lines.append('at %s key %s down' % (t, k))
        held = want
    return '\n'.join(lines) + '\n'


class Game:
    def __init__(self, binary, level, bike, tmp):
        self.binary, self.level, self.bike, self.tmp = binary, level, bike, tmp
        help_out = subprocess.run([binary, '--help'], capture_output=True, text=True).stdout
        self.bike_option = '--bike' in help_out
        if bike != 'Playerbike1' and not self.bike_option:
            sys.exit('ridebot: this build of the game has no --bike option; only Playerbike1 can be ridden')
        self.runs = 0
        with open(os.path.join(ROOT, 'assets', 'scenes', level + '.json')) as f:
            self.line_x = next(o['position'][0] for o in json.load(f)['objects'] if o['name'] == 'finishLine')

    def run(self, script, seconds, tag):
        path = os.path.join(self.tmp, tag + '.input')
        dump = os.path.join(self.tmp, tag + '.json')
        with open(path, 'w') as f:
            f.write(script)
        # A fresh player every run: the saved stats and splits must be this run's alone.
        shutil.rmtree(os.path.join(self.tmp, tag + '.prefs'), ignore_errors=True)
        cmd = [self.binary, '--headless', '--scene', self.level, '--input', path, '--seconds', '%g' % seconds,
               '--until', 'scene:' + ('gameWin' if self.level == 'TraxLevel-15' else 'LevelComplete'),
               '--dump', dump, '--data-dir', os.path.join(self.tmp, tag + '.prefs')]
        if self.bike_option:
            cmd[1:1] = ['--bike', self.bike]
        r = subprocess.run(cmd, capture_output=True, text=True)
        self.runs += 1
        if r.returncode != 0:
            sys.exit('ridebot: the game failed (%d): %s\n%s' % (r.returncode, ' '.join(cmd), r.stderr[-2000:]))
        with open(dump) as f:
            d = json.load(f)
        x, crashed = -1e9, False
        for o in d['objects']:
            if o['path'].endswith('/body') and o['path'].count('/') == 1:
                x = o['position'][0]
                # Every track runs at or above the start's height; a body below it has dropped into a pit.
                # One far above every surface was flung by stacked bouncer kicks, over whole stretches of
                # the course: no ride a player could plan, so it counts as a crash too.
                crashed = crashed or o['position'][1] < -1.5 or o['position'][1] > FLUNG
            if o['name'] == 'TryAgainScreen' and o['active']:
                crashed = True
        # The crash sound plays in the frame of the crash, 2 s before the try-again popup shows: a
        # look-ahead sees a crash at its very end.
        crashed = crashed or any(p['clip'] == 'sfx/crash' for p in d.get('soundPlays', []))
        if d['scene'] in RESULTS and not self.clean(d['prefs']):
            # Over the line, but not a ride of ours: a crash came first (the wreck rolled over) or a save
            # point was missed. Scored as a crash at the line.
            return {'finished': False, 'crashed': True, 'x': self.line_x, 'time': d['time']}
        return {'finished': d['scene'] in RESULTS, 'crashed': crashed, 'x': x, 'time': d['time']}

    def clean(self, prefs):
        """A clean ride from the start: no crash counted, and the ride log stored the best ride's splits at
        both save points (it keeps them only for a clean ride that passed them)."""
        key = 'best.%s.%s' % (self.level, self.bike)
        return (prefs.get('stats.crashes', 0) == 0 and key in prefs and
                all('%s.split%d' % (key, i) in prefs for i in (1, 2)))


def score(res, stuck=()):
    if res['finished']:
        return 1e6 - res['time']
    if res['crashed']:
        return res['x'] - 1e4
    # A place where the search once stood still (caught on an edge) counts as half a crash.
    return res['x'] - (5e3 if any(abs(res['x'] - x) < 1.5 for x in stuck) else 0)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('level', help='scene name, e.g. TraxLevel-3')
    ap.add_argument('--bike', default='Playerbike1', help='bike prefab (passed to the game as --bike)')
    ap.add_argument('--out', help='script to write (default tests/scenarios/rides/LEVEL[-BIKE].input)')
    ap.add_argument('--binary', default=os.path.join(ROOT, 'build', 'release', 'stuntbike'))
    ap.add_argument('--segment', type=float, default=0.5, help='seconds a key combination is held (0.5)')
    ap.add_argument('--beam', type=int, default=3, help='candidates kept per segment (3)')
    ap.add_argument('--lookahead', type=float, default=2.2, help='seconds of throttle after a candidate (2.2)')
    ap.add_argument('--max-seconds', type=float, default=150, help='longest ride searched, game seconds (150)')
    ap.add_argument('--budget', type=float, default=900, help='wall-clock limit of the search, seconds (900)')
    ap.add_argument('--jobs', type=int, default=os.cpu_count() or 2)
    a = ap.parse_args()
    if not os.path.exists(a.binary):
        sys.exit('ridebot: no game at %s; build it first (./test or cmake --build build/release)' % a.binary)
    scene = os.path.join(ROOT, 'assets', 'scenes', a.level + '.json')
    if not os.path.exists(scene):
        sys.exit('ridebot: no scene %s' % scene)
    with open(scene) as f:
        help_tap = '"isLevelStart": true' in f.read()
    out = a.out or os.path.join(ROOT, 'tests', 'scenarios', 'rides',
                                a.level + ('' if a.bike == 'Playerbike1' else '-' + a.bike) + '.input')
    start = 0.5
    began = time.time()
    with tempfile.TemporaryDirectory(prefix='ridebot.') as tmp:
        game = Game(a.binary, a.level, a.bike, tmp)
        beam = [[]]
        best = None
        found = None
        history = []  # (beam, best x) per segment, to back out of a dead end
        stuck = []
        with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
            while found is None:
                t_end = start + (len(beam[0]) + 1) * a.segment
                if t_end > a.max_seconds or time.time() - began > a.budget:
                    break
                cands = [p + [act] for p in beam for act in ACTIONS]
                jobs = []
                steps = max(1, int(a.lookahead / a.segment))
                for i, plan in enumerate(cands):
                    # Two look-aheads: ride on, or stand on the brake (waiting for a piece to come round).
                    for j, after in enumerate(LOOKAHEADS):
                        probe = plan + [after] * steps
                        text = script_text(a.level, a.bike, probe, start, a.segment, help_tap)
                        jobs.append((pool.submit(game.run, text, t_end + a.lookahead, 'c%d_%d' % (i, j)), i, probe))
                best_of = {}
                for fut, i, probe in jobs:
                    res = fut.result()
                    if i not in best_of or score(res, stuck) > best_of[i][0]:
                        best_of[i] = (score(res, stuck), probe, res)
                scored = sorted(((v[0], i, cands[i], v[2], v[1]) for i, v in best_of.items()),
                                key=lambda s: (-s[0], s[1]))
                best = scored[0]
                if best[3]['finished']:
                    found = best[4]
                    break
                beam = [s[2] for s in scored[:a.beam] if s[0] > -1e3] or [scored[0][2]]
                history.append((beam, best[3]['x']))
                back = int(STALL / a.segment)
                if len(history) > back and best[3]['x'] < history[-back][1] + 1 and len(stuck) < 20:
                    # No headway for STALL seconds: mark the spot and go back to before it.
                    stuck.append(best[3]['x'])
                    history = history[:max(0, len(history) - back - int(2 / a.segment))]
                    beam = history[-1][0] if history else [[]]
                    print('  stuck at x=%.1f; backing out to %.1f s' % (stuck[-1], start + len(beam[0]) * a.segment),
                          file=sys.stderr)
                print('  %5.1f s  x=%7.1f  %s' % (t_end, best[3]['x'], ''.join(best[2][-12:])), file=sys.stderr)
        spent = time.time() - began
        if found is None:
            print('ridebot: no finishing ride found for %s on %s (best x=%.1f after %.0f s, %d runs)' %
                  (a.level, a.bike, best[3]['x'] if best else float('nan'), spent, game.runs))
            return 1
        # Trim the look-ahead to what the finish needed and check the script on its own.
        text = script_text(a.level, a.bike, found, start, a.segment, help_tap)
        res = game.run(text, a.max_seconds + 10, 'final')
        if not res['finished']:
            print('ridebot: the found script does not replay to the finish; not written')
            return 1
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, 'w') as f:
        f.write(text)
    print('ridebot: %s on %s finished at %.2f s of game time; %s written after %.0f s (%d runs)' %
          (a.level, a.bike, res['time'], out, spent, game.runs))
    return 0


if __name__ == '__main__':
    sys.exit(main())
