#!/usr/bin/env bash
# Sets up, builds and runs the application: reads the radio on the serial cable into a data file
# and shows it. With no radio attached (no /dev/ttyUSB* or /dev/ttyACM* device), the virtual radio
# stands in on a pseudo-terminal. Usage: scripts/run.sh [PORT] (a number 1..9, a device, or auto)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel --target rvnp4-cli rvnp4-sim

mkdir -p build/session
data=build/session/radio.Tvd
port=${1:-}
if [ -z "$port" ]; then
  if compgen -G "/dev/ttyUSB*" >/dev/null || compgen -G "/dev/ttyACM*" >/dev/null; then
    port=auto
  else
    port=build/session/virtual-radio
    build/bin/rvnp4-sim --link "$port" --memory build/session/virtual-radio.mem >/dev/null &
    sim=$!
    trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null || true' EXIT
    for _ in $(seq 50); do [ -e "$port" ] && break; sleep 0.1; done
    echo "No radio attached: the virtual radio plays one on $(readlink "$port")."
  fi
fi

build/bin/rvnp4-cli read --port "$port" --out "$data"
build/bin/rvnp4-cli show "$data"
echo
echo "The configuration is in $data. Edit it as CSV and write it back with:"
echo "  build/bin/rvnp4-cli export-csv $data --out channels.csv"
echo "  build/bin/rvnp4-cli import-csv channels.csv --base $data --out $data"
echo "  build/bin/rvnp4-cli write --port PORT --in $data"
