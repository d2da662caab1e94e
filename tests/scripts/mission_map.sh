#!/usr/bin/env bash
# The mission map headless: a fresh profile gets nine "false" flags and mission 1 as the
# current place; with missions 1 and 2 cleared the current place is mission 3; the map sends
# no mission event; and the scripted taps (the current place, then play) load Level1.
# Usage: mission_map.sh KORVANE SOURCE_DIR
set -uo pipefail
korvane="$1"
src="$2"
d="$(mktemp -d)"
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$korvane" --headless --scenes "$src/scenes" --scene MissionMap --frames 120 --data "$d/fresh" \
    --log "$d/fresh.log" 2>/dev/null || fail "fresh: exit $?"
"$korvane" --data "$d/fresh" --profile-show > "$d/fresh.show" || fail "--profile-show exit $?"
[[ "$(grep -cP '^level[1-9]Clear\tstring\tfalse$' "$d/fresh.show")" == 9 ]] ||
    fail "nine false flags: $(cat "$d/fresh.show")"
grep -qx '\[info\] caught current open mission: 0' "$d/fresh.log" || fail "fresh: no current mission 0"
! grep -q 'level_' "$d/fresh/events.log" 2>/dev/null || fail "a mission event: $(grep level_ "$d/fresh/events.log")"

"$korvane" --headless --scenes "$src/scenes" --scene MissionMap --frames 120 --data "$d/two" \
    --set level1Clear=string:true --set level2Clear=string:true --log "$d/two.log" 2>/dev/null ||
    fail "two: exit $?"
grep -qx '\[info\] caught current open mission: 2' "$d/two.log" || fail "two cleared: no current mission 2"
! grep -q 'level_' "$d/two/events.log" 2>/dev/null || fail "a mission event after two cleared"

"$korvane" --headless --scenes "$src/scenes" --scene MissionMap --frames 420 --data "$d/play" \
    --input "$src/tests/frontend/scripts/map-play-current.input" --log "$d/play.log" 2>/dev/null ||
    fail "play: exit $?"
grep -qx '\[info\] scene loaded: Level1' "$d/play.log" || fail "Level1 did not load: $(tail -5 "$d/play.log")"
! grep -q '^\[error\]' "$d/play.log" || fail "error lines: $(grep '^\[error\]' "$d/play.log" | head -3)"
echo "ok: markers, no mission event, and play loads Level1"
