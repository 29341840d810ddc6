#!/usr/bin/env bash
# Opens the main window on a transcript of 100,000 speakers 20 times (PM_STALLED_OPENINGS to
# change it), each with the event loop stalled for 3 s at a random moment, in the sanitized test
# tree (./build-tests, built as scripts/test.sh builds it). CTest runs the same check with fewer
# openings.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PM_TEST_BUILD_DIR:-$root/build-tests}
cd "$build"
PM_STALLED_OPENINGS=${PM_STALLED_OPENINGS:-20} \
  ctest --output-on-failure -R '^StalledMainWindow$' "$@"
