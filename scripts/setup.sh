#!/usr/bin/env bash
# Installs, with apt-get, whatever of the build, run and test stack is missing, and any
# further packages named as arguments (the fuzzing script names libFuzzer's).
# The list is the whole stack so that later work never has to change CI.
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache mold pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-multimedia-dev qt6-svg-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev libxcb1-dev
  libcurl4-openssl-dev libssl-dev openssl libsystemd-dev libarchive-dev zlib1g-dev
  libavformat-dev libavcodec-dev libavutil-dev libswresample-dev libavfilter-dev
  libpipewire-0.3-dev pipewire pipewire-bin pipewire-pulse pulseaudio-utils wireplumber dbus dbus-daemon
  libsecret-1-dev libglib2.0-dev libecal2.0-dev evolution-data-server gnome-keyring libsecret-tools
  libglib2.0-bin gvfs gvfs-daemons e2fsprogs mount exfatprogs exfat-fuse ntfs-3g
  libexttextcat-dev libexttextcat-data
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang fonts-dejavu-core xvfb xclip unrtf pandoc attr ffmpeg curl util-linux jq desktop-file-utils xdg-utils python3
  librsvg2-bin appstream xdotool at-spi2-core python3-pyatspi
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
