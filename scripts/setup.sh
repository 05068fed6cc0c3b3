#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Lumivox need.
# Only missing packages are installed; nothing happens when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache clang-format
  qt6-base-dev qt6-serialport-dev qt6-svg-dev libgl-dev qt6-tools-dev qt6-l10n-tools
  qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  socat xvfb xauth xdotool
  libmosquitto-dev libssl-dev mosquitto openssl
  help2man dpkg-dev file desktop-file-utils appstream shared-mime-info libfile-mimeinfo-perl
  x11-apps x11-utils imagemagick
  fonts-wqy-microhei fonts-dejavu-core fonts-unifont
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
