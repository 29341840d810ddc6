#!/usr/bin/env bash
# Builds the fuzz tree (./build-fuzz, clang with libFuzzer, ASan and UBSan) and runs one fuzz
# target, or each in turn, for the given number of seconds:
#   scripts/fuzz.sh [-t seconds] [TargetName ...]
# Each run starts from the checked-in corpus (fuzz/corpus/<Name>, "*.hex" decoded) and keeps
# what it finds in build-fuzz/runs/<Name>/: the growing corpus, crash-* files and fuzz-0.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PM_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=600
if [[ ${1:-} == -t ]]; then
  seconds=$2
  shift 2
fi
targets=("$@")
if [[ ${#targets[@]} == 0 ]]; then
  targets=()
  for source in "$root"/fuzz/*.cpp; do
    name=$(basename "$source" .cpp)
    [[ $name == ReplayMain ]] || targets+=("$name")
  done
fi

"$root/scripts/setup.sh" libclang-rt-14-dev xxd
CC=clang CXX=clang++ PM_BUILD_DIR=$build PM_BUILD_TYPE=Debug \
  PM_CMAKE_ARGS="-DPARLEYMINDER_FUZZ=ON -DBUILD_TESTING=OFF -DPARLEYMINDER_BENCH=OFF" \
  "$root/scripts/build.sh" -- -j"${PM_FUZZ_JOBS:-3}" "${targets[@]/#/fuzz_}"

# The targets' files go to memory when it can hold them: syncing to a disk slows a run tenfold.
scratch_root=$build/runs
[[ -d /dev/shm && -w /dev/shm ]] && scratch_root=/dev/shm

for name in "${targets[@]}"; do
  run=$build/runs/$name
  mkdir -p "$run/corpus" "$run/seeds"
  scratch=$(mktemp -d "$scratch_root/parleyminder-fuzz-$name.XXXXXX")
  for file in "$root/fuzz/corpus/$name"/*; do
    [[ -f $file ]] || continue
    if [[ $file == *.hex ]]; then
      grep -v '^[[:space:]]*#' "$file" | tr -d ' \t\n' | xxd -r -p >"$run/seeds/$(basename "$file" .hex)"
    else
      cp "$file" "$run/seeds/"
    fi
  done
  echo "fuzzing $name for $seconds s (log: $run/fuzz-0.log)"
  # Files the targets write stay in the run's own temporary folder; the program's warnings
  # about the damaged files it is fed are not logged.
  (cd "$run" && TMPDIR=$scratch QT_LOGGING_RULES='parleyminder.*=false' LC_ALL=C.UTF-8 TZ=Europe/Berlin \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
    "$build/fuzz/fuzz_$name" -jobs=1 -workers=1 -max_total_time="$seconds" -max_len=${PM_FUZZ_MAX_LEN:-4096} \
      -artifact_prefix="$run/" corpus seeds >"$run/fuzz.log" 2>&1) || status=$?
  rm -rf "$scratch"
  tail -n 3 "$run/fuzz-0.log"
done
exit "${status:-0}"
