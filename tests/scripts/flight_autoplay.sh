#!/usr/bin/env bash
# The flight template end to end: the bot shoots down fighters in two minutes headless, the
# profile's "cash" holds what they and any ground targets pay, the run logs no error and the
# same seed gives the same log; Escape pauses game time; the menu opens the battle after 3 s.
# Usage: flight_autoplay.sh KORVANE SOURCE_DIR
set -uo pipefail
korvane="$1"
scenes="$2/scenes"
d="$(mktemp -d)"
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run() {  # run NAME: a seeded autoplay of FlightCombat into $d/NAME
    "$korvane" --headless --scenes "$scenes" --scene FlightCombat --autoplay --frames 7200 --seed 3 \
        --data "$d/$1" --log "$d/$1.log" --stats > "$d/$1.stats" 2>/dev/null || fail "$1: exit $?"
    "$korvane" --data "$d/$1" --profile-show > "$d/$1.show" || fail "$1: --profile-show exit $?"
}
run a
kills="$(grep -c '^\[info\] Enemy destroyed: FighterAI(Clone) by Player' "$d/a.log")"
[[ "$kills" -ge 1 ]] || fail "no fighter shot down"
cash="$(grep -P '^cash\tint\t' "$d/a.show" | cut -f3)"
# 1000 a fighter (some may fall to their own side's missiles); ground targets pay 100 to 800.
[[ -n "$cash" && "$cash" -ge $((1000 * kills)) && $((cash % 50)) -eq 0 ]] || fail "cash '$cash' for $kills kills"
! grep -q '^\[error\]' "$d/a.log" || fail "error lines: $(grep '^\[error\]' "$d/a.log" | head -5)"
# Restarts after a lost game run at full speed: two minutes of frames are two minutes of play.
grep -q 'game_s=120.000' "$d/a.stats" || fail "game time: $(cat "$d/a.stats")"
run b
cmp -s "$d/a.log" "$d/b.log" || fail "logs differ between two runs with one seed"

# Escape at 5 s pauses: game time stops there.
printf '5.0 key escape down\n5.1 key escape up\n' > "$d/pause.txt"
"$korvane" --headless --scenes "$scenes" --scene FlightCombat --frames 1200 --seed 3 --data "$d/p" \
    --input "$d/pause.txt" --stats > "$d/p.stats" 2>/dev/null || fail "pause run: exit $?"
game_s="$(sed -n 's/.*game_s=\([0-9.]*\).*/\1/p' "$d/p.stats")"
awk -v s="$game_s" 'BEGIN { exit !(s > 4.9 && s < 5.2) }' || fail "paused game time $game_s"

# The menu loads the battle after 3 s: not at 2.9 s, by 3.1 s.
for frames in 174 186; do
    "$korvane" --headless --scenes "$scenes" --scene Mainmenu --frames "$frames" --seed 3 --data "$d/m" \
        --log "$d/m$frames.log" 2>/dev/null || fail "menu run: exit $?"
done
! grep -q 'scene loaded: FlightCombat' "$d/m174.log" || fail "the battle loaded before 3 s"
grep -q 'scene loaded: FlightCombat' "$d/m186.log" || fail "the battle did not load at 3 s"
echo "ok: $kills fighters shot down, cash $cash"
