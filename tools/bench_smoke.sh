#!/usr/bin/env bash
# Each benchmark of bench/ once, as short as it goes: catches a benchmark that crashes, asserts or no
# longer finds its data. Fails only on such an error — the figures are not looked at (the machines
# are noisy; docs/performance.md says how to measure).
#   tools/bench_smoke.sh [BUILD_DIR]    default build/release (built with STUNTBIKE_BENCH=ON)
# Left out: the side-by-side scripts (startup, memory, versus, frame_pair, ride_versus), which need a
# reference build or another game.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
bench="$build/bench"
[[ -x "$bench/bench_core" ]] || { echo "bench_smoke: no benchmarks in $bench: build first (./test)" >&2; exit 2; }

failed=()
run() {  # NAME COMMAND...: one run, its output kept only when it fails
  local name=$1; shift
  local log; log=$(mktemp)
  local start=$SECONDS
  if "$@" >"$log" 2>&1; then
    echo "bench_smoke: $name ok ($((SECONDS - start)) s)"
  else
    echo "bench_smoke: $name FAILED (exit $?):" >&2
    tail -n 30 "$log" >&2
    failed+=("$name")
  fi
  rm -f "$log"
}

# 1.7's flag takes seconds; each benchmark still runs its set-up and at least one iteration.
for exe in "$bench"/bench_*; do
  [[ -x "$exe" && -f "$exe" ]] || continue
  run "$(basename "$exe")" "$exe" --benchmark_min_time=0.001
done
# The presentation figures draw through a real window.
run present_level_frame xvfb-run -a -s "-screen 0 1280x720x24" "$bench/present_level_frame" --benchmark_min_time=0.001
# A few seconds of the soak: exit 1 (memory not yet level) is a figure, 2 or a signal an error.
soak() { "$bench/soak" --minutes 0.05 --early 0.02 --seed 1; local rc=$?; ((rc == 0 || rc == 1)); }
run soak soak
run ride_replay bench/ride_replay.sh "$build"

if ((${#failed[@]})); then
  echo "bench_smoke: failed: ${failed[*]}" >&2
  exit 1
fi
