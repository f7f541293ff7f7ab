#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need; skips what is there.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  qt6-base-dev libqt6printsupport6 libgl-dev
  libsqlite3-dev
  googletest libgtest-dev libgmock-dev
  xvfb xauth
  poppler-utils libcups2-dev
  fonts-dejavu-core fonts-liberation2
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
