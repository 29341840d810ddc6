#!/usr/bin/env bash
# Installs what is missing, builds the test tree (./build-tests, under AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test there with CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PM_TEST_BUILD_DIR:-$root/build-tests}
"$root/scripts/setup.sh"
PM_BUILD_DIR=$build PM_BUILD_TYPE=Debug \
  PM_CMAKE_ARGS="-DPARLEYMINDER_SANITIZE=ON -DPARLEYMINDER_BENCH=OFF" \
  "$root/scripts/build.sh"
cd "$build"
rm -rf testenv
status=0
ctest --output-on-failure -j "$(nproc)" -LE 'pipewire|calendar|keyring|tray' "$@" || status=$?
# Tests that need a real PipeWire, calendar service, keyring or tray host run against the harnesses'
# private daemons (they report themselves skipped when those can't start).
"$root/scripts/pipewire-harness.sh" ctest --output-on-failure -L pipewire "$@" || status=$?
"$root/scripts/calendar-harness.sh" ctest --output-on-failure -L calendar "$@" || status=$?
"$root/scripts/keyring-harness.sh" ctest --output-on-failure -L keyring "$@" || status=$?
"$root/scripts/tray-harness.sh" ctest --output-on-failure -L tray "$@" || status=$?
# No class grows past its cap of definition lines.
"$root/scripts/class-lines" || status=$?
# The fuzz tree is built with clang: the sources must parse with it too.
"$root/scripts/check-clang.sh" "$build" || status=$?
exit "$status"
