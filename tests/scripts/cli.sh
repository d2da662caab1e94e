#!/usr/bin/env bash
# The command-line contract of korvane: stats line, profile entries, bad options,
# a profile overwritten with garbage. Usage: cli.sh KORVANE SOURCE_DIR
set -uo pipefail
korvane="$1"
d="$(mktemp -d)"
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out="$("$korvane" --headless --frames 600 --data "$d/a" --stats 2>/dev/null)" || fail "600 frames exit $?"
stats="$(head -1 <<<"$out")" load="$(sed -n 2p <<<"$out")"
[[ "$stats" =~ ^frames=600\ game_s=10\.000\ wall_ms=[0-9.]+\ us_per_frame_p50=[0-9.]+\ us_per_frame_p99=[0-9.]+\ peak_rss_mib=[0-9.]+$ ]] || fail "stats line: $stats"
[[ "$load" =~ ^load:\ first_frame_ms=[0-9.]+\ first_scene=PellixSplash\ first_scene_ms=[0-9.]+\ slowest_scene=[A-Za-z_0-9]+\ slowest_scene_ms=[0-9.]+\ scenes_loaded=[0-9]+$ ]] || fail "load line: $load"
[[ $(wc -l <<<"$out") -eq 2 ]] || fail "--stats prints two lines: $out"

"$korvane" --headless --frames 30 --data "$d/a" --frame-times "$d/times" 2>/dev/null || fail "--frame-times exit $?"
[[ $(wc -l < "$d/times") -eq 30 ]] || fail "--frame-times wants one line a frame: $(wc -l < "$d/times")"
grep -qxE '29 0\.5000 [0-9]+' "$d/times" || fail "frame-times line form: $(tail -1 "$d/times")"

"$korvane" --data "$d/b" --set TotalCash=int:120 --set SoundOn=string:True --profile-show > "$d/show1" || fail "--set exit $?"
grep -qxP 'TotalCash\tint\t120' "$d/show1" || fail "TotalCash missing: $(cat "$d/show1")"
grep -qxP 'SoundOn\tstring\tTrue' "$d/show1" || fail "SoundOn missing"
"$korvane" --data "$d/b" --profile-show > "$d/show2" || fail "second show"
diff -q "$d/show1" "$d/show2" >/dev/null || fail "entries not persisted"

for bad in "--frames x" "--set NoType" "--set K=bool:1" "--no-such-option" "--size 12"; do
    # shellcheck disable=SC2086
    err="$("$korvane" --headless --data "$d/c" $bad 2>&1 >/dev/null)"
    code=$?
    [[ $code -ne 0 ]] || fail "'$bad' exited 0"
    [[ $(printf '%s\n' "$err" | wc -l) -eq 1 ]] || fail "'$bad' printed more than one line: $err"
done
err="$("$korvane" --headless --data "$d/c" --set K=int:abc 2>&1 >/dev/null)"
[[ $? -ne 0 && -n "$err" ]] || fail "--set K=int:abc accepted"

err="$("$korvane" --headless --data "$d/c" --scene NoSuchScene --frames 1 2>&1 >/dev/null)"
[[ $? -eq 2 ]] || fail "unknown scene must exit 2"
[[ $(printf '%s\n' "$err" | wc -l) -eq 1 ]] || fail "unknown scene: $err"

mkdir -p "$d/g"
head -c 4096 /dev/urandom > "$d/g/profile.db"
err="$("$korvane" --headless --frames 5 --data "$d/g" 2>&1 >/dev/null)" || fail "garbage profile exit $?"
[[ $(grep -c '^\[error\]' <<<"$err") -eq 1 ]] || fail "expected one error line: $err"
grep -q "$d/g/profile.db" <<<"$err" || fail "error line must name the file: $err"
ls "$d/g" | grep -q 'corrupt' || fail "garbage file was not moved aside: $(ls "$d/g")"
"$korvane" --data "$d/g" --profile-show >/dev/null || fail "fresh profile after garbage"
echo "cli: ok"
