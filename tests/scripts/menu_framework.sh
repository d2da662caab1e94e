#!/usr/bin/env bash
# The menu framework's scenes run headless: level pages opened from the profile, the loading
# splash's timeline, and a scripted walk from the menu to a completed level.
# Usage: menu_framework.sh KORVANE SOURCE_DIR
set -uo pipefail
korvane="$1"
src="$2"
d="$(mktemp -d)"
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Mode 0's highest open level 2: buttons 0..2 open, the rest keep their locked state.
"$korvane" --headless --scene menu --frames 120 --data "$d/a" --log "$d/a.log" \
    --set highestUnlockedLevel0=int:2 2>/dev/null || fail "menu exit $?"
[[ "$(grep -E '^\[info\] i = ' "$d/a.log" | tr '\n' ' ')" == "[info] i = 0 [info] i = 1 [info] i = 2 [info] i = 0 " ]] ||
    fail "unlock lines: $(grep 'i = ' "$d/a.log")"
grep -q '^\[error\]' "$d/a.log" && fail "errors in the menu: $(grep '^\[error\]' "$d/a.log")"

# A stored level past the last button: ten open, one "exception: " line, a clean exit.
"$korvane" --headless --scene menu --frames 120 --data "$d/b" --log "$d/b.log" \
    --set highestUnlockedLevel0=int:99 2>/dev/null || fail "menu with 99 exit $?"
[[ $(grep -c '^\[info\] exception: ' "$d/b.log") -eq 1 ]] || fail "exception lines: $(grep exception "$d/b.log")"
grep -q '^\[info\] i = 9$' "$d/b.log" || fail "buttons up to 9 should open"

# The loading splash: the Audience Network load at 1.5 s, the main menu after the 4 s run
# and its half-second wait, "game_started" once.
"$korvane" --headless --scene LoadingSplash --frames 88 --data "$d/c" --log "$d/c1.log" 2>/dev/null || fail "splash exit $?"
grep -q 'fbInterstitialReq' "$d/c1.log" && fail "the Audience Network load came before 1.5 s"
"$korvane" --headless --scene LoadingSplash --frames 92 --data "$d/c" --log "$d/c2.log" 2>/dev/null || fail "splash exit $?"
grep -q 'fbInterstitialReq delegate Invoked' "$d/c2.log" || fail "no Audience Network load by 1.53 s"
rm -rf "$d/c"
"$korvane" --headless --scene LoadingSplash --frames 420 --data "$d/c" --log "$d/c3.log" 2>/dev/null || fail "splash exit $?"
grep -q '^\[info\] show Int Ad$' "$d/c3.log" || fail "no ad branch halfway"
grep -q '^\[info\] scene loaded: MainMenu_New$' "$d/c3.log" || fail "no main menu"
[[ $(grep -c 'game_started' "$d/c/events.log") -eq 1 ]] || fail "game_started: $(cat "$d/c/events.log")"
awk -F'\t' '/game_started/ { if ($1 < 4.45 || $1 > 4.65) exit 1 }' "$d/c/events.log" ||
    fail "the main menu should open about 4.5 s in: $(cat "$d/c/events.log")"

# Menu -> mode 0 -> level 1 -> GamePlay -> Complete twice: paid once, level 1 open.
"$korvane" --headless --scene menu --frames 540 --data "$d/e" --log "$d/e.log" \
    --input "$src/tests/screens/scripts/menu-to-complete.input" 2>/dev/null || fail "walk exit $?"
grep -q '^\[info\] scene loaded: GamePlay$' "$d/e.log" || fail "GamePlay never loaded"
"$korvane" --data "$d/e" --profile-show > "$d/e.show" || fail "profile-show"
grep -qxP 'cash\tfloat\t1000' "$d/e.show" || fail "cash: $(cat "$d/e.show")"
grep -qxP 'highestUnlockedLevel0\tint\t1' "$d/e.show" || fail "highest level: $(cat "$d/e.show")"
echo "ok"
