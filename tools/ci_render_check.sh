#!/usr/bin/env bash
# Renders a small scene offscreen (SDL's offscreen driver on EGL with Mesa's
# software renderer) and checks its pixels, so a broken renderer fails CI; the
# screenshot tests (F12 and --screenshot) run here too, where no GL is a failure.
# Usage: tools/ci_render_check.sh [BUILD_DIR]   (default: build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
tests="$build/tests/stuntbike_tests"
if [[ ! -x "$tests" ]]; then
  echo "ci_render_check: $tests not found; build first" >&2
  exit 1
fi
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1
export STUNTBIKE_REQUIRE_GL=1  # no GL context is a failure here, not a skip
exec "$tests" --gtest_filter='OffscreenRender*:CullingRender*:F12Screenshot*:ScreenshotOption*' --gtest_brief=1
