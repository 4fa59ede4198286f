#!/usr/bin/env bash
# Sets up, builds and starts the application. Until the desktop application exists this builds
# the core and runs its tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/test.sh build
