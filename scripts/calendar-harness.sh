#!/usr/bin/env bash
# Runs a command (normally `ctest -L calendar …`) against a private Evolution Data Server:
# a session bus, the source registry, the calendar factory and the address-book factory (the
# birthdays calendar reads the address books), with the configuration, data and cache
# folders in a private folder, so that only the calendars the tests make are there. Stops
# exactly the processes it started.
# When the services can't be started the command still runs, with
# PM_CALENDAR_HARNESS_ERROR set, so that the calendar tests report themselves skipped.
#
# usage: scripts/calendar-harness.sh <command> [args...]
set -uo pipefail

if (($# == 0)); then
  echo "usage: $0 <command> [args...]" >&2
  exit 2
fi

libexec=/usr/libexec
runtime=$(mktemp -d "${TMPDIR:-/tmp}/pm-calendar.XXXXXX")
chmod 700 "$runtime"
source "$(dirname "$0")/harness-processes.sh"

cleanup() {
  stop_started
  rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The services keep their sources and calendars below these; the tests' own processes
# point their XDG folders elsewhere, which doesn't matter: they reach the services by bus.
export XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$runtime/config XDG_DATA_HOME=$runtime/data
export XDG_CACHE_HOME=$runtime/cache HOME=$runtime/home
# No dconf service to be started on the private bus.
export GSETTINGS_BACKEND=memory
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$HOME"
log=$runtime/services.log

owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q "boolean true"
}

# Each service is started by hand and awaited before the next, so that the bus never
# starts one of its own (it would be no process of ours).
start_services() {
  local registry=$libexec/evolution-source-registry factory=$libexec/evolution-calendar-factory
  local books=$libexec/evolution-addressbook-factory
  [[ -x $registry && -x $factory && -x $books ]] || { reason="evolution-data-server is not installed"; return 1; }

  start_session_bus "$runtime" "$log" || { reason="the session bus did not start"; return 1; }

  "$registry" >>"$log" 2>&1 &
  started+=($!)
  await owned org.gnome.evolution.dataserver.Sources5 || { reason="the source registry did not start"; return 1; }

  "$books" >>"$log" 2>&1 &
  started+=($!)
  await owned org.gnome.evolution.dataserver.AddressBook10 ||
    { reason="the address-book factory did not start"; return 1; }

  "$factory" >>"$log" 2>&1 &
  started+=($!)
  await owned org.gnome.evolution.dataserver.Calendar8 || { reason="the calendar factory did not start"; return 1; }
  return 0
}

reason=""
if start_services; then
  export PM_CALENDAR_HARNESS=1
  echo "calendar-harness: Evolution Data Server running in $runtime"
else
  echo "calendar-harness: could not start Evolution Data Server ($reason); its tests will be skipped" >&2
  [[ -s $log ]] && tail -n 20 "$log" >&2
  stop_started
  export PM_CALENDAR_HARNESS_ERROR="could not start Evolution Data Server: $reason"
fi

"$@"
status=$?
exit "$status"
