#!/usr/bin/env bash
# The campaign soak: the fast bot plays the whole game from a fresh profile, from the first
# splash to the last mission, once per seed, in the given build (default: the sanitizer
# build, so any ASan, UBSan or leak report fails it). Fails on a sanitizer report, an error
# line in the log, a lost mission, or fewer missions won than the scene list has.
# Usage: scripts/soak.sh [BUILD_DIR] [SEED...]   (seeds default to 7 and 11)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-asan}"
shift || true
seeds=("$@")
[[ ${#seeds[@]} -gt 0 ]] || seeds=(7 11)
missions=$(grep -cE '^Level[1-9]$' "$here/scenes/build.list")
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$here/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

soak() {
    local seed=$1 d="$work/seed$1"
    mkdir -p "$d"
    local t0=$SECONDS
    if ! "$build/korvane" --headless --autoplay --seed "$seed" --frames 2000000 \
        --data "$d/data" --log "$d/log" >"$d/out" 2>"$d/err"; then
        echo "soak seed $seed: korvane failed"; tail -40 "$d/err"; return 1
    fi
    local line
    line=$(grep '^bot: campaign' "$d/out" || true)
    echo "soak seed $seed: ${line:-no campaign line} ($((SECONDS - t0)) s)"
    grep '^bot: result=' "$d/out" | sed 's/^/    /'
    if grep -q '^\[error\]' "$d/log"; then echo "soak seed $seed: error lines:"; grep '^\[error\]' "$d/log" | head; return 1; fi
    if grep -q 'result=lost' "$d/out"; then echo "soak seed $seed: a mission was lost"; return 1; fi
    if [[ -s "$d/err" ]] && grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$d/err"; then
        echo "soak seed $seed: sanitizer report"; head -60 "$d/err"; return 1
    fi
    [[ "$line" == "bot: campaign won=$missions/9 "* ]] || { echo "soak seed $seed: expected won=$missions/9"; return 1; }
    # The money: every win paid kills x 30 + 300, the store took what the bot bought.
    local earned spent cash
    earned=$(sed -n 's/^bot: result=won .* kills=\([0-9]*\) .*/\1/p' "$d/out" | awk '{ s += $1 * 30 + 300 } END { print s + 0 }')
    spent=$(sed -n 's/.*autoplay: pressed BUY (\([0-9]*\) coins).*/\1/p' "$d/log" | awk '{ s += $1 } END { print s + 0 }')
    cash=$(sed -n 's/.* coins=\([0-9]*\) .*/\1/p' <<<"$line")
    [[ "$cash" -eq $((earned - spent)) ]] || { echo "soak seed $seed: coins $cash, but earned $earned and spent $spent"; return 1; }
    # Analytics: one game start, a start and a completion for every mission, no failure.
    local ev="$d/data/events.log"
    [[ $(grep -c 'game_started$' "$ev") -eq 1 && $(grep -c '_started$' "$ev") -eq $((missions + 1)) &&
       $(grep -c '_completed$' "$ev") -eq "$missions" && $(grep -c '_failed$' "$ev") -eq 0 ]] ||
        { echo "soak seed $seed: events.log:"; cat "$ev"; return 1; }
}

pids=()
for s in "${seeds[@]}"; do soak "$s" > "$work/report$s" 2>&1 & pids+=($!); done
rc=0
for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || rc=1
    cat "$work/report${seeds[$i]}"
done
exit $rc
