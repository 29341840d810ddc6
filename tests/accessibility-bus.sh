#!/usr/bin/env bash
# The program as a screen reader gets it: started on the X display and session bus this test runs
# under (xvfb-run, dbus-run-session) with Qt's AT-SPI bridge on, over a recordings folder seeded
# with two recordings, and walked by tests/accessibility-walk.py through the accessibility bus:
# the main window, then Settings (each of its tabs) and Activity opened by their shortcuts.
# Skips only where the accessibility bus or pyatspi isn't there.
#
# usage: accessibility-bus.sh <program>
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
skip=77

fail() {
  echo "accessibility-bus: FAILED: $*" >&2
  exit 1
}

/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || {
  echo "accessibility-bus: SKIPPED: no pyatspi (python3-pyatspi)"
  exit $skip
}
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null || {
  echo "accessibility-bus: SKIPPED: the accessibility bus doesn't start (at-spi2-core)"
  exit $skip
}

mkdir -p "$TMPDIR"
work=$(mktemp -d "$TMPDIR/accessibility-bus.XXXXXX")
# The program's socket path must stay short: the build tree's is too long for one.
runtime=$(mktemp -d /tmp/pm-a11y-XXXXXX)
app=
cleanup() {
  if [[ -n $app ]]; then
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
  fi
  rm -rf "$work" "$runtime"
}
trap cleanup EXIT

mkdir -p "$work"/{home/Documents/Parleyminder,config/Parleyminder,data,state,cache,tmp}
echo '{"shareUsage": false}' >"$work/config/Parleyminder/com.northwick.parleyminder.json"
for name in 'Weekly Standup' 'Budget Review'; do
  ffmpeg -loglevel error -f lavfi -i 'sine=frequency=440:duration=2' -c:a aac \
    "$work/home/Documents/Parleyminder/$name.m4a" || fail "ffmpeg made no $name.m4a"
done

HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state \
  XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$runtime TMPDIR=$work/tmp QT_QPA_PLATFORM=xcb \
  QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  https_proxy=http://127.0.0.1:9 http_proxy=http://127.0.0.1:9 no_proxy=127.0.0.1 \
  "$program" >"$work/out.log" 2>&1 &
app=$!

/usr/bin/python3 "$here/accessibility-walk.py" "$app" Parleyminder ctrl+comma \
  +Right +Right +Right +Right ctrl+shift+l ctrl+shift+p ||
  fail "the walk found faults (program output: $(tail -n 20 "$work/out.log"))"
kill -0 "$app" 2>/dev/null || fail "the program stopped: $(tail -n 20 "$work/out.log")"
