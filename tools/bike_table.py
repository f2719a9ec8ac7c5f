#!/usr/bin/env python3
"""Writes docs/bikes.md, the eight bikes' handling table, from the figures the tests measure.

    python3 tools/bike_table.py [--build build/release]

It runs the handling test (HandlingFigures.RiseWithTheUnlockOrder, flat ground) and the
recorded rides (TraxLevel1/BikeRide.*) from the build's test binary, reads their
"figure: | ..." lines, and takes each bike's name, style and tuning from
tools/levelgen/bikes.py. Run it after a change to a bike, then regenerate the bike cards
(assetgen reads the table for their bars).
"""
import argparse
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(HERE, 'levelgen'))
from bikes import BIKES  # noqa: E402


def figures(binary):
    run = subprocess.run([binary, '--gtest_filter=HandlingFigures.RiseWithTheUnlockOrder:TraxLevel1/BikeRide.*'],
                         capture_output=True, text=True, cwd=REPO)
    if run.returncode != 0:
        sys.exit('bike_table: the handling tests failed:\n' + run.stdout[-3000:])
    flat, ride = {}, {}
    for line in run.stdout.splitlines():
        m = re.match(r'figure: \| (Playerbike\d) \| ride \| ([\d.]+) \|', line)
        if m:
            ride[m.group(1)] = m.group(2)
            continue
        m = re.match(r'figure: \| (Playerbike\d) \| ([\d.]+) \| ([\d.]+) \| ([\d.]+) \| ([\d.]+) \| ([\d.]+) \|', line)
        if m:
            flat[m.group(1)] = m.groups()[1:]
    return flat, ride


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--build', default=os.path.join(REPO, 'build', 'release'))
    ap.add_argument('--out', default=os.path.join(REPO, 'docs', 'bikes.md'))
    a = ap.parse_args()
    flat, ride = figures(os.path.join(a.build, 'tests', 'stuntbike_tests'))
    rows = []
    for k, p in enumerate(BIKES, 1):
        n = 'Playerbike%d' % k
        if n not in flat or n not in ride:
            sys.exit('bike_table: no figures for %s' % n)
        s3, top, flip, wheelie, lean = flat[n]
        rows.append('| %s | %s | %s | %s | %s | %s | %s | %s |' % (n, p['name'], s3, top, flip, wheelie, lean, ride[n]))
    tune = ['| %s | %s | %.2f | %.2f | %d | %g | %g | %g | %g | %g |' % (
        'Playerbike%d' % k, p['style'], p['R'], 2 * p['wb'], p['mass'], p['speed'], p['front'], p['air'], p['ground'],
        p['roll']) for k, p in enumerate(BIKES, 1)]
    text = """# The bikes

Eight bikes, "Playerbike1" to "Playerbike8", in the order the levels unlock them. All eight are
one rig built by `bike(k)` in tools/levelgen/bikes.py (frame "body", the two forks, "front
wheel" and "rear wheel", the jointed rider held by four hinges, `BodyTriggerCs`, the dirt);
a bike is its row of parameters there. `stuntbike --bike NAME` starts a ride on one of them.

## Handling

Measured by the tests on flat ground and on TraxLevel-1; regenerate this file with
`python3 tools/bike_table.py` after a build (it runs the tests and reads their figures).

- **after 3 s**: speed after 3 s of throttle from rest (m/s).
- **top speed**: the highest speed in 20 s of throttle (m/s).
- **back flip**: time for a full back flip in the air with lean back held (s).
- **wheelie**: from 5 m/s, throttle and lean back held for T s (T = 0.1 to 1.0 s), then both
  let go: the longest time the front wheel stays up without the frame passing 90° (s), and the
  T that gave it. Released near the balance point, a small difference decides whether the front
  drops after one second or two, so the figure is sensitive to the tuning: the bikes'
  `ongroundRotationSpeed` is set to keep it rising.
- **ride**: run time until "LevelComplete" loads in the bike's recorded TraxLevel-1 ride
  (tests/scenarios; includes the 1 s between the finish line and the results).

| bike | name | after 3 s (m/s) | top speed (m/s) | back flip (s) | wheelie (s) | lean back for (s) | ride (s) |
|---|---|---|---|---|---|---|---|
""" + '\n'.join(rows) + """

Each bike is at most 5 % worse than the one before it off the line, flat out, round a flip and
up on one wheel, and at least 5 % better at top speed, flip time or wheelie (the handling test
checks it).

## Tuning

Wheel radius and wheelbase (m), frame mass (kg), the controller's `speed`, `frontTireSpeed`,
`inAirRotationSpeed` and `ongroundRotationSpeed`, and the tyres' rolling resistance (m).

| bike | style | wheel | wheelbase | frame | speed | frontTireSpeed | inAirRotationSpeed | ongroundRotationSpeed | rolling |
|---|---|---|---|---|---|---|---|---|---|
""" + '\n'.join(tune) + """

Every bike's tyres resist rolling a little: with free-rolling tyres the rider's joints, never
quite at rest, creep a parked bike along the ground by millimetres a second.

The rider is the same on every bike: 17.5 kg, most of it in his limbs (arms 3 kg, legs 3.5 kg, hips
2 kg, torso 2.5 kg), his joints solved with 60 iterations of their own. A heavy torso and hips hung
on light limbs stretched the chain from the pegs to the bar apart under the loop's load or a hard
landing and left him folded back over the seat; now a 2.5 m drop or the loop bends him and his head
is back within 0.1 m of its riding height within a second (tests/game/ride/rider_seat_test.cpp).
The frame's centre of mass sits 3.2 cm back and 9.6 cm above its box's centre, where the old
rider's weight put the bike's, so the rear wheel keeps its grip.

![The eight bikes side by side](bikes.png)

The picture comes from `tools/bike_lineup.sh` (the bikes' visual models in a small scene, drawn
by the game with `--screenshot` under Xvfb).
"""
    with open(a.out, 'w') as f:
        f.write(text)
    print('bike_table: wrote', a.out)


if __name__ == '__main__':
    main()
