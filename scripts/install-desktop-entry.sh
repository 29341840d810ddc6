#!/usr/bin/env bash
# Installs the desktop entry in $XDG_DATA_HOME/applications and makes it the handler of
# parleyminder: links, with the program's icons in the user's hicolor theme. The program is an
# installed copy's bin/parleyminder (by default the one in ~/.local/opt/Parleyminder) or a build
# folder's. Neither is on PATH, so the entry's Exec names the program through a link in
# ~/.local/bin, the user's own place for programs.
#
# usage: scripts/install-desktop-entry.sh [<program>]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$HOME/.local/opt/Parleyminder/bin/parleyminder}")
[[ -x $program ]] || { echo "install-desktop-entry: no program at $program" >&2; exit 1; }
data=${XDG_DATA_HOME:-$HOME/.local/share}
applications=$data/applications
bin=$HOME/.local/bin
mkdir -p "$applications" "$bin" "$data/icons/hicolor/scalable/apps"

# An installed tree brings its icons at every size; a build folder has the drawing alone.
tree=$(dirname "$(dirname "$program")")
if [[ -d $tree/share/icons/hicolor ]]; then
  cp -R "$tree/share/icons/hicolor/." "$data/icons/hicolor/"
else
  cp "$root/Resources/icons/parleyminder.svg" "$data/icons/hicolor/scalable/apps/"
fi
# The link keeps a build folder's spaces out of Exec: xdg-open's own reader splits Exec at every
# space, quoted or not.
link=$bin/parleyminder
ln -sfn "$program" "$link"

# Quotes a path as the desktop entry specification asks when it holds a reserved character:
# inside double quotes ", `, $ and \ are escaped, and the file format escapes each \ once more.
exec_word() {
  local word=$1
  if [[ $word =~ [[:space:]\"\'\\\>\<~\|\&\;\$\*\?\#\(\)\`=%] ]]; then
    word=${word//\\/\\\\}
    word=${word//\"/\\\"}
    word=${word//\`/\\\`}
    word=${word//\$/\\\$}
    word=\"${word//\\/\\\\}\"
  fi
  printf '%s' "$word"
}

word=$(exec_word "$link")
while IFS= read -r line; do
  if [[ $line == "Exec=parleyminder "* ]]; then
    line="Exec=$word ${line#Exec=parleyminder }"
  fi
  printf '%s\n' "$line"
done <"$root/Resources/parleyminder.desktop" >"$applications/parleyminder.desktop"
update-desktop-database "$applications"
xdg-mime default parleyminder.desktop x-scheme-handler/parleyminder
