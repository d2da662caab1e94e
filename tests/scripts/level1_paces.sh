#!/usr/bin/env bash
# Level1 is fair: a bot at a person's pace (--autoplay=human) wins it on at least four of the
# seeds 1-5 from a fresh profile with a quarter of its health left on average, and a careless
# one (--autoplay=careless) loses it on at least four. Each mission the bots play ends in one
# "bot:" line; the first mission of each run is the one counted (2.5 min of play is more
# than either needs). Usage: level1_paces.sh KORVANE SOURCE_DIR
set -uo pipefail
korvane="$1"
scenes="$2/scenes"
d="$(mktemp -d)"
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for style in human careless; do
    for seed in 1 2 3 4 5; do
        "$korvane" --headless --scenes "$scenes" --scene Level1 --autoplay="$style" --frames 9000 \
            --seed "$seed" --data "$d/$style$seed" > "$d/$style$seed.out" 2>/dev/null &
    done
done
wait
line='^bot: result=(won|lost) health=(0|1)\.[0-9]+ shots=[0-9]+ kills=[0-5] seconds=[0-9.]+$'
for f in "$d"/*.out; do
    first="$(grep -m1 '^bot:' "$f")" || fail "$(basename "$f"): no bot line"
    [[ "$first" =~ $line ]] || fail "$(basename "$f"): '$first'"
done
firsts() { for s in 1 2 3 4 5; do grep -m1 '^bot:' "$d/$1$s.out"; done; }
human="$(firsts human)"
wins="$(grep -c 'result=won' <<< "$human")"
(( wins >= 4 )) || fail "the human pace won $wins of 5: $human"
average="$(grep 'result=won' <<< "$human" | sed -E 's/.*health=([0-9.]+).*/\1/' |
    awk '{ s += $1 } END { printf "%.2f", s / NR }')"
awk -v a="$average" 'BEGIN { exit !(a >= 0.25) }' || fail "average health $average: $human"
losses="$(firsts careless | grep -c 'result=lost')"
(( losses >= 4 )) || fail "the careless pace lost $losses of 5: $(firsts careless)"
echo "ok: human won $wins of 5 with $average health on average; careless lost $losses of 5"
