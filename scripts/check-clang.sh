#!/usr/bin/env bash
# Parses the program's and the fuzz targets' sources with clang (-fsyntax-only), with the flags a
# configured build tree gives them in its compile_commands.json. The fuzz tree is built with clang,
# the others with GCC, and the two accept different C++: this finds what only GCC accepts without
# a second build. Prints clang's errors and fails when there are any.
#   scripts/check-clang.sh <build dir> [jobs]
set -euo pipefail
build=$(cd "$1" && pwd)
jobs=${2:-$(nproc)}
source_dir=$(sed -n 's/^Parleyminder_SOURCE_DIR:STATIC=//p' "$build/CMakeCache.txt")

# Rewrites one compile command for clang: no object, no sanitizers, GCC's own flags left out,
# the precompiled header's text included instead of the precompiled file (either compiler's).
parse() {
  local args=() flags=() i
  eval "args=($1)"
  for ((i = 1; i < ${#args[@]}; i++)); do
    case ${args[i]} in
      -o) i=$((i + 1)) ;;
      -c | -fsanitize=* | -fno-sanitize-recover=* | -Wno-subobject-linkage | -Wno-maybe-uninitialized | \
        -Winvalid-pch | -Werror=invalid-pch) ;;
      -include) i=$((i + 1)) && flags+=(-include "${args[i]}") ;;
      -Xclang)
        case ${args[i + 1]} in
          -include-pch) i=$((i + 3)) ;;
          -include) flags+=(-include "${args[i + 3]}") && i=$((i + 3)) ;;
          *) flags+=("${args[i]}") ;;
        esac ;;
      *) flags+=("${args[i]}") ;;
    esac
  done
  # GCC's precompiled header beside the included one would be read by clang: copy the text.
  for ((i = 0; i < ${#flags[@]}; i++)); do
    if [[ ${flags[i]} == -include ]]; then
      local text
      text=$(mktemp --suffix=.h)
      cp "${flags[i + 1]}" "$text"
      flags[i + 1]=$text
    fi
  done
  local status=0
  clang++ "${flags[@]}" -w -fsyntax-only || status=$?
  [[ -z ${text:-} ]] || rm -f "$text"
  return "$status"
}
export -f parse

# The program's and the fuzz targets' units (batches included); the tests and generated code are GCC's alone.
jq -r --arg build "$build/" --arg source "$source_dir/" '.[]
  | select((.file | startswith($build + "src/") or startswith($build + "fuzz/") or startswith($source + "src/")
            or startswith($source + "fuzz/")) and (.file | test("_autogen/|/[.]rcc/") | not))
  | .command' "$build/compile_commands.json" |
  xargs -d '\n' -n 1 -P "$jobs" bash -c 'parse "$1"' parse
