# Sourced by the test harnesses: the daemons a harness starts, in the order it started them,
# and the helpers that start a private session bus, wait for a daemon to be ready and stop
# exactly those daemons again.

started=()

# Running and not just a zombie waiting to be reaped.
alive() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [[ $state != Z* ]]
}

# Stops every daemon started, the last one first, each by its pid; one that doesn't end
# within 5 s is killed.
stop_started() {
  local pid
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    kill -TERM "${started[i]}" 2>/dev/null || true
  done
  for pid in "${started[@]}"; do
    for _ in $(seq 50); do
      alive "$pid" || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  started=()
}

# Waits (up to 10 s) until the command succeeds; gives up early when the daemon started
# last has died.
await() {
  local daemon=""
  ((${#started[@]} == 0)) || daemon=${started[-1]}
  for _ in $(seq 100); do
    "$@" >/dev/null 2>&1 && return 0
    [[ -z $daemon ]] || alive "$daemon" || return 1
    sleep 0.1
  done
  return 1
}

# Starts a daemon, logging to the file, and starts it again whenever it ends, as the desktop's
# user units do for the session's audio daemons (WirePlumber 0.4 can crash when a node goes
# while it links it). Each restart is logged.
start_supervised() {
  local log=$1
  shift
  (
    child=0
    trap 'kill -TERM "$child" 2>/dev/null; wait "$child" 2>/dev/null; exit 0' TERM
    while :; do
      "$@" >>"$log" 2>&1 &
      child=$!
      wait "$child"
      echo "harness: $1 ended with status $?; starting it again" >>"$log"
      sleep 0.5
    done
  ) &
  started+=($!)
}

# A session bus at <folder>/bus, logging to the file; exports its address.
start_session_bus() {
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$1/bus" >>"$2" 2>&1 &
  started+=($!)
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$1/bus
  await test -S "$1/bus"
}
