#!/usr/bin/env bash
# The assault yard end to end: a minute headless with no error line, the dog's attack, an
# assault soldier's shots and the sentry's alarm in the log; the bot shooting the lock once
# no enemy is left; and --validate refusing a dog without its attack path.
# Usage: assault_yard.sh KORVANE SOURCE_DIR
set -uo pipefail
korvane="$1"
src="$2"
d="$(mktemp -d)"
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$korvane" --headless --scene AssaultYard --frames 3600 --data "$d/a" --log "$d/a.log" 2>/dev/null ||
    fail "AssaultYard exit $?"
! grep -q '^\[error\]' "$d/a.log" || fail "error lines: $(grep '^\[error\]' "$d/a.log" | head -3)"
for line in "watchful soldier raises the alarm" "dog runs to its attack path" "dog on its attack path" \
    "Dog attacks" "playing audio" "mn coming here"; do
    grep -qF "$line" "$d/a.log" || fail "no '$line' in the log"
done

"$korvane" --headless --scene AssaultYard --frames 2400 --autoplay --seed 1 --set TotalBullets=int:40 \
    --data "$d/b" --log "$d/b.log" 2>/dev/null || fail "autoplay exit $?"
grep -qF "autoplay: shot" "$d/b.log" || fail "the bot never fired"
grep -qF "lock hit" "$d/b.log" || fail "the bot did not shoot the lock"
grep -q "autoplay: shot .* at the lock" "$d/b.log" || fail "no shot at the lock"

"$korvane" --validate >/dev/null || fail "--validate on the shipped scenes"
cp -r "$src/scenes" "$d/scenes"
sed -i 's/"DogFollowAI.attackPathStart": "DogPath\/W0",//' "$d/scenes/AssaultYard.json"
out="$("$korvane" --validate --scenes "$d/scenes")" && fail "--validate took a dog without attackPathStart"
grep -qF "AssaultYard.json: Dog: DogFollowAI.attackPathStart: required" <<<"$out" ||
    fail "the refusal names the field: $out"
echo ok
