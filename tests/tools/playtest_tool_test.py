#!/usr/bin/env python3
"""tools/playtest on the built game: a good plan ridden on cue is clean every time, a plan that lets
the throttle go at the start never is, the text and JSON reports agree, a plan made from a recorded
ride repeats it on cue, and bad arguments exit 2.

    tests/tools/playtest_tool_test.py --game build/release/stuntbike
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
TOOL = os.path.join(ROOT, 'tools', 'playtest')
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print('FAIL: ' + what, file=sys.stderr)


def run(game, *args):
    cmd = [sys.executable, os.path.join(TOOL, args[0]), *args[1:], '--game', game, '--jobs', '4']
    r = subprocess.run(cmd, capture_output=True, text=True)
    return r.returncode, r.stdout, r.stderr


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--game', required=True)
    game = ap.parse_args().game
    with tempfile.TemporaryDirectory(prefix='playtest_test.') as tmp:
        # A plan made from the recorded ride, not tuned: on cue it rides the ride itself.
        code, out, err = run(game, 'make_plans.py', 'TraxLevel-2', '--rounds', '0', '--out', tmp)
        check(code == 0, 'make_plans.py TraxLevel-2 exits 0: %d %s' % (code, err))
        plan = os.path.join(tmp, 'TraxLevel-2.plan')
        check(os.path.exists(plan), 'make_plans.py writes %s' % plan)
        text = open(plan).read() if os.path.exists(plan) else ''
        check('made by tools/playtest/make_plans.py' in text and 'rides/TraxLevel-2.input' in text,
              'the plan says what made it: ' + text[:300])
        ride = subprocess.run([game, '--headless', '--scene', 'TraxLevel-2', '--seconds', '60', '--data-dir',
                               os.path.join(tmp, 'prefs'), '--input',
                               os.path.join(ROOT, 'tests', 'scenarios', 'rides', 'TraxLevel-2.input'),
                               '--plan-trace', os.path.join(tmp, 'trace')], capture_output=True, text=True)
        recorded = json.loads(ride.stdout.split('playtest: ', 1)[1].splitlines()[0])

        # On cue, every trial is the same clean ride; the text report says what the JSON says.
        code, out, err = run(game, 'playtest.py', 'TraxLevel-2', '--plan', plan, '--sigma', '0', '--trials', '3',
                             '--json')
        s = json.loads(out)
        check(code == 0, 'sigma 0 exits 0: %d %s' % (code, err))
        check((s['trials'], s['clean'], s['share']) == (3, 3, 100.0), 'sigma 0 is clean 3 of 3: %s' % out)
        check(s.get('median') == recorded['seconds'] and s.get('stars') == recorded['stars'],
              'on cue the plan finishes as the ride does (%s s, %s stars): %s' %
              (recorded['seconds'], recorded['stars'], out))
        code, text, err = run(game, 'playtest.py', 'TraxLevel-2', '--plan', plan, '--sigma', '0', '--trials', '3')
        check(re.search(r'^clean: 100\.0 % \(3 of 3\)$', text, re.M) is not None, 'text report: ' + text)
        check(re.search(r'^median time of clean trials: %.2f s \(timer %d s\): %d stars$' %
                        (s['median'], s['timer'], s['stars']), text, re.M) is not None, 'text median: ' + text)

        # Letting the throttle go at once fails every trial, and the failures add up to the trials.
        stop = os.path.join(tmp, 'stop.plan')
        with open(stop, 'w') as f:
            f.write('at x -1: +Up\nat x 3: -Up\n')
        code, out, err = run(game, 'playtest.py', 'TraxLevel-3', '--plan', stop, '--sigma', '30', '--trials', '4',
                             '--json')
        s = json.loads(out)
        check(code == 1, 'no clean trial exits 1: %d' % code)
        check(s['clean'] == 0 and s['share'] == 0 and 'median' not in s, 'the stop plan is never clean: ' + out)
        check(sum(f['count'] for f in s['failures']) == 4, 'every failed trial is placed: ' + out)
        check(all(f['outcome'] in ('stalled', 'fell') and f['piece'] for f in s['failures']),
              'where they stopped or rolled back off the start: ' + out)
        code, out, err = run(game, 'playtest.py', 'TraxLevel-2', '--plan', plan, '--sigma', '0', '--trials', '3',
                             '--min-clean', '100')
        check(code == 0, '--min-clean 100 met exits 0')

        # Bad arguments and bad plans.
        bad = os.path.join(tmp, 'bad.plan')
        with open(bad, 'w') as f:
            f.write('at x 1: +Up\nat x 2: +Up\n')
        for args, what in (((), 'no level'), (('TraxLevel-99',), 'unknown level'),
                           (('TraxLevel-2', '--bike', 'Car'), 'unknown bike'),
                           (('TraxLevel-2', '--trials', '0'), 'no trials'),
                           (('TraxLevel-2', '--plan', os.path.join(tmp, 'none.plan')), 'missing plan')):
            code, out, err = run(game, 'playtest.py', *args)
            check(code == 2, '%s exits 2 (%d)' % (what, code))
        code, out, err = run(game, 'playtest.py', 'TraxLevel-2', '--plan', bad, '--trials', '1')
        check(code == 2 and 'bad.plan:2: key Up is already held' in err, 'a bad plan exits 2 and says why: ' + err)
    print('playtest tool: %s' % ('ok' if not failures else '%d failures' % len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
