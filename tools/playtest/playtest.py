#!/usr/bin/env python3
"""Measures how often a practised player finishes a level clean: a play plan ridden with timing errors.

    tools/playtest/playtest.py TraxLevel-5                     # sigma 45 ms, 200 trials, seeds 1..200
    tools/playtest/playtest.py TraxLevel-5 --sigma 80 --trials 50
    tools/playtest/playtest.py TraxLevel-5 --sweep             # sigma50: where the clean share falls to 50 %
    tools/playtest/playtest.py --all                           # the markdown table of docs/levels.md

Each trial rides the level's plan (tools/playtest/plans/LEVEL[-BIKE].plan) headless with the timing
errors of one seed (trial k: seed S + k - 1); a trial is clean when the results scene loads with no
crash counted. It prints the clean share, the median time of the clean trials with the stars the game
gives that time (read from the trials, not worked out here), and where the failed trials ended: a short
histogram of the track pieces nearest the bike when it crashed, fell into a pit or got stuck.

Exit status: 0 at least --min-clean % of the trials were clean (default: any), 1 fewer, 2 bad
arguments or a failing game.
"""
import argparse
import collections
import concurrent.futures
import json
import os
import statistics
import sys

import runs

SIGMAS = (30, 45, 60, 80)      # the table's columns, ms
TABLE_SIGMA = 45               # the sigma whose clean trials give the table's time and stars
SWEEP_TOP = 1280               # ms: a plan clean past this is clean enough
SWEEP_STEP = 2                 # ms: bisection stops at this width


def measure(pool, game, level, bike, plan, sigma, seeds):
    futs = [pool.submit(runs.trial, game, level, bike, plan, s, sigma) for s in seeds]
    return [f.result() for f in futs]


def summary(res):
    clean = [r for r in res if r['clean']]
    out = {'trials': len(res), 'clean': len(clean), 'share': 100.0 * len(clean) / len(res) if res else 0.0}
    if clean:
        # The lower middle trial: a real ride, whose stars the game gave.
        mid = sorted(clean, key=lambda r: r['seconds'])[(len(clean) - 1) // 2]
        out.update(median=statistics.median(r['seconds'] for r in clean), timer=mid['timer'], stars=mid['stars'])
    fails = collections.Counter()
    where = collections.defaultdict(list)
    for r in res:
        if not r['clean']:
            key = (r['outcome'], r.get('piece', ''))
            fails[key] += 1
            if 'x' in r:
                where[key].append(r['x'])
    out['failures'] = [{'outcome': k[0], 'piece': k[1], 'count': n,
                        'x': [min(where[k]), max(where[k])] if where[k] else None}
                       for k, n in fails.most_common()]
    return out


def sweep(pool, game, level, bike, plan, seeds, log):
    """sigma50 by bisection on the same seeds; 0 when the plan is not clean half the time even on cue."""
    def share(s):
        v = summary(measure(pool, game, level, bike, plan, s, seeds))['share']
        log('  sigma %6.1f ms: %5.1f %% clean' % (s, v))
        return v
    if share(0) < 50:
        return 0.0
    lo, hi = 0.0, 40.0
    while share(hi) >= 50:
        lo, hi = hi, hi * 2
        if hi > SWEEP_TOP:
            return float('inf')
    while hi - lo > SWEEP_STEP:
        mid = (lo + hi) / 2
        if share(mid) >= 50:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def report(level, bike, plan, sigma, seeds, s):
    lines = ['%s on %s, %s, sigma %g ms, %d trials (seeds %d..%d)' %
             (level, bike, os.path.relpath(plan, runs.ROOT), sigma, s['trials'], seeds[0], seeds[-1]),
             'clean: %.1f %% (%d of %d)' % (s['share'], s['clean'], s['trials'])]
    if 'median' in s:
        lines.append('median time of clean trials: %.2f s (timer %d s): %d stars' % (s['median'], s['timer'], s['stars']))
    else:
        lines.append('median time of clean trials: none clean')
    if s['failures']:
        lines.append('failed trials, by where they ended:')
        top = s['failures'][:8]
        width = max(f['count'] for f in top)
        for f in top:
            x = '' if f['x'] is None else ('x %6.1f' % f['x'][0] if f['x'][0] == f['x'][1] else
                                           'x %6.1f-%-6.1f' % tuple(f['x']))
            lines.append('  %-8s %-16s %-28s %4d %s' % (f['outcome'], x, f['piece'][:28], f['count'],
                                                         '#' * max(1, round(30 * f['count'] / width))))
        if len(s['failures']) > 8:
            lines.append('  ... and %d more places' % (len(s['failures']) - 8))
    return '\n'.join(lines)


def fmt_sigma(v):
    return 'none' if v == 0 else ('> %d' % SWEEP_TOP if v == float('inf') else '%.0f' % v)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('level', nargs='?', help='scene name, e.g. TraxLevel-5')
    ap.add_argument('--bike', default='Playerbike1', help='bike prefab (Playerbike1)')
    ap.add_argument('--plan', help='plan file (default tools/playtest/plans/LEVEL[-BIKE].plan)')
    ap.add_argument('--sigma', type=float, default=TABLE_SIGMA, help='timing error spread, ms (45)')
    ap.add_argument('--trials', type=int, default=200, help='trials (200)')
    ap.add_argument('--seed', type=int, default=1, help='seed of the first trial (1)')
    ap.add_argument('--game', default=runs.GAME, help='the game (build/release/stuntbike)')
    ap.add_argument('--jobs', type=int, default=os.cpu_count() or 2, help='trials in parallel (all cores)')
    ap.add_argument('--sweep', action='store_true', help='find sigma50 instead of measuring at one sigma')
    ap.add_argument('--all', action='store_true', help='the table of every level: clean %% at %s ms, sigma50' %
                    ', '.join(map(str, SIGMAS)))
    ap.add_argument('--min-clean', type=float, help='exit 1 when fewer than this %% of trials are clean')
    ap.add_argument('--json', action='store_true', help='print the figures as one JSON object')
    a = ap.parse_args()
    if a.all == bool(a.level):
        ap.error('give a level or --all')
    if a.level and a.level not in runs.LEVELS:
        ap.error('no level %s (TraxLevel-1 .. TraxLevel-15)' % a.level)
    if a.bike not in runs.BIKES:
        ap.error('no bike %s (%s)' % (a.bike, ', '.join(runs.BIKES)))
    if a.trials < 1 or a.sigma < 0 or a.seed < 0:
        ap.error('--trials must be at least 1, --sigma and --seed not negative')
    if not os.path.exists(a.game):
        print('playtest: no game at %s; build it first (./test or cmake --build build/release)' % a.game,
              file=sys.stderr)
        return 2
    seeds = list(range(a.seed, a.seed + a.trials))
    log = (lambda s: None) if a.json else (lambda s: print(s, file=sys.stderr, flush=True))
    try:
        with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
            if a.all:
                return table(pool, a, seeds, log)
            plan = a.plan or runs.plan_path(a.level, a.bike)
            if not os.path.exists(plan):
                print('playtest: no plan %s (tools/playtest/make_plans.py %s makes it)' % (plan, a.level),
                      file=sys.stderr)
                return 2
            if a.sweep:
                s50 = sweep(pool, a.game, a.level, a.bike, plan, seeds, log)
                if a.json:
                    print(json.dumps({'level': a.level, 'bike': a.bike, 'trials': a.trials, 'sigma50': s50}))
                else:
                    print('%s on %s: sigma50 %s ms (%d trials per sigma)' % (a.level, a.bike, fmt_sigma(s50), a.trials))
                return 0 if s50 > 0 else 1
            s = summary(measure(pool, a.game, a.level, a.bike, plan, a.sigma, seeds))
            if a.json:
                print(json.dumps(dict(s, level=a.level, bike=a.bike, sigma=a.sigma, seed=a.seed)))
            else:
                print(report(a.level, a.bike, plan, a.sigma, seeds, s))
            need = a.min_clean
            return 0 if (s['share'] >= need if need is not None else s['clean'] > 0) else 1
    except runs.GameError as e:
        print('playtest: %s' % e, file=sys.stderr)
        return 2


def table(pool, a, seeds, log):
    rows = ['| level | ' + ' | '.join('clean %% σ %d' % s for s in SIGMAS) +
            ' | median time σ %d (s) | stars | σ50 (ms) |' % TABLE_SIGMA,
            '|---|' + '---|' * (len(SIGMAS) + 3)]
    worst = 100.0
    for level in runs.LEVELS:
        plan = runs.plan_path(level, a.bike)
        if not os.path.exists(plan):
            rows.append('| %s | no plan |' % level)
            worst = 0
            continue
        cells, mid = [], None
        for sg in SIGMAS:
            s = summary(measure(pool, a.game, level, a.bike, plan, sg, seeds))
            cells.append('%.1f' % s['share'])
            worst = min(worst, s['share'])
            if sg == TABLE_SIGMA:
                mid = s
        s50 = sweep(pool, a.game, level, a.bike, plan, seeds, log)
        rows.append('| %s | %s | %s | %s | %s |' % (
            level.split('-')[1], ' | '.join(cells), '%.1f' % mid['median'] if 'median' in mid else '—',
            mid.get('stars', '—'), fmt_sigma(s50)))
        log(rows[-1])
    print('\n'.join(rows))
    need = a.min_clean
    return 0 if need is None or worst >= need else 1


if __name__ == '__main__':
    sys.exit(main())
