#!/usr/bin/env bash
# The first-run tutorial teaches without firing: scripted presses skip the intro and pass each
# lesson where its hand points (level1_tutorial.input); the lessons are done, no round is
# spent and no guard is alarmed. Usage: level1_tutorial.sh KORVANE SOURCE_DIR
set -uo pipefail
korvane="$1"
src="$2"
d="$(mktemp -d)"
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$korvane" --headless --scenes "$src/scenes" --scene Level1 --frames 900 --seed 1 --data "$d/p" \
    --input "$src/tests/scripts/level1_tutorial.input" --log "$d/log" 2>/dev/null || fail "exit $?"
"$korvane" --data "$d/p" --profile-show > "$d/show" || fail "--profile-show exit $?"
grep -qxP 'FirstTime\tstring\tFalse' "$d/show" || fail "the lessons are not done: $(cat "$d/show")"
grep -qxP 'TotalBullets\tint\t20' "$d/show" || fail "a round was spent: $(cat "$d/show")"
! grep -q 'hit1.collider\|mn coming here' "$d/log" || fail "a shot or the alarm during the lessons"
echo "ok: four lessons passed, 20 rounds, no alarm"
