#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR) with $JOBS jobs (default: every core).
# Extra arguments go to CMake.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}"
