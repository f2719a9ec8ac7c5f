#!/usr/bin/env bash
# The recorded TraxLevel-1 ride with --benchmark drawn by a reference build and by this one at the same
# time, each on two cores of its own (taskset, LP_NUM_THREADS=2) under its own Xvfb at 1280 x 720, the
# two swapping cores every round. Run together, both meet the same load from the rest of a shared
# machine, which alternating runs do not; swapping cancels a difference between the cores. Prints each
# round and the median of this build's frame rate over the reference's. Each build reads the assets of
# the checkout it was configured from (its CMakeCache.txt), so a change to the levels' data is measured
# with its own build: make the reference with `git worktree add` and build it there. Not part of CI.
#
# Usage: bench/frame_pair.sh REFERENCE_BUILD_DIR [--rounds N] [--cores A,B C,D] [--ref-assets DIR]
#        [BUILD_DIR]   (defaults: 4 rounds, cores 0,1 and 2,3, build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rounds=4 first=0,1 second=2,3 build="$root/build/release" ref="" ref_assets=""
while (($#)); do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --cores) first="$2" second="$3"; shift 3 ;;
    --ref-assets) ref_assets="$2"; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) if [[ -z "$ref" ]]; then ref="$1"; else build="$1"; fi; shift ;;
  esac
done
[[ -n "$ref" ]] || { echo "frame_pair: give the reference build dir" >&2; exit 2; }
old="$ref/stuntbike" new="$build/stuntbike"
for b in "$old" "$new"; do [[ -x "$b" ]] || { echo "frame_pair: $b not found; build it first" >&2; exit 1; }; done
# assets_of BUILD_DIR: the assets folder of the checkout the build was configured from.
assets_of() { sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$1/CMakeCache.txt" 2>/dev/null | sed 's|$|/assets|'; }
ref_assets=${ref_assets:-$(assets_of "$ref")} new_assets=$(assets_of "$build")
new_assets=${new_assets:-$root/assets}
[[ -f "$ref_assets/scenes/index.json" ]] ||
  { echo "frame_pair: no assets for the reference (no CMakeCache.txt in $ref); give --ref-assets DIR" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "frame_pair: needs xvfb-run (apt-get install xvfb)" >&2; exit 1; }
ride="$root/tests/scenarios/traxlevel1_ride.rec"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
server=$((700 + RANDOM % 200))

# ride BINARY ASSETS CORES SERVER OUT: "fps cpu_ms_per_frame" into OUT (CPU: user + system of the run,
# the X server's included), "0 0" and the log's end when the ride did not finish.
ride() {
  local data="$scratch/data.$4" log="$scratch/log.$4"
  mkdir -p "$data"
  local t
  t=$( { TIMEFORMAT='%U %S'; time STUNTBIKE_ASSETS="$2" SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 taskset -c "$3" \
         timeout 300 xvfb-run -n "$4" -s "-screen 0 1280x720x24" "$1" --scene TraxLevel-1 --input "$ride" \
         --until scene:LevelComplete --seconds 40 --benchmark --data-dir "$data" \
         --setting ads.enabled=false >"$log" 2>&1 || true; } 2>&1 )
  awk -v t="$t" '/^frames /{n=$2; f=$NF} END {split(t, a, " "); sub(",", "", n);
       if (n > 0) printf "%s %.2f\n", f, (a[1] + a[2]) * 1000 / n; else print "0 0"}' "$log" >"$5"
  grep -q '^frames ' "$log" || tail -3 "$log" >&2
}

ratios=()
for ((r = 1; r <= rounds; ++r)); do
  if ((r % 2)); then a=$first b=$second; else a=$second b=$first; fi
  server=$((server + 2))
  ride "$old" "$ref_assets" "$a" "$server" "$scratch/old" &
  ride "$new" "$new_assets" "$b" "$((server + 1))" "$scratch/new" &
  wait
  read -r of oc <"$scratch/old"
  read -r nf nc <"$scratch/new"
  [[ "$of" != 0 && "$nf" != 0 ]] || { echo "frame_pair: a ride did not finish (round $r)" >&2; exit 1; }
  ratio=$(awk -v n="$nf" -v o="$of" 'BEGIN {printf "%.3f", n / o}')
  ratios+=("$ratio")
  echo "round $r: reference $of fps ($oc CPU ms/frame, cores $a), this build $nf fps ($nc, cores $b): $ratio x"
done
printf '%s\n' "${ratios[@]}" | sort -g |
  awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
       printf "this build / reference, median of %d rounds: %.3f x\n", NR, m}'
