#!/usr/bin/env bash
# Configures and builds with Ninja and ccache: the plain optimized tree in ./build, or the tree
# PM_BUILD_DIR names with the extra CMake arguments in PM_CMAKE_ARGS.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PM_BUILD_DIR:-$root/build}

# Clones in other folders still hit the same cache.
export CCACHE_BASEDIR=$root
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}

read -r -a extra <<<"${PM_CMAKE_ARGS:-}"
# Configured again only when the arguments change: Ninja itself re-runs CMake when a CMakeLists
# changes, and a configure that changes nothing still costs seconds.
arguments="-DCMAKE_BUILD_TYPE=${PM_BUILD_TYPE:-RelWithDebInfo} ${PM_CMAKE_ARGS:-} CC=${CC:-} CXX=${CXX:-}"
stamp=$build/.configured-with
if [[ ! -f $build/build.ninja || ! -f $stamp || $(<"$stamp") != "$arguments" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${PM_BUILD_TYPE:-RelWithDebInfo} "${extra[@]}" >/dev/null
  printf '%s' "$arguments" >"$stamp"
fi
cmake --build "$build" "$@"
