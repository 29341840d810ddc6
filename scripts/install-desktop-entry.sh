#!/usr/bin/env bash
# Installs the desktop entry in $XDG_DATA_HOME/applications, its Exec naming the given program
# by its full path (a build is not on PATH), and makes it the handler of parleyminder: links.
#
# usage: scripts/install-desktop-entry.sh <program>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "$1")
applications=${XDG_DATA_HOME:-$HOME/.local/share}/applications
mkdir -p "$applications"
# Unquoted: xdg-open's own desktop-file reader takes the first word as it stands.
sed "s|^Exec=parleyminder |Exec=$program |" "$root/Resources/parleyminder.desktop" >"$applications/parleyminder.desktop"
update-desktop-database "$applications"
xdg-mime default parleyminder.desktop x-scheme-handler/parleyminder
