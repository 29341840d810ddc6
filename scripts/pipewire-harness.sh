#!/usr/bin/env bash
# Runs a command (normally `ctest -L pipewire …`) against a private PipeWire:
# a session bus, pipewire, wireplumber and (when installed) pipewire-pulse, PipeWire's
# PulseAudio server, under a private runtime folder, with a null sink and a virtual
# microphone. Stops exactly the processes it started.
# When the daemons can't be started the command still runs, with
# PM_PIPEWIRE_HARNESS_ERROR set, so that the PipeWire tests report themselves skipped;
# PM_PIPEWIRE_PULSE_ERROR does the same for the tests of the PulseAudio server alone.
#
# usage: scripts/pipewire-harness.sh <command> [args...]
set -uo pipefail

if (($# == 0)); then
  echo "usage: $0 <command> [args...]" >&2
  exit 2
fi

runtime=$(mktemp -d "${TMPDIR:-/tmp}/pm-pipewire.XXXXXX")
chmod 700 "$runtime"
source "$(dirname "$0")/harness-processes.sh"

cleanup() {
  stop_started
  rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export XDG_RUNTIME_DIR=$runtime
# Tests give each process its own XDG_RUNTIME_DIR; PipeWire looks here first.
export PIPEWIRE_RUNTIME_DIR=$runtime
export XDG_STATE_HOME=$runtime/state XDG_CONFIG_HOME=$runtime/config
mkdir -p "$XDG_STATE_HOME" "$XDG_CONFIG_HOME"
unset PIPEWIRE_REMOTE
log=$runtime/daemons.log

node_present() { pw-cli ls Node 2>/dev/null | grep -q "node.name = \"$1\""; }

start_daemons() {
  start_session_bus "$runtime" "$log" || { reason="the session bus did not start"; return 1; }

  pipewire >>"$log" 2>&1 &
  started+=($!)
  await test -S "$runtime/pipewire-0" || { reason="pipewire did not start"; return 1; }

  # WirePlumber 0.4 suspends a node idle for 5 s and crashes when the node has gone by then,
  # which the checks' short-lived streams meet all the time: the harness's copy never suspends.
  local policy=/usr/share/wireplumber/main.lua.d/90-enable-all.lua
  if [[ -f $policy ]]; then
    mkdir -p "$XDG_CONFIG_HOME/wireplumber/main.lua.d"
    grep -v 'suspend-node.lua' "$policy" >"$XDG_CONFIG_HOME/wireplumber/main.lua.d/90-enable-all.lua"
  fi
  start_supervised "$log" wireplumber

  pw-cli create-node adapter '{ factory.name=support.null-audio-sink node.name=pm-test-sink
      node.description="Test Sink" media.class=Audio/Sink object.linger=true
      audio.position=[ FL FR ] }' >>"$log" 2>&1 || { reason="the null sink could not be made"; return 1; }
  pw-cli create-node adapter '{ factory.name=support.null-audio-sink node.name=pm-test-mic
      node.description="Test Microphone" media.class=Audio/Source/Virtual object.linger=true
      audio.position=[ MONO ] }' >>"$log" 2>&1 || { reason="the virtual microphone could not be made"; return 1; }
  await node_present pm-test-mic || { reason="the virtual microphone did not appear"; return 1; }
  # WirePlumber must be up (it links streams to the sink and keeps the "default" metadata).
  await sh -c 'pw-metadata -n default 0 2>/dev/null | grep -q default.audio.sink' ||
    { reason="wireplumber did not publish the default devices"; return 1; }
  return 0
}

# PipeWire's PulseAudio server, for clients that speak the PulseAudio protocol. Tests
# run with their own XDG_RUNTIME_DIR, so they are told where its socket is.
start_pulse_server() {
  command -v pipewire-pulse >/dev/null || { reason="pipewire-pulse is not installed"; return 1; }
  start_supervised "$log" pipewire-pulse
  await test -S "$runtime/pulse/native" || { reason="pipewire-pulse did not start"; return 1; }
  return 0
}

reason=""
if start_daemons; then
  export PM_PIPEWIRE_HARNESS=1
  export PM_PIPEWIRE_TEST_SINK=pm-test-sink PM_PIPEWIRE_TEST_MICROPHONE=pm-test-mic
  echo "pipewire-harness: PipeWire running in $runtime"
  if start_pulse_server; then
    export PM_PIPEWIRE_PULSE=1 PULSE_SERVER=unix:$runtime/pulse/native
  else
    echo "pipewire-harness: no PulseAudio server ($reason); its tests will be skipped" >&2
    export PM_PIPEWIRE_PULSE_ERROR=$reason
  fi
else
  echo "pipewire-harness: could not start PipeWire ($reason); its tests will be skipped" >&2
  [[ -s $log ]] && tail -n 20 "$log" >&2
  stop_started
  export PM_PIPEWIRE_HARNESS_ERROR="could not start PipeWire: $reason"
fi

"$@"
status=$?
exit "$status"
