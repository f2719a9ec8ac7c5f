#!/usr/bin/env bash
# Peak resident memory, side by side at 1280 x 720 under Xvfb (Mesa's software
# renderer): our recorded TraxLevel-1 ride and X-Moto's credits replay (from its own
# --unpack of the package's xmoto.bin), each with --benchmark, alternating run by
# run; and the floor, the "BenchFloor" scene (a camera and nothing else). Each
# figure is the program's own peak (GNU time's %M), not the X server's. Prints the
# medians and our ride over X-Moto's. Not part of CI.
#
# Usage: bench/memory.sh [--runs N] [BUILD_DIR]   (defaults: 3 runs, build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=3 build="$root/build/release"
while (($#)); do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) build="$1"; shift ;;
  esac
done
game="$build/stuntbike"
[[ -x "$game" ]] || { echo "memory: $game not found; build first (./test or ./play)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "memory: needs xvfb-run: apt-get install xvfb xauth" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "memory: needs GNU time: apt-get install time" >&2; exit 1; }
xmoto=/usr/games/xmoto xmbin=/usr/share/games/xmoto/xmoto.bin
have_xmoto=1
[[ -x "$xmoto" && -f "$xmbin" ]] || { have_xmoto=0; echo "memory: X-Moto is not installed (sudo apt-get install xmoto); measuring only ours"; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export SDL_AUDIODRIVER=dummy
screen="-screen 0 1280x720x24"
if ((have_xmoto)); then
  mkdir -p "$scratch/xmhome" "$scratch/xmdata"
  HOME="$scratch/xmhome" "$xmoto" --unpack "$xmbin" "$scratch/xmdata" no_list >/dev/null 2>&1 || true
  [[ -f "$scratch/xmdata/credits.rpl" ]] || { echo "memory: X-Moto's --unpack wrote no credits.rpl" >&2; exit 1; }
  echo "memory: X-Moto's first start in a fresh HOME (not counted)" >&2
  HOME="$scratch/xmhome" xvfb-run -a -s "$screen" "$xmoto" --nowww --nosound -win -res 1280x720 --timedemo \
    --benchmark "$scratch/xmdata/credits.rpl" >/dev/null 2>&1 || true
fi

peak() {  # COMMAND... : prints the command's peak resident memory in MB, or "-"
  rm -f "$scratch/rss"
  xvfb-run -a -s "$screen" /usr/bin/time -o "$scratch/rss" -f %M "$@" >/dev/null 2>&1 || true
  if [[ -s "$scratch/rss" ]]; then awk '{printf "%.1f", $1 / 1024}' "$scratch/rss"; else echo "-"; fi
}
median() { tr ' ' '\n' | grep -v '^-*$' | sort -g | awk '{a[NR]=$1} END {if (NR) print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2); else print "-"}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f", a / b}'; }

x=() o=() f=()
for ((i = 1; i <= runs; ++i)); do
  if ((have_xmoto)); then
    x+=("$(HOME="$scratch/xmhome" peak "$xmoto" --nowww --nosound -win -res 1280x720 --timedemo --benchmark \
      "$scratch/xmdata/credits.rpl")")
  fi
  o+=("$(peak "$game" --scene TraxLevel-1 --input "$root/tests/scenarios/traxlevel1_ride.rec" \
    --until scene:LevelComplete --seconds 40 --benchmark --data-dir "$(mktemp -d "$scratch/data.XXXX")")")
  f+=("$(peak "$game" --scene BenchFloor --seconds 2 --benchmark --data-dir "$(mktemp -d "$scratch/data.XXXX")")")
  echo "  run $i (MB): ${x:+X-Moto ${x[-1]}, }ours ${o[-1]}, floor ${f[-1]}" >&2
done
om=$(median <<<"${o[*]}") fm=$(median <<<"${f[*]}")
echo "peak resident memory, median of $runs (MB):"
if ((have_xmoto)); then
  xm=$(median <<<"${x[*]}")
  printf '  %-24s %7s   (%s)\n' "X-Moto credits replay" "$xm" "${x[*]}"
fi
printf '  %-24s %7s   (%s)\n' "our TraxLevel-1 ride" "$om" "${o[*]}" "floor (BenchFloor)" "$fm" "${f[*]}"
if ((have_xmoto)); then echo "  ours / X-Moto: $(ratio "$om" "$xm") x"; fi
