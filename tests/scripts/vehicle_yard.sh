#!/usr/bin/env bash
# The vehicle yard runs its 30 s headless without an error line (the tank's rocket reaches
# its post, the transport escapes), and --validate refuses an escape flight given one point,
# naming file, object and field. Usage: vehicle_yard.sh KORVANE SOURCE_DIR
set -uo pipefail
korvane="$1"
scenes="$2/scenes"
d="$(mktemp -d)"
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$korvane" --headless --scenes "$scenes" --scene VehicleYard --frames 1800 --data "$d/data" \
    --log "$d/run.log" 2>/dev/null || fail "run: exit $?"
! grep -q '^\[error\]' "$d/run.log" || fail "error lines: $(grep '^\[error\]' "$d/run.log" | head -5)"
grep -q 'i have hit player' "$d/run.log" || fail "the tank's rocket never reached the post"
grep -q 'HelIForwardPoint' "$d/run.log" || fail "the escape never saw its marker"

cp -r "$scenes" "$d/scenes"
sed -i 's/"targetPoints": \["EscapeClimb", "EscapeAway"\]/"targetPoints": ["EscapeClimb"]/' \
    "$d/scenes/VehicleYard.json"
out="$("$korvane" --validate --scenes "$d/scenes" 2>&1)" && fail "--validate passed one point"
[[ "$out" == *"VehicleYard.json: Escape: FlyHeliAtPath.targetPoints: needs at least 2 entries, has 1"* ]] ||
    fail "--validate said: $out"
echo ok
