#!/usr/bin/env bash
# The same four frames of the game from any build, to compare the look before and after a change:
# Level1's overview, the scope on a guard, the bullet camera's close-up (the fast bot, seed 7,
# which fires at the same frame in every build that keeps the game's behaviour) and the store.
# Usage: scripts/look-frames.sh KORVANE OUTDIR
set -euo pipefail
korvane="${1:?usage: look-frames.sh KORVANE OUTDIR}"
out="${2:?usage: look-frames.sh KORVANE OUTDIR}"
here="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$here/.ci/lsan.supp:print_suppressions=0"

frame() {
    local name="$1" frames="$2"
    shift 2
    rm -rf "$work/data"
    "$korvane" --headless --size 1280x720 --data "$work/data" --frames "$frames" \
        --screenshot "$out/$name.png" "$@" > "$work/log" 2>&1 ||
        { echo "look-frames.sh: $name failed:" >&2; tail -5 "$work/log" >&2; exit 1; }
    echo "$out/$name.png"
}

frame level1-overview 600 --scene Level1 --autoplay --seed 7
frame level1-scope 724 --scene Level1 --autoplay --seed 7
frame level1-bullet-camera 866 --scene Level1 --autoplay --seed 7
frame store 120 --scene Store
