#!/usr/bin/env bash
# An installed copy updates itself for real, from one build: the tree this build installs, with the
# application that trusts the build's test key (the install component UpdateCheck), is release B,
# packed, signed and described by scripts/make-release.sh; A is that tree stating an older version
# in its Info.json, packed as its own archive and installed from it into a temporary prefix. A,
# started on the display and bus this test runs under (xvfb-run, dbus-run-session), finds B on a
# loopback feed, installs it when its Software Update window is told to, and relaunches; the
# relaunched copy reports B, the tree's Info.json says B, and no work folder is left. Before that,
# a tampered archive and one signed with another key are refused, and A keeps running unchanged.
# Nothing leaves the machine: every other address goes to a proxy that doesn't answer.
#
# usage: update-round-trip.sh <source tree> <build folder> <the build's test release key>
#                             <the authority file its release copy trusts>
set -euo pipefail
root=$1 build=$2 release_key=$3 authorities=$4
here=$(cd "$(dirname "$0")" && pwd)

# With what the running copy logged and what the feed served, to tell why.
fail() {
  echo "update-round-trip: FAILED: $*" >&2
  [[ -n ${activity:-} && -f $activity ]] && echo "activity: $(cat "$activity")" >&2
  [[ -f ${work:-}/server.log ]] && echo "feed server: $(tail -n 20 "$work/server.log")" >&2
  exit 1
}

# Under /tmp, not the test's own folder: the sessions' socket paths must fit a Unix socket's 108
# bytes wherever the tree is checked out.
work=$(mktemp -d /tmp/pm-update-round-trip.XXXXXX)
started=()
cleanup() {
  local pid
  for pid in "${started[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# Waits up to $1 seconds for the command to succeed.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

# --- keys and the feed's certificate, made now -------------------------------------------------
cd "$work"
openssl genpkey -algorithm ed25519 -out other.key 2>/dev/null
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout ca.key -out ca.pem -days 2 \
  -subj '/CN=Parleyminder test authority' -addext 'basicConstraints=critical,CA:TRUE' \
  -addext 'keyUsage=critical,keyCertSign' 2>/dev/null
openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout server.key -out server.csr \
  -subj '/CN=127.0.0.1' 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' >server.ext
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile server.ext \
  -out server.pem 2>/dev/null
cp ca.pem "$authorities"

mkdir -p site/feed site/tampered site/other
python3 "$here/update-feed-server.py" site server.pem server.key port 2>server.log &
started+=($!)
wait_for 30 test -s port || fail "the feed server didn't start: $(cat server.log)"
origin=https://127.0.0.1:$(cat port)
feed=$origin/feed/latest.json

# --- B, made by the release command from this build ----------------------------------------------
cmake --install "$build" --prefix b/Parleyminder >install.log 2>&1 || fail "the install failed: $(cat install.log)"
# The install skips a file whose time is within a second of the one in place, as the two programs'
# may be when they were linked together: the plain one goes first.
rm b/Parleyminder/libexec/parleyminder
cmake --install "$build" --prefix b/Parleyminder --component UpdateCheck >>install.log 2>&1 ||
  fail "the release copy's install failed: $(cat install.log)"
release() { # <key> <log> [make-release.sh arguments]
  local key=$1 log=$2
  shift 2
  "$root/scripts/make-release.sh" --key "$key" --feed "$feed" --built "$build" "$@" >"$log" 2>&1
}
printf 'Calls are **transcribed** sooner.\n' >notes.md
release "$release_key" release.log --tree b/Parleyminder --notes notes.md --out site/feed ||
  fail "the release command failed: $(tail -n 20 release.log)"
b_entry=site/feed/latest.json
b_version=$(jq -r .version "$b_entry")
b_build=$(jq -r .build "$b_entry")
b_archive=site/feed/Parleyminder-$b_version.tar.gz
[[ -f $b_archive ]] || fail "the release command made no $b_archive"
[[ $(jq -r .url "$b_entry") == "$origin/feed/Parleyminder-$b_version.tar.gz" ]] || fail "the feed entry's address: $(cat "$b_entry")"
[[ $(jq -r .size "$b_entry") == "$(stat -c %s "$b_archive")" ]] || fail "the feed entry's size"
[[ $(jq -r .sha256 "$b_entry") == "$(sha256sum "$b_archive" | cut -d ' ' -f 1)" ]] || fail "the feed entry's digest"
[[ $(jq -r .notes "$b_entry") == 'Calls are **transcribed** sooner.' ]] || fail "the feed entry's notes"

# The release command refuses a tree whose Info.json disagrees with the program's version, and
# one whose application doesn't trust the key: the build's own application, a local build, and
# the release copy with another key.
# Copies of B's tree share its files (hard links); each edit writes a new Info.json.
mkdir disagreeing
cp -al b/Parleyminder disagreeing/
jq '.version = "9.9.9"' disagreeing/Parleyminder/Info.json >info.json && mv info.json disagreeing/Parleyminder/Info.json
unsigned() { # <what> <log> <its reason>: the release command refused and left nothing
  grep -qF "$3" "$2" || fail "$1: the refusal doesn't say why: $(cat "$2")"
  [[ -z $(find refused -mindepth 1 -print -quit 2>/dev/null) ]] || fail "$1: a refused tree left $(ls -A refused)"
}
if release "$release_key" refused.log --tree disagreeing/Parleyminder --out refused; then
  fail "a tree stating 9.9.9 was signed"
fi
unsigned "9.9.9" refused.log 'Info.json says 9.9.9'
if release "$release_key" local.log --out refused; then
  fail "the build's own application, a local build, was signed"
fi
unsigned "a local build" local.log "doesn't trust the key"
if release other.key other.log --tree b/Parleyminder --out refused; then
  fail "a tree trusting another key was signed"
fi
unsigned "another key" other.log "doesn't trust the key"

# --- A: B's tree stating an older version, installed from its own archive -------------------------
a_version=0.9.0
mkdir a
cp -al b/Parleyminder a/
jq --arg v "$a_version" '.version = $v' a/Parleyminder/Info.json >info.json && mv info.json a/Parleyminder/Info.json
tar -cf - -C a Parleyminder | gzip -1 >"a/Parleyminder-$a_version.tar.gz"
mkdir opt
tar -xzf "a/Parleyminder-$a_version.tar.gz" -C opt
tree=$work/opt/Parleyminder
[[ $("$tree/bin/parleyminder" --version) == "Parleyminder $a_version ($b_build)" ]] || fail "A doesn't read its version from its tree"

# --- the other feeds: a tampered archive, an archive signed with another key ----------------------
sign() { # <key> <sha256>: the signature the updater checks, as the release command makes it
  printf 'parleyminder-update-v1\n%s\n%s\n%s\n%s\n' "$(jq -r .identifier "$tree/Info.json")" "$b_version" "$b_build" "$2" \
    >signed-message
  openssl pkeyutl -sign -inkey "$1" -rawin -in signed-message | base64 -w 0
}
entry_for() { # <archive> <address> <signature>
  jq --arg url "$2" --argjson size "$(stat -c %s "$1")" --arg sha256 "$(sha256sum "$1" | cut -d ' ' -f 1)" \
    --arg signature "$3" '.url = $url | .size = $size | .sha256 = $sha256 | .signature = $signature' "$b_entry"
}
cp "$b_archive" site/tampered/
tampered=site/tampered/$(basename "$b_archive")
offset=$(($(stat -c %s "$tampered") / 2))
byte=$(od -An -tu1 -j "$offset" -N 1 "$tampered" | tr -d ' ')
printf "\\$(printf %03o $(((byte + 1) % 256)))" | dd of="$tampered" bs=1 seek="$offset" conv=notrunc status=none
cmp -s "$b_archive" "$tampered" && fail "the archive wasn't tampered with"
# Published with B's digest, the change shows in the digest; with the tampered bytes' own, as
# someone who changed the archive would publish it, in the signature.
jq --arg url "$origin/tampered/$(basename "$b_archive")" '.url = $url' "$b_entry" >site/tampered/digest.json
entry_for "$tampered" "$origin/tampered/$(basename "$b_archive")" "$(jq -r .signature "$b_entry")" >site/tampered/latest.json
cp "$b_archive" site/other/
b_sha=$(sha256sum "$b_archive" | cut -d ' ' -f 1)
entry_for "$b_archive" "$origin/other/$(basename "$b_archive")" "$(sign other.key "$b_sha")" >site/other/latest.json
cp "$b_entry" site/b.json

# --- running A ---------------------------------------------------------------------------------------
session=0
start_a() {
  session=$((session + 1))
  home=$work/session-$session
  mkdir -p "$home"/{home,config/Parleyminder,data,state,cache,runtime,tmp}
  chmod 700 "$home/runtime"
  echo '{"shareUsage": false}' >"$home/config/Parleyminder/com.northwick.parleyminder.json"
  HOME=$home/home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_STATE_HOME=$home/state \
    XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home/runtime TMPDIR=$home/tmp QT_QPA_PLATFORM=xcb \
    https_proxy=http://127.0.0.1:9 http_proxy=http://127.0.0.1:9 no_proxy=127.0.0.1 PM_UPDATE_CHECK_FEED=$feed \
    "$tree/bin/parleyminder" >"$home/out.log" 2>&1 &
  app=$!
  started+=("$app")
  activity=$home/state/Parleyminder/Logs/activity.jsonl
}
logged() { grep -qF "$1" "$activity" 2>/dev/null; }

# Tells the Software Update window to install: its default button.
install_when_offered() {
  local window
  window=$(timeout 90 xdotool search --sync --onlyvisible --name '^Software Update$' | head -n 1) ||
    fail "no Software Update window came: $(cat "$home/out.log")"
  wait_for 30 logged "Parleyminder $b_version is available" || fail "the window came without an offer"
  xdotool windowfocus --sync "$window" key Return
}

no_work_folders() {
  [[ -z $(find "$work/opt" -mindepth 1 -maxdepth 1 -name '.Parleyminder-update-*' -print -quit) ]]
}

refused() { # <feed entry below site/> <reason in the log's details>
  cp "site/$1.json" site/feed/latest.json
  start_a
  install_when_offered
  wait_for 120 logged "Parleyminder $b_version couldn't be installed" || fail "$1: no refusal was logged"
  grep -F "couldn't be installed" "$activity" | grep -qF "$2" || fail "$1: refused for another reason: $(cat "$activity")"
  kill -0 "$app" 2>/dev/null || fail "$1: A stopped"
  [[ $(jq -r .version "$tree/Info.json") == "$a_version" ]] || fail "$1: the tree changed"
  wait_for 30 no_work_folders || fail "$1: a work folder was left: $(ls -a "$work/opt")"
  kill -TERM "$app"
  wait "$app" || true
}

refused tampered/digest "its SHA-256 differs"
refused tampered/latest "isn't signed by Parleyminder's developer"
refused other/latest "isn't signed by Parleyminder's developer"

# --- the update ----------------------------------------------------------------------------------------
cp site/b.json site/feed/latest.json
start_a
install_when_offered
wait "$app" || true
wait_for 120 logged "Updated from Parleyminder $a_version ($b_build) to $b_version ($b_build)" ||
  fail "the relaunched copy didn't report $b_version: $(cat "$activity")"
lock=$(find "$home/runtime" -name '*.lock' -print -quit)
relaunched=$(head -n 1 "$lock")
started+=("$relaunched")
kill -0 "$relaunched" || fail "the relaunched copy isn't running"
[[ $(readlink "/proc/$relaunched/exe") == "$tree/libexec/parleyminder" ]] || fail "another program runs: $(readlink "/proc/$relaunched/exe")"
[[ $(jq -r .version "$tree/Info.json") == "$b_version" ]] || fail "the tree's Info.json says $(jq -r .version "$tree/Info.json")"
[[ $("$tree/bin/parleyminder" --version) == "Parleyminder $b_version ($b_build)" ]] || fail "the tree states another version"
wait_for 30 no_work_folders || fail "a work folder was left: $(ls -a "$work/opt")"
[[ -z $(find "$home/tmp" -name 'Parleyminder-update-*' -print -quit) ]] || fail "an unpacking folder was left"
kill -TERM "$relaunched"
wait_for 60 eval '! kill -0 "$relaunched" 2>/dev/null' || fail "the relaunched copy didn't quit"
echo "update-round-trip: A $a_version updated itself to $b_version; the tampered and the foreign archive were refused"
