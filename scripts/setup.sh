#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test the project (the desktop
# application's Qt 6 Widgets included, with a CJK font so that the Chinese texts render and the
# desktop's layout tests measure real glyphs), and the further Debian packages given as arguments
# (scripts/fuzz.sh asks for clang).
set -euo pipefail

packages=(g++ make cmake ninja-build libgtest-dev libgmock-dev qt6-base-dev qt6-base-dev-tools libgl-dev
          fonts-noto-cjk "$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update
  "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
