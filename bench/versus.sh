#!/usr/bin/env bash
# Side by side at 1280 x 720 under Xvfb (Mesa's software renderer): X-Moto's own
# replay benchmark against our recorded TraxLevel-1 ride with --benchmark, and the
# floor — the "BenchFloor" scene, a camera and nothing else — alternating run by
# run, on all cores and on two. Prints the medians, our ride over X-Moto's, and the
# level frame's cost as a multiple of the floor's. Not part of CI.
#
# Usage: bench/versus.sh [--runs N] [--only all|two] [BUILD_DIR]   (defaults: 3 runs, both, build/release)
#
# X-Moto replays the credits replay that its --unpack of the package's xmoto.bin
# writes, with a scratch HOME made for this run (its first start, which indexes the
# levels, is not timed). Without xmoto installed only our figures are measured.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=3 only="" build="$root/build/release"
while (($#)); do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) build="$1"; shift ;;
  esac
done
game="$build/stuntbike"
[[ -x "$game" ]] || { echo "versus: $game not found; build first (./test or ./play)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "versus: needs xvfb-run: apt-get install xvfb xauth" >&2; exit 1; }
xmoto=/usr/games/xmoto xmbin=/usr/share/games/xmoto/xmoto.bin
have_xmoto=1
if [[ ! -x "$xmoto" || ! -f "$xmbin" ]]; then
  have_xmoto=0
  echo "versus: X-Moto is not installed (sudo apt-get install xmoto); measuring only our own figures"
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export SDL_AUDIODRIVER=dummy
screen="-screen 0 1280x720x24"
# Each X server gets a number of its own (xvfb-run -a races when runs start together elsewhere); the
# runs are called in $(...), so the number moves on before each call, where the change is kept: moved on
# inside one, every run used the same number and one could start before the last server let it go.
server=$((200 + $$ % 500))
next_server() { server=$((server + 1)); }

if ((have_xmoto)); then
  mkdir -p "$scratch/xmhome" "$scratch/xmdata"
  HOME="$scratch/xmhome" "$xmoto" --unpack "$xmbin" "$scratch/xmdata" no_list >/dev/null 2>&1 || true
  [[ -f "$scratch/xmdata/credits.rpl" ]] || { echo "versus: X-Moto's --unpack wrote no credits.rpl" >&2; exit 1; }
  # The first start in a fresh HOME indexes every level and fills caches: one whole replay, untimed.
  next_server
  echo "versus: X-Moto's first start in a fresh HOME (untimed)" >&2
  HOME="$scratch/xmhome" xvfb-run -n "$server" -s "$screen" "$xmoto" --nowww --nosound -win -res 1280x720 \
    --timedemo --benchmark "$scratch/xmdata/credits.rpl" >/dev/null 2>&1 || true
fi

# Each run prints "FPS CPU": its frame rate and the CPU it took per frame (ms, user + system of
# every process of the run, the X server included) — the second stays near its value when other
# work loads the machine, the first does not. "- -" when the run printed no frame rate.
timed() {  # OUTFILE COMMAND... : runs it, its output to OUTFILE, prints the CPU seconds it took
  local TIMEFORMAT='%U %S' t
  t=$( { time "${@:2}" >"$1" 2>&1; } 2>&1 ) || true
  awk '{print $1 + $2}' <<<"$t"
}
figures() {  # OUTFILE CPU FRAMES-SED FPS-SED
  local frames fps
  frames=$(sed -n "$3" "$1" | tail -1)
  fps=$(sed -n "$4" "$1" | tail -1)
  if [[ -z "$fps" || -z "$frames" ]]; then echo "- -"; return; fi
  awk -v f="$fps" -v c="$2" -v n="$frames" 'BEGIN {printf "%s %.2f\n", f, c * 1000 / n}'
}
run_xmoto() {  # PREFIX...
  local cpu
  cpu=$(HOME="$scratch/xmhome" timed "$scratch/out" "$@" xvfb-run -n "$server" -s "$screen" "$xmoto" --nowww \
    --nosound -win -res 1280x720 --timedemo --benchmark "$scratch/xmdata/credits.rpl")
  figures "$scratch/out" "$cpu" 's/.* \([0-9]*\) frames rendered.*/\1/p' 's/.*Average framerate: *\([0-9.]*\) fps.*/\1/p'
}
run_game() {  # ARGS -- PREFIX...
  local args=() data cpu
  while [[ "$1" != -- ]]; do args+=("$1"); shift; done
  shift
  data="$(mktemp -d "$scratch/data.XXXX")"
  cpu=$(timed "$scratch/out" "$@" xvfb-run -n "$server" -s "$screen" "$game" "${args[@]}" --benchmark --data-dir "$data")
  figures "$scratch/out" "$cpu" 's/^frames \([0-9]*\),.*/\1/p' 's/^frames .* fps \([0-9.]*\).*/\1/p'
}
run_ours() {
  run_game --scene TraxLevel-1 --input "$root/tests/scenarios/traxlevel1_ride.rec" --until scene:LevelComplete \
    --seconds 40 -- "$@"
}
run_floor() { run_game --scene BenchFloor --seconds 5 -- "$@"; }

median() { tr ' ' '\n' | grep -v '^-*$' | sort -g | awk '{a[NR]=$1} END {if (NR) print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2); else print "-"}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f", a / b}'; }

measure() {  # LABEL PREFIX...
  local label="$1"; shift
  local xf=() xc=() of=() oc=() ff=() fc=() x="n/a n/a" o f
  for ((i = 1; i <= runs; ++i)); do
    if ((have_xmoto)); then
      next_server; x=$(run_xmoto "$@"); xf+=("${x% *}"); xc+=("${x#* }")
    fi
    next_server; o=$(run_ours "$@"); of+=("${o% *}"); oc+=("${o#* }")
    next_server; f=$(run_floor "$@"); ff+=("${f% *}"); fc+=("${f#* }")
    echo "  $label, run $i (fps, CPU ms/frame): X-Moto $x, ours $o, floor $f" >&2
  done
  local xm="-" xcm="-" om ocm fm fcm
  om=$(median <<<"${of[*]}"); ocm=$(median <<<"${oc[*]}")
  fm=$(median <<<"${ff[*]}"); fcm=$(median <<<"${fc[*]}")
  echo "$label:"
  if ((have_xmoto)); then
    xm=$(median <<<"${xf[*]}"); xcm=$(median <<<"${xc[*]}")
    printf '  %-24s median %8s fps  %7s CPU ms/frame   (fps: %s)\n' "X-Moto credits replay" "$xm" "$xcm" "${xf[*]}"
  fi
  printf '  %-24s median %8s fps  %7s CPU ms/frame   (fps: %s)\n' "our TraxLevel-1 ride" "$om" "$ocm" "${of[*]}"
  printf '  %-24s median %8s fps  %7s CPU ms/frame   (fps: %s)\n' "floor (BenchFloor)" "$fm" "$fcm" "${ff[*]}"
  if ((have_xmoto)); then
    echo "  ours / X-Moto: $(ratio "$om" "$xm") x the frame rate, $(ratio "$xcm" "$ocm") x less CPU per frame"
  fi
  echo "  level frame / floor: $(ratio "$fm" "$om") x the floor's frame time, $(ratio "$ocm" "$fcm") x its CPU per frame"
}

echo "versus: $runs runs each, alternating, 1280x720 under Xvfb, $(nproc) cores here"
[[ "$only" == two ]] || measure "all cores"
[[ "$only" == all ]] || measure "two cores (taskset -c 0,1, LP_NUM_THREADS=2)" taskset -c 0,1 env LP_NUM_THREADS=2
