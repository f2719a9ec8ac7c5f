#!/usr/bin/env bash
# clang-tidy (the checks in .clang-tidy) on the sources of engine/, game/ and app/; exit 1 on a finding.
#   tools/tidy.sh [BUILD_DIR]     default build/release (it needs that build's compile_commands.json)
# Runs one clang-tidy a file, STUNTBIKE_JOBS at a time (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
CLANG_TIDY=${CLANG_TIDY:-clang-tidy-14}
command -v "$CLANG_TIDY" >/dev/null || { echo "tidy: $CLANG_TIDY not found (tools/packages.txt)" >&2; exit 2; }
[[ -f "$build/compile_commands.json" ]] ||
  { echo "tidy: $build/compile_commands.json missing: build first (./test)" >&2; exit 2; }

root=$(pwd)
mapfile -t files < <(python3 - "$build/compile_commands.json" "$root" <<'PY'
import json, os, sys
root = sys.argv[2]
for entry in json.load(open(sys.argv[1])):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    rel = os.path.relpath(path, root)
    if rel.split(os.sep)[0] in ("engine", "game", "app") and rel.endswith(".cpp"):
        print(rel)
PY
)
((${#files[@]})) || { echo "tidy: no engine/game/app sources in $build/compile_commands.json" >&2; exit 2; }

log=$(mktemp); trap 'rm -f "$log"' EXIT
# --quiet keeps the "N warnings generated" chatter out; findings are errors (WarningsAsErrors).
# The build's GCC-only flags (-Wno-error=restrict) mean nothing to clang: not a finding.
if printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P "${STUNTBIKE_JOBS:-$(nproc)}" "$CLANG_TIDY" --quiet -p "$build" --extra-arg=-Wno-unknown-warning-option >"$log" 2>&1; then
  echo "tidy: ${#files[@]} files clean"
else
  grep -E '(^|: )(error|warning): ' "$log" | sort -u || cat "$log"
  echo "tidy: findings above (checks in .clang-tidy)" >&2
  exit 1
fi
