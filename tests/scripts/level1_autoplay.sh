#!/usr/bin/env bash
# The first mission end to end: the bot wins Level1 headless from a fresh profile and the run
# ends at the success menu, the profile holds what a won first mission pays, the same seed
# gives the same run byte for byte, and the run logs no error. Usage: level1_autoplay.sh KORVANE SOURCE_DIR
set -uo pipefail
korvane="$1"
scenes="$2/scenes"
d="$(mktemp -d)"
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run() {  # run NAME: a seeded autoplay of Level1 into $d/NAME
    "$korvane" --headless --scenes "$scenes" --scene Level1 --autoplay --frames 36000 --seed 7 \
        --data "$d/$1" --log "$d/$1.log" --stats > "$d/$1.stats" 2>/dev/null || fail "$1: exit $?"
    "$korvane" --data "$d/$1" --profile-show > "$d/$1.show" || fail "$1: --profile-show exit $?"
}
run a
show="$d/a.show"
grep -qxP 'level1Clear\tstring\ttrue' "$show" || fail "Level1 not cleared: $(cat "$show")"
grep -qP '^FirstTime\t' "$show" || fail "the tutorial did not finish: $(cat "$show")"
# Five guards at 30 coins each and the 300 bonus, paid once.
grep -qxP 'TotalCash\tint\t450' "$show" || fail "reward: $(cat "$show")"
# The rifle's minimum for Level1 with the starting rifle is 20; every shot spends one.
bullets="$(grep -P '^TotalBullets\t' "$show" | cut -f3)"
[[ -n "$bullets" && "$bullets" -ge 0 && "$bullets" -lt 20 ]] || fail "bullets: '$bullets'"
! grep -q '^\[error\]' "$d/a.log" || fail "error lines: $(grep '^\[error\]' "$d/a.log" | head -5)"
# Started on the mission, the bot ends the run at its result menu, long before the frame cap.
grep -q 'autoplay: the mission is over; the run ends' "$d/a.log" || fail "the run did not end"
frames="$(grep -oP '^frames=\K[0-9]+' "$d/a.stats")"
[[ -n "$frames" && "$frames" -lt 36000 ]] || fail "the run went on to frame ${frames:-?}"

run b
cmp -s "$d/a.show" "$d/b.show" || fail "profiles differ between two runs with one seed"
cmp -s "$d/a.log" "$d/b.log" || fail "logs differ between two runs with one seed"
echo "ok: Level1 won with $((20 - bullets)) shots"
