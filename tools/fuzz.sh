#!/usr/bin/env bash
# Builds and runs one libFuzzer target of fuzz/ (see fuzz/CMakeLists.txt).
#   tools/fuzz.sh --list                       the target names, one a line
#   tools/fuzz.sh TARGET SECONDS [FLAGS…]      build fuzz_TARGET in build/fuzz (clang, ASan, UBSan),
#                                              seed its corpus from the real assets, run it SECONDS
#                                              (extra FLAGS go to libFuzzer, e.g. -runs=1000000)
# Exits non-zero when the target crashes, leaks, hangs or trips a sanitizer; the input that did it is
# left in build/fuzz/ as crash-*, leak-* or timeout-*.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

targets() { sed -n 's/^stuntbike_fuzz_target(\([a-z_0-9]*\)).*/\1/p' fuzz/CMakeLists.txt; }

# Seed corpora from the real data, one function per target: seeds_TARGET DIR.
seeds_scene_loader() {  # first byte 's' for a scene file, 'p' for a prefab file
  local f
  for f in assets/scenes/*.json; do
    [[ $(basename "$f") == index.json ]] && continue
    { printf 's'; cat "$f"; } >"$1/scene-$(basename "$f")"
  done
  for f in assets/prefabs/*.json; do { printf 'p'; cat "$f"; } >"$1/prefab-$(basename "$f")"; done
}
seeds_input_script() {
  local f
  for f in tests/scenarios/*.input tests/scenarios/*.rec; do cp "$f" "$1/"; done
}
seeds_settings() {  # the file, then optionally a NUL byte and --setting KEY=VALUE lines
  cp assets/settings.json "$1/settings.json"
  { cat assets/settings.json; printf '\0screen.width=800\nphysics.solverIterations=3\nads.enabled=false\n'; } \
    >"$1/settings-overrides"
}
seeds_picture() {  # the shipped pictures small enough to mutate quickly (hand-made JPEGs come from fuzz/seeds)
  find assets/textures -type f \( -name '*.png' -o -name '*.jpg' \) -size -24k -exec cp {} "$1/" \;
}
seeds_feed_xml() {  # the game's XML text resource (hand-made feed documents come from fuzz/seeds)
  cp assets/text/myxml.xml "$1/"
}
seeds_replay_file() {  # a recorded ride (fuzz/seeds) and the scenario scripts, which are replay bodies
  local f
  for f in tests/scenarios/*.input; do cp "$f" "$1/"; done
}
seeds_ghost_track() {  # a recorded ride's ghost comes from fuzz/seeds; a ghost of one part, one sample
  { printf 'SBGH\x01\x05\x01\x00\x04body\x01\x00\x00\x00'; head -c 20 /dev/zero; } >"$1/one.ghost"
}
seeds_stored_options() {  # lines of: key number byte, kind (i: int), value
  printf '\x00i35\n\x02snever\n\x04s1024x768\n\x07sK,,GamepadX\n' >"$1/stored"
  printf '\x04s4294968576x4294967312\n\x0fsUp,W,\n\x00i250\n' >"$1/hostile"
}
seeds_server_api() {  # requests of the rankings API (an upload, 'U' then a replay's text, comes from fuzz/seeds)
  printf 'GET /v1/levels/TraxLevel-2/board?bike=Playerbike1&player=1&limit=10\n\n' >"$1/board"
  printf 'POST /v1/players\ncontent-type: application/json\n\n{"name": "Ann"}' >"$1/player"
  printf 'PUT /v1/players/1/name\nauthorization: Bearer 1:00\n\n{"name": "Bob"}' >"$1/rename"
  printf 'GET /v1/rides/1/replay\n\n' >"$1/download"
}

if [[ "${1:-}" == --list ]]; then
  targets
  exit 0
fi
if [[ $# -lt 2 ]] || ! targets | grep -qx "$1" || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: tools/fuzz.sh --list | TARGET SECONDS [libFuzzer flags]   (targets: $(targets | tr '\n' ' '))" >&2
  exit 2
fi
target="$1" seconds="$2"
shift 2

source tools/setup.sh
install_missing_packages
dir=build/fuzz
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DSTUNTBIKE_FUZZ=ON -DSTUNTBIKE_BENCH=OFF >/dev/null
cmake --build "$dir" --target "fuzz_$target" --parallel "$(nproc)"

seeds="$dir/seeds/$target" corpus="$dir/corpus/$target"
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus"
"seeds_$target" "$seeds"
if [[ -d "fuzz/seeds/$target" ]]; then cp -r "fuzz/seeds/$target/." "$seeds/"; fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
cd "$dir"
# New inputs go to the corpus folder (kept between runs); the seeds are read only.
exec "./fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 "$@" \
  "corpus/$target" "seeds/$target"
