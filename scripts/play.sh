#!/usr/bin/env bash
# Sets up, builds and starts the game in a window. Arguments go to korvane.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
BUILD_DIR="$here/build" "$here/scripts/build.sh" -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF -DKV_BENCH=OFF
exec "$here/build/korvane" "$@"
