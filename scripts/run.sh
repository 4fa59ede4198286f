#!/usr/bin/env bash
# Sets up, builds and starts the desktop application rvnp4. With no radio cable attached (no
# /dev/ttyUSB* or /dev/ttyACM* device) it starts with --demo: a virtual radio plays on port 1
# inside the application, so reading, editing and writing can be tried without a radio.
# Usage: scripts/run.sh [--demo]   (--demo forces the virtual radio even with a cable attached)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRVNP4_BUILD_GUI=ON >/dev/null
cmake --build build --parallel --target rvnp4 rvnp4-cli rvnp4-sim

args=("$@")
if ((${#args[@]} == 0)) && ! compgen -G "/dev/ttyUSB*" >/dev/null && ! compgen -G "/dev/ttyACM*" >/dev/null; then
  echo "No radio cable attached: starting with the demo radio on port 1."
  args=(--demo)
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found (DISPLAY or WAYLAND_DISPLAY): run this from a desktop session." >&2
  exit 1
fi
exec build/bin/rvnp4 "${args[@]}"
