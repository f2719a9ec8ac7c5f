#!/usr/bin/env python3
"""Makes the play plans of tools/playtest/plans/ from the recorded rides, then tunes them to be robust.

    tools/playtest/make_plans.py                   # every level on Playerbike1: plans/TraxLevel-N.plan
    tools/playtest/make_plans.py TraxLevel-5       # one level
    tools/playtest/make_plans.py TraxLevel-1 --bike Playerbike3

1. The level's recorded ride (tools/ridebot, frame-exact key times) is played with the plan player
   watching (--plan-trace): every frame's position, speed, air and keys held.
2. Each key change becomes a step cued by what the screen showed just before it: where the bike was
   ("at x X") when it was moving on at speed, otherwise a delay after the last place it passed at
   speed ("at x X +D"). Changes closer than the plan's 150 ms are merged into one step. Ridden on
   cue exactly (sigma 0), the plan repeats the ride.
3. A small search makes the plan robust to timing errors: it rides --trials training seeds (100000
   on, never the measured seeds 1 ..) at --sigma and tries small moves of the steps before the
   commonest failure: x by 0.5 to 2 m, a lean's press and release together by 0.5 or 1 m, delays by
   50 to 200 ms, pitches by 2 to 8 degrees, or a lean pressed or let go when the bike has turned as far as
   it had in the ride ("when pitch above P") instead of at a place. It keeps the best move while more
   training trials come through clean (ties: the failures come later in the plan), never one that
   spoils the ride on cue; with no better move there it looks at the next two commonest failures. A
   plan that comes through fewer than a quarter of the training trials is trained at half the sigma
   (down to 5 ms), where moves show, and the sigma doubles again once three quarters come through.
   It stops after --rounds rounds or --budget seconds per level.

Exit status: 0 plans written, 1 a ride could not be traced, 2 bad arguments or a failing game.
"""
import argparse
import collections
import concurrent.futures
import hashlib
import os
import sys
import tempfile
import time

import runs

FAST = 1.5        # m/s: a cue on a place passed at this speed or more is a sure one
MIN_GAP = 0.15    # s between two key changes
KEYS = ('Up', 'Down', 'Left', 'Right')


def read_trace(path):
    rows = []
    with open(path) as f:
        for line in f:
            if line.startswith('#'):
                continue
            v = line.split()
            rows.append({'t': float(v[0]), 'x': float(v[1]), 'vx': float(v[3]), 'speed': float(v[4]),
                         'pitch': float(v[5]),
                         'air': v[6] == '1', 'keys': tuple(k for k, on in zip(KEYS, v[8:12]) if on == '1')})
    return rows


def changes_of(rows):
    """(row the change shows in, keys held before, keys held after), merged to MIN_GAP apart."""
    out = []
    held = ()
    for i, r in enumerate(rows):
        if r['keys'] != held:
            if out and r['t'] - rows[out[-1][0]]['t'] < MIN_GAP - 1e-9:
                f, before, _ = out.pop()
                out.append((f, before, r['keys']))
            else:
                out.append((i, held, r['keys']))
            held = r['keys']
    return [c for c in out if c[1] != c[2]]


def cue_for(rows, start, fire):
    """The cue that is met exactly at row `fire`, looking at rows start..fire: (x, delay)."""
    def new_best(g):  # x at row g beyond every x since start: a place first reached at g
        before = max((rows[k]['x'] for k in range(start, g)), default=None)
        return before, (before is None or rows[g]['x'] > before + 1e-4)

    before, fresh = new_best(fire)
    if fresh and rows[fire]['vx'] >= FAST:
        x = rows[fire]['x'] - 0.05 if before is None else (rows[fire]['x'] + before) / 2
        return x, 0.0
    for g in range(fire, start - 1, -1):
        before, fresh = new_best(g)
        if fresh and rows[g]['vx'] >= FAST:
            x = rows[g]['x'] - 0.05 if before is None else (rows[g]['x'] + before) / 2
            return x, rows[fire]['t'] - rows[g]['t']
    # Never at speed since the last change: a wait counted from it (met at once: x is behind the bike).
    return rows[start]['x'] - 1.0, rows[fire]['t'] - rows[start]['t']


def steps_from_trace(rows):
    steps = []
    start = 0
    for f, before, after in changes_of(rows):
        fire = max(f - 1, start)  # a key posted in a frame shows in the next one
        x, delay = cue_for(rows, start, fire)
        keys = ['-' + k for k in KEYS if k in before and k not in after] + \
               ['+' + k for k in KEYS if k in after and k not in before]
        # Delays are counted in whole frames of game time; a hair less never waits one frame too long.
        step = {'cue': 'x', 'x': x, 'deg': 0.0, 'delay': max(0.0, round(delay - 0.002, 3)) if delay > 0 else 0.0,
                'keys': keys}
        # A lean pressed or let go when the bike has turned far enough: a pitch cue, which a player
        # watches, forgives a lean begun a little late or early.
        pitch = rows[fire]['pitch']
        span = [rows[k]['pitch'] for k in range(start, fire)]
        # The search may take it instead of the position cue.
        # Only for a change of leans alone: the throttle and brake follow the track, not the pitch.
        step['alt'] = None
        if span and all(k[1:] in ('Left', 'Right') for k in keys):
            if max(span) < pitch - 0.01:
                step['alt'] = dict(step, cue='pitch above', deg=(max(span) + pitch) / 2, delay=0.0, alt=None)
            elif min(span) > pitch + 0.01:
                step['alt'] = dict(step, cue='pitch below', deg=(min(span) + pitch) / 2, delay=0.0, alt=None)
        steps.append(step)
        start = fire + 1
    return steps


def plan_text(steps, header):
    lines = ['# ' + h for h in header]
    for s in steps:
        d = ' +%.3f' % s['delay'] if s['delay'] > 0 else ''
        cue = 'at x %.3f' % s['x'] if s['cue'] == 'x' else 'when %s %.3f' % (s['cue'], s['deg'])
        lines.append('%s%s: %s' % (cue, d, ' '.join(s['keys'])))
    return '\n'.join(lines) + '\n'


class Tuner:
    def __init__(self, game, level, bike, pool, tmp, seeds, sigma):
        self.game, self.level, self.bike, self.pool, self.tmp = game, level, bike, pool, tmp
        self.seeds, self.sigma, self.n = seeds, sigma, 0

    def ride_all(self, steps, seeds, sigma):
        self.n += 1
        path = os.path.join(self.tmp, '%s.%d.plan' % (runs.name_of(self.level, self.bike), self.n))
        with open(path, 'w') as f:
            f.write(plan_text(steps, []))
        futs = [self.pool.submit(runs.trial, self.game, self.level, self.bike, path, s, sigma) for s in seeds]
        return [f.result() for f in futs]

    def score(self, steps):
        res = self.ride_all(steps, self.seeds, self.sigma)
        clean = sum(r['clean'] for r in res)
        # Ties go to the plan whose failures came later in it.
        return clean, sum(r.get('steps', 0) for r in res), res

    @staticmethod
    def culprits(steps, res, cluster):
        """The steps most likely to blame for a failure: the last ones made before it, and those cued
        within 20 m before where it happened. Failures are grouped by how many steps had been made;
        `cluster` 0 is the commonest group."""
        fails = [r for r in res if not r['clean']]
        groups = collections.Counter(r.get('steps', 0) for r in fails).most_common()
        if cluster >= len(groups):
            return []
        made = groups[cluster][0]
        xs = sorted(r['x'] for r in fails if 'x' in r and r.get('steps', 0) == made)
        out = [i for i in (made - 1, made - 2, made) if 0 <= i < len(steps)]
        if xs:
            at = xs[len(xs) // 2]
            near = [i for i, st in enumerate(steps) if at - 20 <= st['x'] <= at]
            out += [i for i in reversed(near) if i not in out]
        return out[:6]

    @staticmethod
    def moves(steps, i):
        """Plans one small move away from `steps` at step i."""
        st = steps[i]
        out = []

        def moved(changes):
            c = [dict(s) for s in steps]
            for j, field, d in changes:
                c[j][field] = max(0.0, c[j][field] + d) if field == 'delay' else c[j][field] + d
            return c
        if st['cue'] != 'x':
            out += [moved([(i, 'deg', d)]) for d in (-8.0, -4.0, -2.0, 2.0, 4.0, 8.0)]
        elif st['delay'] > 0:
            out += [moved([(i, 'delay', d)]) for d in (-0.2, -0.1, -0.05, 0.05, 0.1, 0.2)]
        else:
            out += [moved([(i, 'x', d)]) for d in (-2.0, -1.0, -0.5, 0.5, 1.0, 2.0)]
            # A lean pressed here moves with its release: the same lean, a little sooner or later.
            for k in ('Left', 'Right'):
                if '+' + k in st['keys']:
                    j = next((j for j in range(i + 1, len(steps)) if '-' + k in steps[j]['keys']), None)
                    if j is not None and steps[j]['cue'] == 'x' and steps[j]['delay'] == 0:
                        out += [moved([(i, 'x', d), (j, 'x', d)]) for d in (-1.0, -0.5, 0.5, 1.0)]
        if st.get('alt'):
            c = [dict(s) for s in steps]
            c[i] = st['alt']
            out.append(c)
        return out

    def tune(self, steps, rounds, budget, log):
        began = time.time()
        target = self.sigma
        self.exact_clean = self.ride_all(steps, [1], 0)[0]['clean']
        best, (clean, later, res) = steps, self.score(steps)
        # A plan that hardly ever comes through at --sigma shows no way up: train where it comes through
        # a quarter of the time or more, halving sigma down to 5 ms, and double it again as it gets better.
        while clean < len(self.seeds) / 4 and self.sigma / 2 >= 5:
            self.sigma /= 2
            clean, later, res = self.score(best)
        name = runs.name_of(self.level, self.bike)
        log('    %s: training at sigma %g ms, %d of %d clean' % (name, self.sigma, clean, len(self.seeds)))
        for rnd in range(rounds):
            if time.time() - began > budget:
                log('    %s: out of search time after %d rounds' % (name, rnd))
                break
            if clean >= 0.75 * len(self.seeds) and self.sigma < target:
                self.sigma = min(target, self.sigma * 2)
                clean, later, res = self.score(best)
                log('    %s: training at sigma %g ms, %d of %d clean' % (name, self.sigma, clean, len(self.seeds)))
                continue
            if clean == len(self.seeds):
                break
            found = None
            for cluster in range(3):
                cands = [c for i in self.culprits(best, res, cluster) for c in self.moves(best, i)]
                # A move must keep the ride on cue (sigma 0) clean when it was.
                scored = [(self.score(c), c) for c in cands
                          if not self.exact_clean or self.ride_all(c, [1], 0)[0]['clean']]
                if scored:
                    top = max(scored, key=lambda s: (s[0][0], s[0][1]))
                    if (top[0][0], top[0][1]) > (clean, later):
                        found = top
                        break
            if found is None:
                break
            (clean, later, res), best = found
            log('    %s round %d: %d of %d clean at sigma %g ms' % (name, rnd + 1, clean, len(self.seeds), self.sigma))
        return best, clean


def make(level, bike, a, pool, tmp, log):
    ride = runs.ride_path(level, bike)
    if not ride:
        log('%s: no recorded ride for %s' % (level, bike))
        return False
    trace = os.path.join(tmp, runs.name_of(level, bike) + '.trace')
    runs.run_game(a.game, level, bike, ['--input', ride, '--plan-trace', trace])
    rows = read_trace(trace)
    steps = steps_from_trace(rows)
    if not steps:
        log('%s: the ride %s presses no key' % (level, ride))
        return False
    tuner = Tuner(a.game, level, bike, pool, tmp, list(range(runs.TRAINING_SEED, runs.TRAINING_SEED + a.trials)),
                  a.sigma)
    exact = tuner.ride_all(steps, [1], 0)[0]
    log('%s on %s: %d steps from %s; on cue exactly (sigma 0): %s' %
        (level, bike, len(steps), os.path.relpath(ride, runs.ROOT), exact['outcome']))
    before = sum(r['clean'] for r in tuner.ride_all(steps, tuner.seeds, a.sigma))
    tuned, _ = tuner.tune(steps, a.rounds, a.budget, log)
    after = sum(r['clean'] for r in tuner.ride_all(tuned, tuner.seeds, a.sigma))
    exact_tuned = tuner.ride_all(tuned, [1], 0)[0]
    with open(ride, 'rb') as f:
        digest = hashlib.sha1(f.read()).hexdigest()[:12]
    header = [
        '%s on %s: a play plan (tools/playtest/README.md), made by tools/playtest/make_plans.py' % (level, bike),
        'from the recorded ride %s (sha1 %s), then tuned on training seeds %d..%d (last at sigma %g ms):' %
        (os.path.relpath(ride, runs.ROOT), digest, tuner.seeds[0], tuner.seeds[-1], tuner.sigma),
        '%d of %d training trials clean at sigma %g ms before tuning, %d after; on cue exactly (sigma 0) the ride is %s.' %
        (before, len(tuner.seeds), a.sigma, after, 'clean' if exact_tuned['clean'] else exact_tuned['outcome']),
        'Do not edit: re-make it with tools/playtest/make_plans.py %s%s' %
        (level, '' if bike == 'Playerbike1' else ' --bike ' + bike),
    ]
    out = os.path.join(a.out, runs.name_of(level, bike) + '.plan') if a.out else runs.plan_path(level, bike)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, 'w') as f:
        f.write(plan_text(tuned, header))
    log('%s on %s: %s written (%d -> %d of %d training trials clean)' %
        (level, bike, os.path.relpath(out, runs.ROOT), before, after, len(tuner.seeds)))
    return True


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('levels', nargs='*', help='scene names (default: all fifteen)')
    ap.add_argument('--bike', default='Playerbike1')
    ap.add_argument('--game', default=runs.GAME)
    ap.add_argument('--sigma', type=float, default=45, help='timing error the plans are tuned for, ms (45)')
    ap.add_argument('--trials', type=int, default=24, help='training trials per candidate (24)')
    ap.add_argument('--rounds', type=int, default=30, help='rounds of the search (30; 0 only converts)')
    ap.add_argument('--budget', type=float, default=150, help='wall-clock seconds of search per level (150)')
    ap.add_argument('--jobs', type=int, default=os.cpu_count() or 2)
    ap.add_argument('--out', help='folder to write the plans to (default tools/playtest/plans)')
    a = ap.parse_args()
    for lv in a.levels:
        if lv not in runs.LEVELS:
            ap.error('no level %s (TraxLevel-1 .. TraxLevel-15)' % lv)
    if a.bike not in runs.BIKES:
        ap.error('no bike %s' % a.bike)
    if not os.path.exists(a.game):
        print('make_plans: no game at %s; build it first' % a.game, file=sys.stderr)
        return 2
    levels = a.levels or runs.LEVELS
    ok = True
    with tempfile.TemporaryDirectory(prefix='make_plans.') as tmp, \
            concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        # Levels in parallel too: each one's search waits on its own trials most of the time.
        with concurrent.futures.ThreadPoolExecutor(min(len(levels), 4)) as outer:
            futs = [outer.submit(make, lv, a.bike, a, pool, tmp, lambda s: print(s, flush=True)) for lv in levels]
            try:
                for f in futs:
                    ok = f.result() and ok
            except runs.GameError as e:
                print('make_plans: %s' % e, file=sys.stderr)
                return 2
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
