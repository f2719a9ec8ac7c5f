#!/usr/bin/env bash
# Launch to first frame, side by side at 1280 x 720 under one Xvfb server (Mesa's
# software renderer): the game, a minimal SDL + GL program that opens a window and
# swaps one frame (bench/first_frame/min_window.c), and X-Moto when it is installed,
# alternating run by run. Each is timed from just before exec to its first swapped
# frame (bench/first_frame/: a launcher stamps the clock, a preloaded library reads
# it at the first swap and ends the process). Prints the medians and the game's
# time over each of the others. Not part of CI.
#
# Usage: bench/startup.sh [--runs N] [--cores LIST] [BUILD_DIR] [-- GAME ARGS]
#   (defaults: 7 runs, every core, build/release; game args: its first scene)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=7 cores="" build="$root/build/release" game_args=()
while (($#)); do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --cores) cores="$2"; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    --) shift; game_args=("$@"); break ;;
    *) build="$1"; shift ;;
  esac
done
game="$build/stuntbike" launch="$build/bench/first_frame_launch" shim="$build/bench/first_swap.so"
minimal="$build/bench/min_window"
for f in "$game" "$launch" "$shim" "$minimal"; do
  [[ -e "$f" ]] || { echo "startup: $f not found; build first (./test)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "startup: needs Xvfb: apt-get install xvfb" >&2; exit 1; }
xmoto=/usr/games/xmoto
have_xmoto=1
[[ -x "$xmoto" ]] || { have_xmoto=0; echo "startup: X-Moto is not installed (sudo apt-get install xmoto); timing only ours and the minimal program"; }

scratch="$(mktemp -d)"
display=$((300 + $$ % 500))
Xvfb ":$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT
for _ in $(seq 50); do [[ -e "/tmp/.X11-unix/X$display" ]] && break; sleep 0.1; done
export DISPLAY=":$display" SDL_AUDIODRIVER=dummy
pin=()
[[ -n "$cores" ]] && pin=(taskset -c "$cores")

timed() {  # COMMAND... : prints the ms from exec to its first swapped frame, or "-"
  rm -f "$scratch/ms"
  FIRST_SWAP_OUT="$scratch/ms" LD_PRELOAD="$shim" timeout 30 "${pin[@]}" "$launch" "$@" >"$scratch/log" 2>&1 || true
  if [[ -s "$scratch/ms" ]]; then
    cat "$scratch/ms"
  else
    echo "-"
    echo "startup: no frame from $1: $(tail -1 "$scratch/log")" >&2
  fi
}

if ((have_xmoto)); then
  # A fresh HOME's first start indexes every level into its database, which a run ended at its first
  # swap would leave half written: a warm-up gets well past the menu's first frames, and every timed
  # run starts from a copy of the HOME it left.
  mkdir -p "$scratch/xmwarm"
  HOME="$scratch/xmwarm" FIRST_SWAP_AT=300 timed "$xmoto" --nowww --nosound -win -res 1280x720 >/dev/null
fi
xmoto_run() {
  rm -rf "$scratch/xmhome" && cp -a "$scratch/xmwarm" "$scratch/xmhome"
  HOME="$scratch/xmhome" timed "$xmoto" --nowww --nosound -win -res 1280x720
}
# A first run fills the page cache and the saved-data folder, as a player's earlier launch would.
timed "$game" "${game_args[@]}" --width 1280 --height 720 --data-dir "$scratch/warm" >/dev/null

median() { tr ' ' '\n' | grep -v '^-*$' | sort -g | awk '{a[NR]=$1} END {if (NR) print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2); else print "-"}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f", a / b}'; }

m=() o=() x=()
for ((i = 1; i <= runs; ++i)); do
  m+=("$(timed "$minimal")")
  o+=("$(timed "$game" "${game_args[@]}" --width 1280 --height 720 --data-dir "$scratch/warm")")
  if ((have_xmoto)); then x+=("$(xmoto_run)"); fi
  echo "  run $i (ms): minimal ${m[-1]}, ours ${o[-1]}${x:+, X-Moto ${x[-1]}}" >&2
done
mm=$(median <<<"${m[*]}") om=$(median <<<"${o[*]}")
echo "launch to first frame, median of $runs (ms)${cores:+, cores $cores}:"
printf '  %-22s %7s   (%s)\n' "minimal SDL + GL" "$mm" "${m[*]}" "ours" "$om" "${o[*]}"
if ((have_xmoto)); then
  xm=$(median <<<"${x[*]}")
  printf '  %-22s %7s   (%s)\n' "X-Moto" "$xm" "${x[*]}"
  echo "  ours / X-Moto: $(ratio "$om" "$xm") x"
fi
echo "  ours / minimal: $(ratio "$om" "$mm") x"
