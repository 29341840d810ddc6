#!/usr/bin/env bash
# Kills a program that renames recordings at random moments, 60 times, and after each kill
# lists the folder once as the main window's library does: no temporary file of a write may be
# left and no title line may name a name its recording no longer has. The temporaries a kill
# left are aged past the sweep's minute first, as the next launch would find them.
# Usage: rename-kill-probe.sh <rename_probe program> [kills]
set -euo pipefail
probe=$1
kills=${2:-60}
work=$(mktemp -d "${TMPDIR:-/tmp}/rename-kill-probe.XXXXXX")
trap 'rm -rf "$work"' EXIT
folder=$work/Recordings
count=4
"$probe" make "$folder" "$count"
left=0
noted=0
for ((kill = 1; kill <= kills; kill++)); do
  coproc renamer { exec "$probe" rename "$folder"; }
  # Killed only once it renames: a random moment within its first fifth of a second of renames.
  read -r -u "${renamer[0]}" started
  [ "$started" = renaming ] || { echo "kill $kill: the renamer didn't start" >&2; exit 1; }
  sleep "0.$(printf '%03d' $((RANDOM % 200)))"
  kill -KILL "$renamer_PID"
  wait "$renamer_PID" 2>/dev/null || true
  find "$folder" -maxdepth 1 -name '.writing-*' -exec touch -m -d '-2 minutes' {} +
  report=$("$probe" list "$folder" "$count") || { echo "kill $kill: $report" >&2; exit 1; }
  set -- $report
  left=$((left + $2))
  noted=$((noted + $4))
done
echo "$kills kills: $left temporaries swept, $noted title lines noted when killed; nothing left, no stale title line"
