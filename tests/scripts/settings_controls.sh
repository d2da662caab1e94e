#!/usr/bin/env bash
# The controls page end to end: scripted clicks in the main menu raise the sensitivity,
# invert Y and bind fire to the space bar (settings_menu.input); the profile keeps them
# under their own keys; in Level1 the space bar then fires (a round spent, the guards
# alarmed), where with the old profile it does nothing. Usage: settings_controls.sh KORVANE SOURCE_DIR
set -uo pipefail
korvane="$1"
src="$2"
d="$(mktemp -d)"
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$korvane" --headless --scenes "$src/scenes" --scene MainMenu_New --frames 480 --seed 1 \
    --data "$d/p" --input "$src/tests/scripts/settings_menu.input" --log "$d/menu.log" \
    2>/dev/null || fail "menu run exit $?"
"$korvane" --data "$d/p" --profile-show > "$d/show" || fail "--profile-show exit $?"
grep -qxP 'Bind.Fire\tstring\tspace' "$d/show" || fail "fire is not on the space bar: $(cat "$d/show")"
grep -qxP 'InvertY\tstring\tTrue' "$d/show" || fail "Y is not inverted: $(cat "$d/show")"
sens="$(grep -P '^MouseSensitivity\tfloat\t' "$d/show" | cut -f3)"
[ -n "$sens" ] || fail "no sensitivity stored: $(cat "$d/show")"
awk -v s="$sens" 'BEGIN { exit !(s > 2 && s < 3) }' || fail "sensitivity $sens, not about 2.5"

level1() {  # level1 NAME PROFILE: the scripted Level1 run on a copy of PROFILE
    cp -r "$2" "$d/$1"
    "$korvane" --headless --scenes "$src/scenes" --scene Level1 --frames 420 --seed 1 \
        --data "$d/$1" --set FirstTime=string:False --set TotalBullets=int:20 \
        --input "$src/tests/scripts/settings_level1.input" --log "$d/$1.log" 2>/dev/null ||
        fail "$1 run exit $?"
    "$korvane" --data "$d/$1" --profile-show > "$d/$1.show" || fail "$1 --profile-show"
}
mkdir -p "$d/empty"
level1 bound "$d/p"
level1 plain "$d/empty"
grep -q 'mn coming here' "$d/bound.log" || fail "the space bar did not fire: $(tail -5 "$d/bound.log")"
! grep -q 'mn coming here' "$d/plain.log" || fail "the space bar fired without the binding"

# The same push of the mouse up looks at the sky with the old profile and at the ground with
# Y inverted: the last frame is darker by a clear margin.
look() {  # look NAME PROFILE: the last frame's mean brightness, small
    cp -r "$2" "$d/look-$1"
    "$korvane" --headless --scenes "$src/scenes" --scene Level1 --frames 420 --seed 1 --size 320x180 \
        --data "$d/look-$1" --set FirstTime=string:False --set TotalBullets=int:20 \
        --input "$src/tests/scripts/settings_level1.input" --screenshot "$d/$1.png" 2>/dev/null ||
        fail "$1 look run exit $?"
    python3 "$src/tests/scripts/png_mean.py" "$d/$1.png" || fail "$1: no picture"
}
inverted="$(look inverted "$d/p")"
upright="$(look upright "$d/empty")"
awk -v i="$inverted" -v u="$upright" 'BEGIN { exit !(i + 8 < u) }' ||
    fail "the inverted look did not turn the other way (brightness $inverted inverted, $upright not)"
echo "ok: sensitivity $sens, Y inverted, fire on the space bar, the space bar fires in Level1," \
    "and the inverted look turns down where the plain one turns up ($inverted < $upright)"
