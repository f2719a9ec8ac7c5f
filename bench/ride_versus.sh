#!/usr/bin/env bash
# The recorded TraxLevel-1 ride replayed headless in-process (bench_ride) by a reference build and by
# this one, alternating run by run on one core, and this build's speed over the reference's. Both read
# this checkout's assets, so the two replay the same ride. Not part of CI.
#
# Usage: bench/ride_versus.sh REFERENCE_BUILD_DIR_OR_BENCH_RIDE [--runs N] [--core C] [BUILD_DIR]
#        (defaults: 5 runs, core 0, build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=5 core=0 build="$root/build/release" ref=""
while (($#)); do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --core) core="$2"; shift 2 ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) if [[ -z "$ref" ]]; then ref="$1"; else build="$1"; fi; shift ;;
  esac
done
[[ -n "$ref" ]] || { echo "ride_versus: give the reference build (a build dir or its bench_ride)" >&2; exit 2; }
exe() { if [[ -d "$1" ]]; then echo "$1/bench/bench_ride"; else echo "$1"; fi; }
old=$(exe "$ref") new=$(exe "$build")
for b in "$old" "$new"; do [[ -x "$b" ]] || { echo "ride_versus: $b not found; build it first" >&2; exit 1; }; done
export STUNTBIKE_ASSETS="$root/assets"
speed() { taskset -c "$core" "$1" --benchmark_min_time=1 2>/dev/null | sed -n 's/.*x_real_time=\([0-9.]*\).*/\1/p'; }
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
o=() n=()
for ((i = 1; i <= runs; ++i)); do
  o+=("$(speed "$old")"); n+=("$(speed "$new")")
  echo "  run $i (x real time): reference ${o[-1]}, this build ${n[-1]}" >&2
done
om=$(printf '%s\n' "${o[@]}" | median) nm=$(printf '%s\n' "${n[@]}" | median)
echo "headless ride on core $core, median of $runs: reference $om x real time, this build $nm x real time"
awk -v a="$nm" -v b="$om" 'BEGIN {printf "this build / reference: %.2f x\n", a / b}'
