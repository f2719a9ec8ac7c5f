#!/usr/bin/env bash
# Builds and runs one libFuzzer target.
#   tools/fuzz.sh TARGET SECONDS [libFuzzer options…]   configures build/fuzz (clang,
#       -fsanitize=fuzzer,address,undefined), builds fuzz_TARGET, prepares its seed corpus
#       from the real assets in build/fuzz/corpus/TARGET and runs it for SECONDS;
#       non-zero exit on a crash (the input is kept in build/fuzz/artifacts/TARGET/).
#   tools/fuzz.sh --list                                 prints the target names.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The targets are the lines of fuzz/CMakeLists.txt that call stuntbike_fuzz_target.
mapfile -t targets < <(sed -n 's/^stuntbike_fuzz_target(\([a-z_0-9]*\)).*/\1/p' "$root/fuzz/CMakeLists.txt")

if [[ "${1:-}" == "--list" ]]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi
if [[ $# -lt 2 || ! "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: tools/fuzz.sh TARGET SECONDS [libFuzzer options…] | tools/fuzz.sh --list" >&2
  exit 2
fi
target="$1" seconds="$2"
shift 2
[[ " ${targets[*]} " == *" $target "* ]] || { echo "fuzz.sh: no target \"$target\" (try --list)" >&2; exit 2; }

# Seed corpora, made afresh from the real data on every run (never committed as copies).
seed_picture() {  # the shipped pictures small enough to mutate quickly, and the hand-made JPEGs
  find "$root/assets/textures" -type f \( -name '*.png' -o -name '*.jpg' \) -size -24k -exec cp {} "$1/" \;
  cp "$root"/fuzz/seeds/picture/* "$1/"
}
seed_feed_xml() {  # the game's XML text resource and hand-made feed documents
  cp "$root/assets/text/myxml.xml" "$1/"
  cp "$root"/fuzz/seeds/feed_xml/* "$1/"
}

source "$root/tools/setup.sh"
install_missing_packages
build="$root/build/fuzz"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DSTUNTBIKE_FUZZ=ON -DSTUNTBIKE_BENCH=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --target "fuzz_$target" --parallel "$(nproc)"

corpus="$build/corpus/$target" artifacts="$build/artifacts/$target/"
rm -rf "$corpus" && mkdir -p "$corpus" "$artifacts"
"seed_$target" "$corpus"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
"$build/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts" "$@" "$corpus"
