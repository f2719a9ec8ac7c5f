#!/usr/bin/env bash
# Formats the project's C++ sources with .clang-format.
#   tools/format.sh               rewrite every source in place
#   tools/format.sh --check       list the sources that differ from the style; exit 1 if any
#   tools/format.sh [--check] FILE...   only those files (other paths and non-C++ files are skipped)
# clang-format is pinned to the version tools/packages.txt installs: another version lays
# some constructs out differently, and the check would flap between machines.
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format-14}
command -v "$CLANG_FORMAT" >/dev/null || { echo "format: $CLANG_FORMAT not found (tools/packages.txt)" >&2; exit 2; }

FOLDERS=(engine game app tests bench fuzz tools/assetgen server)
is_source() {
  case "$1" in *.h | *.hpp | *.cpp | *.cc | *.inl) ;; *) return 1 ;; esac
  local f; for f in "${FOLDERS[@]}"; do [[ "$1" == "$f"/* ]] && return 0; done
  return 1
}

check=0
[[ "${1:-}" == "--check" ]] && { check=1; shift; }
[[ "${1:-}" == -* ]] && { echo "usage: tools/format.sh [--check] [FILE...]" >&2; exit 2; }

files=()
if (($#)); then
  for f in "$@"; do is_source "$f" && [[ -f "$f" ]] && files+=("$f"); done
else
  existing=(); for f in "${FOLDERS[@]}"; do [[ -d "$f" ]] && existing+=("$f"); done
  while IFS= read -r f; do is_source "$f" && files+=("$f"); done < <(git ls-files -- "${existing[@]}")
fi
((${#files[@]})) || exit 0

if ((check == 0)); then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "${STUNTBIKE_JOBS:-$(nproc)}" "$CLANG_FORMAT" -i --style=file
  exit 0
fi
# One clang-format run a file; --dry-run -Werror fails on the first difference without writing.
bad=$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P "${STUNTBIKE_JOBS:-$(nproc)}" sh -c \
    '"$0" --dry-run -Werror --style=file "$1" >/dev/null 2>&1 || echo "$1"' "$CLANG_FORMAT" | sort)
if [[ -n "$bad" ]]; then
  echo "$bad"
  echo "format: $(wc -l <<<"$bad") file(s) differ from .clang-format; run tools/format.sh FILE... to fix" >&2
  exit 1
fi
