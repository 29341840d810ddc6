#!/usr/bin/env bash
# Moves recordings whose names hold "%", "%41", "#", "?", spaces, a line break and letters
# beyond ASCII to the Trash as the main window does, and reads the Trash back with the
# desktop's own tools (gio, with GVfs on a private session bus): `gio trash --list` gives every
# file's original place; the desktop (`gio trash --restore`, or a move to the original place as
# the file manager restores) and the window's undo each put every file back byte for byte under
# its own name, leaving nothing in the Trash; and GLib's own `gio trash` names every file in its
# info file exactly as ours do.
#   home:  the user's Trash, for recordings on the same drive.
#   drive: a second drive (an ext4 image mounted in a mount namespace of the test's own, which
#          needs root and loop devices; skipped, code 77, where there are none), with the
#          drive's own Trash and then with a shared ".Trash" an administrator made; and a drive
#          the desktop keeps no Trash on (a tmpfs), where the files stay and the user is told.
#   exfat: an exFAT drive as Debian mounts a USB stick (mkfs.exfat, a loop device and
#          mount.exfat-fuse, in the test's own mount namespace; skipped, code 77, without root,
#          loop devices or FUSE), with the names such a drive can hold.
# Usage: trash-round-trip.sh <trash_probe program> home|drive|exfat
set -euo pipefail
probe=$1
where=$2
case $where in home | drive | exfat) ;; *) echo "usage: $0 <trash_probe> home|drive|exfat" >&2; exit 2 ;; esac

skip() {
  echo "skipped: $1" >&2
  exit 77
}
fail() {
  echo "$1" >&2
  exit 1
}

# The second drive's mounts live and die with a mount namespace of their own.
if [[ $where != home && -z ${PM_TRASH_NAMESPACE:-} ]]; then
  (($(id -u) == 0)) || skip "mounting a second drive needs root"
  unshare --mount --propagation private true 2>/dev/null || skip "no mount namespace can be made here"
  PM_TRASH_NAMESPACE=1 exec unshare --mount --propagation private -- "$0" "$@"
fi

# The checks themselves, on the bus the first pass below starts.
if [[ -n ${PM_TRASH_BUS:-} ]]; then
  user=$(id -u)
  work=$PM_TRASH_WORK

  # Polls the condition (a command) until it holds; false after the deadline.
  within() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
      ((SECONDS < deadline)) || return 1
      sleep 0.1
    done
  }

  # Three files a recording: the mix, a track and the transcript, each of bytes of its own (as
  # text: the library reads nothing out of them as audio).
  bases=("Budget 100% done #2" "Code %41 review" "What? Now #3" $'Line\nbreak' "Überblick 会议 ☕")
  # exFAT holds no "?" and no control characters in a name.
  [[ $where == exfat ]] && bases=("Budget 100% done #2" "Code %41 review" "What now #3" "Überblick 会议 ☕")
  makeRecordings() {
    local folder=$1 base
    mkdir -p "$folder"
    for base in "${bases[@]}"; do
      head -c 3000 /dev/urandom | base64 >"$folder/$base.m4a"
      head -c 2000 /dev/urandom | base64 >"$folder/$base - Microphone.m4a"
      printf '%s\n\n[00:00:01] Ann: %s\n' "$base" "$RANDOM" >"$folder/$base.txt"
    done
    rm -rf "$work/expected"
    cp -a "$folder" "$work/expected"
  }
  files() {
    local folder=$1 base
    for base in "${bases[@]}"; do
      printf '%s\0' "$folder/$base.m4a" "$folder/$base - Microphone.m4a" "$folder/$base.txt"
    done
  }
  count() { find "$1" -mindepth 1 -maxdepth 1 -printf x | wc -c; }
  trashURIs() { gio list -u trash:/// 2>/dev/null; }
  trashIsEmpty() { [[ -z $(trashURIs) ]]; }
  # A path as gio prints it: bytes outside " " to "~", and "\\", as "\xNN".
  gioText() {
    local byte text=""
    for byte in $(printf '%s' "$1" | od -An -v -tx1); do
      if ((16#$byte >= 32 && 16#$byte <= 126 && 16#$byte != 92)); then
        text+=$(printf "\\x$byte")
      else
        text+="\\x$byte"
      fi
    done
    printf '%s\n' "$text"
  }
  # The desktop lists the Trash as exactly the folder's files, each with its original place.
  listsEveryFile() {
    local path expected
    expected=$(while IFS= read -r -d '' path; do gioText "$path"; done < <(files "$1") | sort)
    [[ $(gio trash --list 2>/dev/null | cut -f2- | sort) == "$expected" ]]
  }
  # Every file back under its own name with its own bytes, and no other.
  sameAsBefore() {
    diff -r --no-dereference "$work/expected" "$1" >&2 || fail "$2: the folder isn't as it was"
  }
  trashEmptied() {
    local trash=$1
    within 20 trashIsEmpty || fail "$2: the desktop still lists: $(trashURIs)"
    (($(count "$trash/files") == 0 && $(count "$trash/info") == 0)) || fail "$2: left in $trash: $(ls -A "$trash"/*)"
  }

  # The window trashes the folder's recordings; `then` says what it does next ("undo", "keep").
  trashWithTheWindow() {
    local folder=$1 then=$2 line
    coproc window { exec "$probe" "$folder"; }
    IFS= read -r -u "${window[0]}" line || true
    [[ $line == trashed ]] || { wait "$window_PID" || true; fail "the window didn't trash $folder"; }
    printf '%s\n' "$then" >&"${window[1]}"
    if [[ $then == undo ]]; then
      IFS= read -r -u "${window[0]}" line || true
      [[ $line == "put back" ]] || fail "the window's undo didn't put back $folder"
    fi
    wait "$window_PID" || fail "the window failed on $folder"
  }

  # Puts every item back from the desktop's listing. gio prints a place with bytes beyond
  # printable ASCII escaped, and its --restore (GLib 2.74) then restores to that escaped text,
  # also for files GLib trashed itself: those go back as the file manager restores them, moved
  # to their original place.
  restoreWithGio() {
    local uri escaped place
    while IFS=$'\t' read -r uri escaped; do
      place=$(printf '%b' "$escaped")
      if [[ $place == "$escaped" ]]; then
        gio trash --restore "$uri" || fail "$1: gio trash --restore $uri failed"
      else
        gio move "$uri" "$place" || fail "$1: gio move $uri failed"
      fi
    done < <(gio trash --list)
  }
  pathLines() { cat "$1"/info/*.trashinfo | grep '^Path=' | sort; }

  # One Trash: trashed by the window and put back by the desktop, trashed and undone by the
  # window, and trashed by the desktop itself, whose info files must name the files as ours do.
  roundTrips() {
    local folder=$1 trash=$2 what=$3 ours
    makeRecordings "$folder"
    trashWithTheWindow "$folder" keep
    (($(count "$folder") == 0)) || fail "$what: left in the folder: $(ls -A "$folder")"
    (($(count "$trash/files") == 3 * ${#bases[@]})) || fail "$what: not in $trash: $(ls -A "$trash/files")"
    ours=$(pathLines "$trash")
    within 20 listsEveryFile "$folder" || fail "$what: gio trash --list lacks an original place: $(gio trash --list)"
    restoreWithGio "$what"
    sameAsBefore "$folder" "$what, restored by gio"
    trashEmptied "$trash" "$what, restored by gio"
    echo "$what: gio lists and restores every file"

    trashWithTheWindow "$folder" undo
    sameAsBefore "$folder" "$what, put back by the window's undo"
    trashEmptied "$trash" "$what, put back by the window's undo"
    echo "$what: the window's undo puts every file back"

    files "$folder" | xargs -0 gio trash || fail "$what: gio trash failed"
    [[ $(pathLines "$trash") == "$ours" ]] || fail "$what: GLib names the files otherwise: $(pathLines "$trash")"
    gio trash --empty
    echo "$what: the info files name every file as GLib's own do"
  }

  if [[ $where == home ]]; then
    roundTrips "$HOME/Recordings" "$XDG_DATA_HOME/Trash" "the user's Trash"
    exit 0
  fi

  drive=$work/Drive
  if [[ $where == exfat ]]; then
    roundTrips "$drive/Recordings" "$drive/.Trash-$user" "the exFAT drive's Trash"
    exit 0
  fi
  roundTrips "$drive/Recordings" "$drive/.Trash-$user" "the drive's Trash"
  mkdir -m 1777 "$drive/.Trash"
  roundTrips "$drive/Recordings" "$drive/.Trash/$user" "the drive's shared Trash"

  memory=$work/Memory/Recordings
  makeRecordings "$memory"
  if "$probe" "$memory" </dev/null >/dev/null 2>"$work/refused"; then fail "the window trashed from a memory drive"; fi
  grep -q "can't be moved to the Trash on this drive" "$work/refused" || fail "not told why: $(cat "$work/refused")"
  sameAsBefore "$memory" "a memory drive"
  [[ ! -e $work/Memory/.Trash-$user ]] || fail "a Trash was made on a memory drive"
  if gio trash "$memory/${bases[0]}.m4a" 2>/dev/null; then fail "the desktop trashes on a memory drive"; fi
  echo "a memory drive: the files stay, and the user is told"
  exit 0
fi

# First pass: a home, data and runtime folder of the test's own, the second drive mounted,
# then the checks on a session bus of their own, where GVfs starts on demand.
tools=(gio dbus-run-session)
[[ $where == exfat ]] && tools+=(mkfs.exfat mount.exfat-fuse losetup)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done
[[ -x /usr/libexec/gvfsd-trash ]] || fail "GVfs's Trash is missing (scripts/setup.sh installs gvfs-daemons)"
mkdir -p "${TMPDIR:=/tmp}"
work=$(realpath "$(mktemp -d "$TMPDIR/trash-round-trip.XXXXXX")")
loop=
cleanup() {
  for mount in "$work/Drive" "$work/Memory"; do
    mountpoint -q "$mount" && umount -l "$mount"
  done
  [[ -z $loop ]] || losetup -d "$loop"
  # What GVfs writes as the bus goes may outlive the removal; it stays in the test's own folder.
  rm -rf "$work" 2>/dev/null || true
}
trap cleanup EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
if [[ $where == drive ]]; then
  mkdir "$work/Drive" "$work/Memory"
  truncate -s 16M "$work/drive.img"
  mkfs.ext4 -q "$work/drive.img" || fail "mkfs.ext4 failed"
  mount -o loop "$work/drive.img" "$work/Drive" 2>"$work/mount-error" || skip "no loop device: $(cat "$work/mount-error")"
  mount -t tmpfs -o size=4M tmpfs "$work/Memory"
fi
if [[ $where == exfat ]]; then
  [[ -c /dev/fuse ]] || skip "no FUSE device"
  mkdir "$work/Drive"
  truncate -s 32M "$work/drive.img"
  mkfs.exfat "$work/drive.img" >/dev/null || fail "mkfs.exfat failed"
  loop=$(losetup -f --show "$work/drive.img" 2>"$work/mount-error") || skip "no loop device: $(cat "$work/mount-error")"
  mount.exfat-fuse "$loop" "$work/Drive" </dev/null >/dev/null 2>"$work/mount-error" ||
    fail "mount.exfat-fuse failed: $(cat "$work/mount-error")"
fi
PM_TRASH_BUS=1 PM_TRASH_WORK=$work dbus-run-session -- "$0" "$@"
