#!/usr/bin/env bash
# Runs a command (normally `ctest -L keyring …`) against a private Secret Service: a session
# bus of its own (dbus-run-session) and gnome-keyring-daemon holding an unlocked "login"
# keyring below a private HOME and XDG_DATA_HOME. Stops exactly the daemon it started; the
# bus ends with dbus-run-session.
# When the keyring can't be started the command still runs, with PM_KEYRING_HARNESS_ERROR
# set, so that the keyring tests report themselves skipped.
#
# usage: scripts/keyring-harness.sh <command> [args...]
set -uo pipefail

if (($# == 0)); then
  echo "usage: $0 <command> [args...]" >&2
  exit 2
fi

# Runs the command with the reason the keyring tests are skipped.
run_without_keyring() {
  echo "keyring-harness: no keyring ($1); its tests will be skipped" >&2
  export PM_KEYRING_HARNESS_ERROR="no keyring: $1"
  shift
  exec "$@"
}

# First pass: the same script again on a bus of its own. A locked or missing collection makes
# the keyring ask through a prompt on the display, which the tests expect to fail, never to
# wait on a desktop for an answer: the bus and what it starts see no display.
if [[ -z ${PM_KEYRING_HARNESS_BUS:-} ]]; then
  unset DISPLAY WAYLAND_DISPLAY
  command -v dbus-run-session >/dev/null || run_without_keyring "dbus-run-session is not installed" "$@"
  PM_KEYRING_HARNESS_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

home=$(mktemp -d "${TMPDIR:-/tmp}/pm-keyring.XXXXXX")
chmod 700 "$home"
daemon=""
cleanup() {
  if [[ -n $daemon ]]; then
    kill -TERM "$daemon" 2>/dev/null || true
    wait "$daemon" 2>/dev/null || true
  fi
  rm -rf "$home"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export HOME=$home XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/runtime XDG_CACHE_HOME=$home/cache
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$XDG_CACHE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
log=$home/daemon.log

# Asks the bus without waking anything: a call to the service itself would have the bus
# start a second, locked keyring from its activation file.
serviceOwned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"
}
defaultCollection() {
  dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets \
    org.freedesktop.Secret.Service.ReadAlias string:default 2>/dev/null | grep -q '/collection/login"'
}

start_keyring() {
  command -v gnome-keyring-daemon >/dev/null || { reason="gnome-keyring is not installed"; return 1; }
  # An empty password leaves no "login" keyring, and every save would fail.
  printf 'parleyminder-tests' | gnome-keyring-daemon --foreground --unlock --components=secrets >>"$log" 2>&1 &
  daemon=$!
  for _ in $(seq 100); do
    serviceOwned && break
    kill -0 "$daemon" 2>/dev/null || { reason="gnome-keyring-daemon exited"; return 1; }
    sleep 0.1
  done
  serviceOwned || { reason="gnome-keyring-daemon did not take the Secret Service's name"; return 1; }
  defaultCollection || { reason="the keyring has no unlocked login collection"; return 1; }
  return 0
}

reason=""
if start_keyring; then
  export PM_KEYRING_HARNESS=1
  echo "keyring-harness: gnome-keyring running for $HOME"
  "$@"
  exit $?
fi
[[ -s $log ]] && tail -n 20 "$log" >&2
cleanup
trap - EXIT
run_without_keyring "$reason" "$@"
