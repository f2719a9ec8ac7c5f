#!/usr/bin/env bash
# Prints the presentation figures of a level-sized scene at 1280 x 720 under
# Xvfb with Mesa's software renderer: fps, main-thread CPU per frame, CPU per
# frame outside the renderer, launch to first frame, peak resident memory.
# Usage: bench/present_figures.sh [BUILD_DIR]   (default: build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
bin="$build/bench/present_level_frame"
[[ -x "$bin" ]] || { echo "present_figures: $bin not found; build first" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --benchmark_format=console 2>/dev/null |
  grep -E "BM_LevelFrame" | tr -s ' ' '\n' | grep -E "=" |
  sed -e 's/^/  /'
