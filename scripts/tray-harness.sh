#!/usr/bin/env bash
# Runs a command (normally `ctest -L tray …`) where a tray item can register: a private X
# display (xvfb-run) and a private session bus (dbus-run-session). Qt publishes its tray item
# over D-Bus only on a real display, so the checks run on xcb there; each check registers
# its own stand-in tray host. Both end with the command.
# When either can't be had the command still runs, with PM_TRAY_HARNESS_ERROR set, so that
# the tray checks report themselves skipped.
#
# usage: scripts/tray-harness.sh <command> [args...]
set -uo pipefail

if (($# == 0)); then
  echo "usage: $0 <command> [args...]" >&2
  exit 2
fi

for tool in xvfb-run dbus-run-session; do
  if ! command -v "$tool" >/dev/null; then
    echo "tray-harness: $tool is not installed; the tray checks will be skipped" >&2
    PM_TRAY_HARNESS_ERROR="$tool is not installed" exec "$@"
  fi
done

export PM_TRAY_HARNESS=1 PM_TEST_QPA_PLATFORM=xcb
exec xvfb-run --auto-servernum dbus-run-session -- "$@"
