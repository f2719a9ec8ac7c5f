#!/bin/sh
# Replays the recorded TraxLevel-1 ride headless and prints how many times faster than real time it ran.
# Usage: bench/ride_replay.sh BUILD_DIR
set -e
build=${1:-build/release}
root=$(dirname "$0")/..
rec="$root/tests/scenarios/traxlevel1_ride.rec"
start=$(date +%s.%N)
taskset -c 0 "$build/stuntbike" --headless --scene TraxLevel-1 --input "$rec" --until scene:LevelComplete \
  --dump /tmp/ride_replay_dump.json 2>/dev/null
end=$(date +%s.%N)
game=$(python3 -c "import json;print(json.load(open('/tmp/ride_replay_dump.json'))['time'])")
python3 -c "g=$game;w=$end-$start;print('ride replay: %.2f s game in %.3f s wall = %.0fx real time' % (g, w, g/w))"
