#!/usr/bin/env bash
# Captures what the game plays, as a player would hear it, into a WAV file:
#   scripts/capture-audio.sh MISSION OUT.wav [SECONDS]
# The game runs in a window-less real-time run with SDL's disk audio driver (44.1 kHz float
# stereo) and the fast bot, on a fresh profile with the sound and music switches on; sox
# converts the raw stream. Needs the Release build scripts/play.sh makes (build-play/) and sox.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
mission="${1:?usage: capture-audio.sh MISSION OUT.wav [SECONDS]}"
out="${2:?usage: capture-audio.sh MISSION OUT.wav [SECONDS]}"
seconds="${3:-120}"
command -v sox >/dev/null || { echo "capture-audio: sox is not installed (apt-get install sox)" >&2; exit 2; }
game="${KORVANE:-$here/build-play/korvane}"  # KORVANE= another build
[[ -x "$game" ]] || { echo "capture-audio: no $game; run scripts/play.sh --frames 1 first, or set KORVANE" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A window is needed for real-time audio: a virtual display when there is none.
run=()
if [[ -z "${DISPLAY:-}" ]]; then run=(xvfb-run -a -s "-screen 0 1280x720x24"); fi
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw" \
    "${run[@]}" "$game" --scene "$mission" --autoplay --frames $((seconds * 60)) \
    --data "$work/data" --set SoundOn=string:True --set MusicOn=string:True >/dev/null
sox -t raw -r 44100 -e floating-point -b 32 -c 2 "$work/out.raw" -b 16 "$out"
sox "$out" -n stat 2>&1 | grep -E "Maximum amplitude|RMS +amplitude|Length" || true
