#!/usr/bin/env bash
# The tree `cmake --install` lays out in a prefix, checked with the desktop's own tools: the
# desktop entry (desktop-file-validate), the AppStream metainfo (appstreamcli), the icons at every
# size (the icon theme's lookup), the version the tree states in its Info.json, and what the
# program answers without a display: --help and --version print and exit 0, a launch says in one
# line that it needs a graphical session and exits 1. Then scripts/install-desktop-entry.sh points
# the desktop at the installed copy.
#
# usage: installed-tree.sh <build folder> <icon lookup probe> <version> <build number> <source tree>
set -euo pipefail
build=$1 probe=$2 version=$3 build_number=$4 root=$5

fail() {
  echo "installed-tree: FAILED: $*" >&2
  exit 1
}

mkdir -p "$TMPDIR" "$HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
work=$(mktemp -d "$TMPDIR/installed-tree.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/opt/Parleyminder
cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/parleyminder libexec/parleyminder; do
  [[ -x $prefix/$file && ! -L $prefix/$file ]] || fail "no program at $file"
done
[[ $(jq -c . "$prefix/Info.json") == "{\"build\":\"$build_number\",\"identifier\":\"com.northwick.parleyminder\",\"version\":\"$version\"}" ]] ||
  fail "Info.json: $(cat "$prefix/Info.json")"
[[ -z $(find "$prefix" -type l -print -quit) ]] || fail "the tree holds a link, which the updater refuses"

entry=$prefix/share/applications/parleyminder.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate refused $entry"
grep -qx 'MimeType=x-scheme-handler/parleyminder;' "$entry" || fail "the entry handles no parleyminder: links"
grep -qx 'Icon=parleyminder' "$entry" || fail "the entry names no icon"
metainfo=$prefix/share/metainfo/com.northwick.parleyminder.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refused $metainfo"

sizes=(16 24 32 48 64 128 256)
found=$(QT_QPA_PLATFORM=offscreen "$probe" "$prefix/share/icons" parleyminder "${sizes[@]}") ||
  fail "the icon theme doesn't find every size"
for size in "${sizes[@]}"; do
  grep -qx "$size ${size}x$size" <<<"$found" || fail "the icon at $size px: $found"
  # A PNG's signature, then its header chunk's width and height (4 bytes each, big-endian).
  png=$prefix/share/icons/hicolor/${size}x$size/apps/parleyminder.png
  [[ $(od -An -tx1 -N 8 "$png" | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "the $size px icon isn't a PNG"
  [[ $(od -An -tu4 --endian=big -j 16 -N 8 "$png" | tr -s ' ') == " $size $size" ]] ||
    fail "the $size px icon is $(od -An -tu4 --endian=big -j 16 -N 8 "$png") px"
done
cmp -s "$root/Resources/icons/parleyminder.svg" "$prefix/share/icons/hicolor/scalable/apps/parleyminder.svg" ||
  fail "no scalable icon"

# No display at all: help and the version, then a launch that can't show a window.
headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
help=$("${headless[@]}" "$prefix/bin/parleyminder" --help) || fail "--help exited $?"
grep -q '^Usage: parleyminder' <<<"$help" || fail "--help printed: $help"
[[ $("${headless[@]}" "$prefix/bin/parleyminder" --version) == "Parleyminder $version ($build_number)" ]] ||
  fail "--version of the installed tree"
[[ $("${headless[@]}" "$build/parleyminder" --version) == "Parleyminder $version ($build_number)" ]] ||
  fail "--version of the build folder"
# The installed copy states its tree's version, the build folder the compiled one.
jq '.version = "7.7.7" | .build = "3"' "$prefix/Info.json" >"$work/info.json"
cp "$work/info.json" "$prefix/Info.json"
[[ $("${headless[@]}" "$prefix/bin/parleyminder" --version) == "Parleyminder 7.7.7 (3)" ]] ||
  fail "--version doesn't read the tree's Info.json"

# Each way of having no display: one line, status 1, and no abort of Qt's.
no_display() { # <description> <environment settings>...
  local description=$1 status=0
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$prefix/bin/parleyminder" >"$work/out" 2>"$work/err" ||
    status=$?
  [[ $status == 1 ]] || fail "$description: status $status: $(cat "$work/err")"
  [[ ! -s $work/out && $(wc -l <"$work/err") == 1 ]] || fail "$description: printed $(cat "$work/out" "$work/err")"
  grep -q '^parleyminder: Parleyminder needs a graphical session' "$work/err" || fail "$description: $(cat "$work/err")"
}
no_display "no display"
no_display "an X display that doesn't answer" DISPLAY=:999999
no_display "a Wayland display that doesn't answer" WAYLAND_DISPLAY="$work/no-compositor"
no_display "xcb chosen without a display" QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY=wayland-0

# The desktop entry of the installed copy.
"$root/scripts/install-desktop-entry.sh" "$prefix/bin/parleyminder" >/dev/null
installed=$XDG_DATA_HOME/applications/parleyminder.desktop
desktop-file-validate "$installed" || fail "desktop-file-validate refused $installed"
exec=$(sed -n 's/^Exec=\(.*\) %u$/\1/p' "$installed")
[[ $(realpath "$exec") == "$prefix/bin/parleyminder" ]] || fail "the entry starts $exec"
[[ $(xdg-mime query default x-scheme-handler/parleyminder) == parleyminder.desktop ]] || fail "not the links' handler"
for size in "${sizes[@]}"; do
  cmp -s "$prefix/share/icons/hicolor/${size}x$size/apps/parleyminder.png" \
    "$XDG_DATA_HOME/icons/hicolor/${size}x$size/apps/parleyminder.png" || fail "the desktop has no $size px icon"
done
echo "installed-tree: the tree, its entry, metainfo and icons hold; without a display the program says so"
