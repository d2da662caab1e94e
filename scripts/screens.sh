#!/usr/bin/env bash
# Makes every picture of the README with the game itself (headless, the software renderer),
# into docs/screens/. Run it again after a change that shows: the pictures are renewed in one
# step. Usage: scripts/screens.sh [KORVANE]   (default build-asan/korvane, else build/korvane)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
korvane="${1:-}"
for k in "$korvane" "$here/build-asan/korvane" "$here/build/korvane" "$here/build-play/korvane"; do
    [[ -n "$k" && -x "$k" ]] && { korvane="$k"; break; }
done
[[ -x "$korvane" ]] || { echo "screens.sh: no korvane built (scripts/build.sh)" >&2; exit 2; }
out="$here/docs/screens"
in="$out/input"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$here/.ci/lsan.supp:print_suppressions=0"

# shot NAME FRAMES ARGS...: a fresh profile, the picture of the last frame.
shot() {
    local name="$1" frames="$2"
    shift 2
    rm -rf "$work/data"
    "$korvane" --headless --size 1280x720 --data "$work/data" --scenes "$here/scenes" \
        ${frames:+--frames "$frames"} --screenshot "$out/$name.png" "$@" > "$work/log" 2>&1 ||
        { echo "screens.sh: $name failed (exit $?):" >&2; tail -5 "$work/log" >&2; exit 1; }
    echo "$out/$name.png"
}

shot 01-publisher-splash 150 --scene PellixSplash
shot 02-game-splash 150 --scene SplashScreen
shot 03-main-menu 120 --scene MainMenu_New
shot 04-settings 150 --scene MainMenu_New --input "$in/settings.input"
shot 08-store-rifle 120 --scene Store
shot 14-store-short-of-coins 225 --scene Store --set TotalCash=int:100 \
    --input "$here/tests/frontend/scripts/store-short-of-coins.input"
shot 15-mission-selection 150 --scene MissionSelection
shot 16-mission-locked 150 --scene MissionSelection --input "$in/mission-locked.input"
shot 18-mission-loading 180 --scene MissionSelection --input "$in/mission-loading.input"
shot ads-interstitial 500 --scene SplashScreen
shot level1-1-intro 300 --scene Level1
shot level1-2-scope 200 --scene Level1 --set FirstTime=string:False \
    --input "$in/level1-scope.input"
shot level1-2-crosshair 150 --scene Level1 --set FirstTime=string:False \
    --input "$in/level1-unscoped.input"
# The bot plays the mission; the run ends at its result menu, the last frame.
shot level1-4-success "" --scene Level1 --autoplay --seed 7
shot window-demo 120 --scene WindowDemo
# The settings page (its new rows), a rebinding conflict, and the page over the pause menu of
# Level1 (no ad fill: the interstitial the pause asks for would cover it).
shot settings-page 300 --scene MainMenu_New --input "$in/settings-page.input"
shot settings-conflict 300 --scene MainMenu_New --input "$in/settings-conflict.input"
shot settings-pause 400 --scene Level1 --set FirstTime=string:False --sdk nofill \
    --input "$in/settings-pause.input"
shot settings-touch 240 --scene Level1 --set FirstTime=string:False --sdk nofill \
    --set TouchControlsSize=float:140 --set TouchControlsOpacity=float:50 \
    --input "$in/settings-skip-intro.input"
