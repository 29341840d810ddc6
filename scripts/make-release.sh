#!/usr/bin/env bash
# Makes a release: builds the program optimized with the feed's address and the update public key
# compiled in, installs it into a fresh folder, packs Parleyminder-<version>.tar.gz from that tree,
# signs it with the Ed25519 private key read from the given file, and writes the feed entry the
# updater reads beside the archive. It refuses a tree whose Info.json states another version than
# the program's own, a tree whose application doesn't trust the key's public half (its copies
# could never update again), and a tree holding links (the updater refuses those).
#
# usage: scripts/make-release.sh --key <private key file> --feed <https address of the feed>
#                                [--notes <Markdown file>] [--url <https address of the archive>]
#                                [--out <folder>] [--built <build folder>]
#                                [--tree <installed tree to pack instead>]
# The build folder is PM_BUILD_DIR (default build-release), built as PM_BUILD_TYPE (default
# Release) with PM_CMAKE_ARGS added. --built names a build folder to use as it is, building
# nothing: its program must already trust the key's public half and read the feed given. The
# archive's address defaults to the feed's folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

fail() {
  echo "make-release: $*" >&2
  exit 1
}

key='' feed='' notes='' url='' out='' tree='' built=''
while (($#)); do
  case $1 in
    --key) key=${2-} ;;
    --feed) feed=${2-} ;;
    --notes) notes=${2-} ;;
    --url) url=${2-} ;;
    --out) out=${2-} ;;
    --tree) tree=${2-} ;;
    --built) built=${2-} ;;
    *) fail "unknown argument $1" ;;
  esac
  shift 2 || fail "$1 needs a value"
done
[[ -n $key && -n $feed ]] || fail "usage: make-release.sh --key <private key file> --feed <https address> [--notes <file>] [--url <address>] [--out <folder>] [--built <build folder>] [--tree <folder>]"
[[ $feed == https://* ]] || fail "the feed's address must be https: $feed"
[[ -f $key ]] || fail "no private key at $key"
[[ -z $notes || -f $notes ]] || fail "no release notes at $notes"
openssl pkey -in "$key" -noout -text 2>/dev/null | head -n 1 | grep -q 'ED25519 Private-Key' ||
  fail "$key isn't an Ed25519 private key"
# The raw public key is the last 32 bytes of its DER form.
public=$(openssl pkey -in "$key" -pubout -outform DER | tail -c 32 | base64 -w 0)

if [[ -n $built ]]; then
  [[ -f $built/CMakeCache.txt && -x $built/parleyminder ]] || fail "$built isn't a built build folder"
  build=$(realpath "$built")
else
  build=${PM_BUILD_DIR:-$root/build-release}
  PM_BUILD_DIR=$build PM_BUILD_TYPE=${PM_BUILD_TYPE:-Release} \
    PM_CMAKE_ARGS="${PM_CMAKE_ARGS:-} -DPARLEYMINDER_UPDATE_FEED=$feed -DPARLEYMINDER_UPDATE_KEY=$public -DBUILD_TESTING=OFF -DPARLEYMINDER_BENCH=OFF" \
    "$root/scripts/build.sh" --target parleyminder parleyminder_icons
fi
out=$(realpath -m "${out:-$build/release}")
mkdir -p "$out"

# The build folder has no Info.json: its program states the version compiled in.
program=$("$build/parleyminder" --version)
[[ $program == "Parleyminder "* ]] || fail "the built program doesn't state its version: $program"
program=${program#Parleyminder }

stage=''
trap '[[ -z $stage ]] || rm -rf "$stage"' EXIT
if [[ -z $tree ]]; then
  stage=$(mktemp -d "$out/.stage.XXXXXX")
  tree=$stage/Parleyminder
  cmake --install "$build" --prefix "$tree" >/dev/null
fi
tree=$(realpath "$tree")
[[ -f $tree/Info.json ]] || fail "$tree has no Info.json"
identifier=$(jq -er '.identifier | strings' "$tree/Info.json") || fail "$tree/Info.json names no identifier"
version=$(jq -er '.version | strings' "$tree/Info.json") || fail "$tree/Info.json names no version"
build_number=$(jq -r '.build // "" | strings' "$tree/Info.json")
stated=$version
[[ -z $build_number ]] || stated="$version ($build_number)"
[[ $stated == "$program" ]] ||
  fail "$tree/Info.json says $stated, but the program is $program: nothing was signed"
[[ -x $tree/bin/parleyminder && -x $tree/libexec/parleyminder ]] || fail "$tree holds no program"
# The key is compiled in as its Base64 text.
grep -qaF -- "$public" "$tree/libexec/parleyminder" ||
  fail "$tree/libexec/parleyminder doesn't trust the key $key: nothing was signed"
links=$(find "$tree" -type l -print -quit)
[[ -z $links ]] || fail "$tree holds a link ($links), which the updater refuses: nothing was signed"

name=Parleyminder-$version.tar.gz
archive=$out/$name
tar --create --gzip --sort=name --owner=0 --group=0 --numeric-owner --file "$archive.partial" \
  -C "$(dirname "$tree")" "$(basename "$tree")"
mv -f "$archive.partial" "$archive"
sha256=$(sha256sum "$archive" | cut -d ' ' -f 1)
size=$(stat -c %s "$archive")
# What the updater checks the signature over; Ed25519 signs a whole file, never a stream.
message=$out/.signed-message
printf 'parleyminder-update-v1\n%s\n%s\n%s\n%s\n' "$identifier" "$version" "$build_number" "$sha256" >"$message"
signature=$(openssl pkeyutl -sign -inkey "$key" -rawin -in "$message" | base64 -w 0)
rm -f "$message"

url=${url:-${feed%/*}/$name}
entry=${feed##*/}
entry=${entry%%\?*}
entry=$out/${entry:-latest.json}
jq -n --arg version "$version" --arg build "$build_number" --arg url "$url" --argjson size "$size" \
  --arg sha256 "$sha256" --arg signature "$signature" --rawfile notes "${notes:-/dev/null}" \
  '{version: $version, build: $build, url: $url, size: $size, sha256: $sha256, signature: $signature}
   + (if $notes == "" then {} else {notes: $notes} end)' >"$entry.partial"
mv -f "$entry.partial" "$entry"
echo "Parleyminder $stated: $archive ($size bytes), feed entry $entry"
