#!/usr/bin/env bash
# Sets up, builds and starts the game in a window. Arguments go to korvane.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
# Its own folder: a build without tests must not leave build/ (the tests' default) without them.
BUILD_DIR="$here/build-play" "$here/scripts/build.sh" -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF -DKV_BENCH=OFF
exec "$here/build-play/korvane" "$@"
