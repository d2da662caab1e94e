#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test.
# Extra arguments go to CMake (CI adds -DKV_WERROR=ON).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
build="$here/build-asan"
# -g1: line tables for the sanitizers' reports, without the full debug info that slows the link.
# -O1: the sanitizers' own advice; the bots' missions and the soak run three times faster than at
# -O0, for a somewhat longer build, and the reports keep their lines.
BUILD_DIR="$build" "$here/scripts/build.sh" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DKV_SANITIZE=ON -DKV_BENCH=OFF "$@"
export ASAN_OPTIONS="abort_on_error=1"
export LSAN_OPTIONS="suppressions=$here/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy
cd "$build"
ctest --output-on-failure -j"${JOBS:-$(nproc)}" --timeout 300
