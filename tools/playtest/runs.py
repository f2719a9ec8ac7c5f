"""What tools/playtest's scripts share: where things are, and one headless run of the game with a plan."""
import json
import os
import shutil
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
GAME = os.path.join(ROOT, 'build', 'release', 'stuntbike')
PLANS = os.path.join(HERE, 'plans')
RIDES = os.path.join(ROOT, 'tests', 'scenarios', 'rides')
LEVELS = ['TraxLevel-%d' % n for n in range(1, 16)]
BIKES = ['Playerbike%d' % n for n in range(1, 9)]
# The game's own seeds (1 ..) are the measured trials; plans are tuned on these, far from them.
TRAINING_SEED = 100000
# Game seconds a trial may take; a ride still going then is out of time (stuck rides stop sooner).
TRIAL_SECONDS = 240


class GameError(Exception):
    """The game failed (not a failed ride: a crash of the program, a bad plan)."""


def name_of(level, bike):
    return level + ('' if bike == 'Playerbike1' else '-' + bike)


def plan_path(level, bike):
    return os.path.join(PLANS, name_of(level, bike) + '.plan')


def ride_path(level, bike):
    """The recorded ride (tools/ridebot) of a level on a bike, or None."""
    if level == 'TraxLevel-1':
        p = os.path.join(ROOT, 'tests', 'scenarios',
                         'traxlevel1_ride.input' if bike == 'Playerbike1' else 'traxlevel1_%s.input' % bike.lower())
    else:
        p = os.path.join(RIDES, name_of(level, bike) + '.input')
    return p if os.path.exists(p) else None


def run_game(game, level, bike, extra, seconds=TRIAL_SECONDS):
    """Runs the headless game on a fresh data folder; returns the parsed "playtest:" line."""
    tmp = tempfile.mkdtemp(prefix='playtest.')
    try:
        cmd = [game, '--headless', '--scene', level, '--bike', bike, '--seconds', '%g' % seconds,
               '--data-dir', tmp] + extra
        r = subprocess.run(cmd, capture_output=True, text=True)
        if r.returncode != 0:
            raise GameError('the game failed (%d): %s\n%s' % (r.returncode, ' '.join(cmd), r.stderr[-1500:]))
        for line in r.stdout.splitlines():
            if line.startswith('playtest: '):
                return json.loads(line[len('playtest: '):])
        raise GameError('no "playtest:" line from: %s' % ' '.join(cmd))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def trial(game, level, bike, plan, seed, sigma):
    """One trial of a plan file: seed of its timing errors, sigma in ms."""
    return run_game(game, level, bike, ['--plan', plan, '--plan-seed', str(seed), '--plan-sigma', '%g' % sigma])
