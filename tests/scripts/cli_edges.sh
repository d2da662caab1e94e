#!/usr/bin/env bash
# The command line and the profile at their edges: each bad case is one clear line and a
# non-zero exit, never a crash; a read-only profile is read and shown but not written.
# Usage: cli_edges.sh KORVANE SOURCE_DIR
set -uo pipefail
korvane="$1"
d="$(mktemp -d)"
trap 'chmod -R u+w "$d"; rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# refused CODE WHAT ARGS...: exits with CODE and prints exactly one line on stderr.
refused() {
    local want="$1" what="$2"
    shift 2
    local err code
    err="$("$korvane" "$@" 2>&1 >/dev/null)"
    code=$?
    [[ $code -eq $want ]] || fail "$what: exit $code, wanted $want: ${err:0:300}"
    [[ $(printf '%s\n' "$err" | wc -l) -eq 1 ]] || fail "$what: not one line: ${err:0:300}"
    [[ ${#err} -lt 400 ]] || fail "$what: the line is ${#err} characters long"
}

long="$(head -c 100000 /dev/zero | tr '\0' V)"
digits="$(head -c 60000 /dev/zero | tr '\0' 9)"
readonly="$d/ro"
# Exit 2: a bad option; 3: the engine refuses its settings (--sdk is read there).
# case table: exit code | what | arguments (one string, split on '|')
while IFS='|' read -r code what args; do
    [[ -z "$code" || "$code" == \#* ]] && continue
    args="${args//@LONG@/$long}"
    args="${args//@DIGITS@/$digits}"
    args="${args//@D@/$d}"
    # shellcheck disable=SC2206
    argv=($args)
    refused "$code" "$what" "${argv[@]}"
done <<'CASES'
2|long --set key|--data @D@/a --frames 1 --headless --set @LONG@=string:x --set bad
2|long --size|--data @D@/a --frames 1 --headless --size @DIGITS@x720
2|--size past 32 bits|--data @D@/a --frames 1 --headless --size 4294968576x720
2|--size huge both|--data @D@/a --frames 1 --headless --size 4294967296x100
2|--size too small|--data @D@/a --frames 1 --headless --size 63x720
2|--size negative|--data @D@/a --frames 1 --headless --size -1280x720
2|empty --data|--data= --frames 1 --headless
2|empty --scene|--data @D@/a --scene= --frames 1 --headless
2|empty --scene-dump|--data @D@/a --scene-dump=
2|empty --log|--data @D@/a --log= --frames 1 --headless
3|--sdk fill=nan|--data @D@/a --frames 1 --headless --sdk fill=nan
3|--sdk seed=nan|--data @D@/a --frames 1 --headless --sdk seed=nan
3|--sdk memory=inf|--data @D@/a --frames 1 --headless --sdk memory=inf
3|--sdk delay=1e309|--data @D@/a --frames 1 --headless --sdk delay=1e309
3|--sdk close=nan|--data @D@/a --frames 1 --headless --sdk close=nan
2|screenshot folder missing|--data @D@/a --frames 1 --headless --screenshot @D@/no/such/s.png
CASES

# A 100 000-character value is stored, and comes back whole.
"$korvane" --data "$d/v" --set "k=string:$long" --profile-show > "$d/v.show" ||
    fail "long --set value: exit $?"
[[ "$(cut -f3 "$d/v.show")" == "$long" ]] || fail "long --set value not stored whole"
# A 100 000-character key likewise.
"$korvane" --data "$d/v" --set "$long=int:1" --profile-show > "$d/v.show" ||
    fail "long --set key: exit $?"
grep -qxF "$long	int	1" "$d/v.show" || fail "long --set key not stored"

# A screenshot whose writing fails after the run (a full disk) exits non-zero, one error line.
if [[ -w /dev/full ]]; then
    "$korvane" --data "$d/a" --headless --frames 2 --size 160x120 --screenshot /dev/full \
        2>"$d/full.err"
    code=$?
    [[ $code -eq 1 ]] || fail "screenshot on a full disk: exit $code: $(cat "$d/full.err")"
    [[ $(grep -c '^\[error\]' "$d/full.err") -eq 1 ]] || fail "full disk: $(cat "$d/full.err")"
fi

# A read-only profile: read, shown, played with, not written. Root writes anyway, so the
# checks drop that power when run as root.
asUser=()
if [[ $(id -u) -eq 0 ]]; then
    command -v setpriv >/dev/null || { echo "cli_edges: ok (read-only checks skipped)"; exit 0; }
    asUser=(setpriv --bounding-set=-dac_override,-dac_read_search,-fowner,-linux_immutable)
fi
"$korvane" --data "$readonly" --set TotalCash=int:777 --set level1Clear=string:true \
    --profile-show > "$d/ro.want" || fail "making the profile"
for how in file folder; do
    if [[ $how == file ]]; then chmod a-w "$readonly/profile.db"; else chmod a-w "$readonly"; fi
    out="$("${asUser[@]}" "$korvane" --data "$readonly" --profile-show 2>"$d/ro.err")"
    code=$?
    [[ $code -eq 0 ]] || fail "read-only $how: --profile-show exit $code: $(cat "$d/ro.err")"
    [[ "$out" == "$(cat "$d/ro.want")" ]] || fail "read-only $how: entries: $out"
    grep -q "cannot be written; progress this run will not be saved" "$d/ro.err" ||
        fail "read-only $how: $(cat "$d/ro.err")"
    [[ $(grep -c '^\[error\]' "$d/ro.err") -eq 1 ]] || fail "read-only $how: $(cat "$d/ro.err")"
    # A run that changes the profile cannot save it: one error line, a non-zero exit.
    "${asUser[@]}" "$korvane" --data "$readonly" --set TotalCash=int:5 --profile-show \
        > "$d/ro.set" 2>"$d/ro.err"
    code=$?
    [[ $code -eq 1 ]] || fail "read-only $how: unsaved --set exit $code"
    grep -qxP 'TotalCash\tint\t5' "$d/ro.set" || fail "read-only $how: the run's value: $(cat "$d/ro.set")"
    [[ $(grep -c '^\[error\]' "$d/ro.err") -eq 1 ]] || fail "read-only $how: $(cat "$d/ro.err")"
    chmod -R u+w "$readonly"
    cmp -s <("$korvane" --data "$readonly" --profile-show) "$d/ro.want" ||
        fail "read-only $how: the file changed"
done

# Three instances on one new folder at once: each saves.
for i in 1 2 3; do
    "$korvane" --data "$d/race" --set "k$i=int:$i" --profile-show >/dev/null 2>"$d/race$i.err" &
done
wait
show="$("$korvane" --data "$d/race" --profile-show)"
for i in 1 2 3; do
    grep -qxP "k$i\tint\t$i" <<<"$show" || fail "race: k$i lost: $(cat "$d/race$i.err")"
done
echo "cli_edges: ok"
