#!/usr/bin/env bash
# Installs what is missing, builds and starts Parleyminder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --target parleyminder
"$root/scripts/install-desktop-entry.sh" "${PM_BUILD_DIR:-$root/build}/parleyminder"
exec "${PM_BUILD_DIR:-$root/build}/parleyminder" "$@"
