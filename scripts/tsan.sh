#!/usr/bin/env bash
# Builds the race-checking tree (./build-tsan: the tests and the program under ThreadSanitizer)
# and runs every CTest test there, the program's check suites and the harness groups included,
# as scripts/test.sh does. Run by hand; it takes far longer than the test tree:
#   scripts/tsan.sh [ctest arguments ...]
# Each report goes to build-tsan/reports/tsan.<program>.<pid>; the run ends with a list of them.
# Reports wholly inside a library are suppressed by scripts/tsan.supp, each with its reason.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PM_TSAN_BUILD_DIR:-$root/build-tsan}
jobs=${PM_TSAN_JOBS:-4}

"$root/scripts/setup.sh"
PM_BUILD_DIR=$build PM_BUILD_TYPE=RelWithDebInfo \
  PM_CMAKE_ARGS="-DPARLEYMINDER_TSAN=ON -DPARLEYMINDER_BENCH=OFF" \
  "$root/scripts/build.sh" -j "$jobs"

reports=$build/reports
rm -rf "$reports" "$build/testenv"
# Open to every user, as /tmp is: the unprivileged tests run as "nobody" and write their reports too.
mkdir -p -m 1777 "$reports"
# The preloaded libraries (tests/ThreadSanitizer) turn QProcess's vfork-like clone into a plain
# fork and have the sanitizer ignore the accesses of libraries' own worker threads. They and the
# sanitizer's options reach the tests only, not the harnesses' daemons.
tests=(env LD_PRELOAD="$build/libplainfork.so $build/liblibrarythreads.so"
  TSAN_OPTIONS="suppressions=$root/scripts/tsan.supp:print_suppressions=0:log_path=$reports/tsan:log_exe_name=1:second_deadlock_stack=1:history_size=7"
  ctest --test-dir "$build" --output-on-failure)

status=0
"${tests[@]}" -j "$jobs" -LE 'pipewire|calendar|keyring|tray' "$@" || status=$?
"$root/scripts/pipewire-harness.sh" "${tests[@]}" -L pipewire "$@" || status=$?
"$root/scripts/calendar-harness.sh" "${tests[@]}" -L calendar "$@" || status=$?
"$root/scripts/keyring-harness.sh" "${tests[@]}" -L keyring "$@" || status=$?
"$root/scripts/tray-harness.sh" "${tests[@]}" -L tray "$@" || status=$?

# One line per report: its file, its kind, where it happened and its first frame in our code.
shopt -s nullglob
found=("$reports"/tsan.*)
if ((${#found[@]})); then
  echo "ThreadSanitizer reports (${#found[@]} files in $reports):"
  for file in "${found[@]}"; do
    awk -v file="$(basename "$file")" -v ours='[ /.](src|tests)/[A-Z]' '
      /^WARNING: ThreadSanitizer/ { frame = "" }
      frame == "" && $1 ~ /^#[0-9]+$/ && $0 ~ ours { frame = $0; sub(/^ *#[0-9]+ /, "", frame) }
      /^SUMMARY: ThreadSanitizer/ {
        sub(/^SUMMARY: ThreadSanitizer: /, "")
        print "  " file ": " $0; print "      ours: " (frame == "" ? "none" : frame)
      }' "$file"
  done
  status=1
else
  echo "No ThreadSanitizer reports."
fi
exit "$status"
