#!/usr/bin/env bash
# kvxview's text work over generated RTF documents whose one occurrence of a word stands on the
# last page: --text over 100 MB beside unrtf --text (goal: ratio below 1, our peak under 64 MB),
# and --find of that word over 10 MB and 100 MB beside unrtf --text | grep -F (goal: the 100 MB
# find at most 11 times the 10 MB one, its peak memory within 1.5 times). kvxview runs best of
# three; unrtf, which takes minutes over 100 MB, runs once a size, its text written to a file and
# grep -F timed over that file, the pipe's time taken as the sum of the two.
# Prints "figure<TAB>ours<TAB>peer" lines; without unrtf the peer figures are "-".
#   tools/bench/text_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
kvxview="$build/bin/kvxview"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
word=quillwort

# "seconds peak_MB" of one run of a command, its output thrown away.
run() {
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1 || true
    local t m
    read -r t m < <(tail -n 1 "$work/time")
    echo "$t $((m / 1024))"
}

# "seconds peak_MB" of the best of three runs (the least time, the greatest peak).
best() {
    local bt="" bm=0 t m
    for _ in 1 2 3; do
        read -r t m < <(run "$@")
        if [ -z "$bt" ] || awk "BEGIN{exit !($t < $bt)}"; then bt="$t"; fi
        if [ "$m" -gt "$bm" ]; then bm="$m"; fi
    done
    echo "$bt $bm"
}

# "seconds peak_MB" of unrtf --text | grep -F over a file, and unrtf's own "seconds peak_MB".
peer() {
    local rtf="$1" ut um gt gm
    if ! command -v unrtf >/dev/null; then
        echo "- - - -"
        return
    fi
    /usr/bin/time -f '%e %M' -o "$work/time" unrtf --text "$rtf" >"$work/unrtf.txt" 2>/dev/null
    read -r ut um < <(tail -n 1 "$work/time")
    read -r gt gm < <(run grep -F "$word" "$work/unrtf.txt")
    rm -f "$work/unrtf.txt"
    um=$((um / 1024))
    echo "$(awk "BEGIN{print $ut + $gt}") $((um > gm ? um : gm)) $ut $um"
}

view=(env W16_ROOT="$work/root" "$kvxview")

# A run of kvxview that must succeed, before it is measured.
check() {
    if ! "${view[@]}" "$@" >/dev/null 2>"$work/err"; then
        echo "text_bench: kvxview $* failed: $(cat "$work/err")" >&2
        exit 1
    fi
}

for mb in 10 100; do
    tools/bench/make_rtf.py $((mb * 1024 * 1024)) "$work/doc$mb.rtf" "$word"
    check --find "$word" "$work/doc$mb.rtf"
done
check --text "$work/doc100.rtf"
read -r find10_t find10_m < <(best "${view[@]}" --find "$word" "$work/doc10.rtf")
read -r find100_t find100_m < <(best "${view[@]}" --find "$word" "$work/doc100.rtf")
read -r text100_t text100_m < <(best "${view[@]}" --text "$work/doc100.rtf")
read -r pf10_t pf10_m _ _ < <(peer "$work/doc10.rtf")
read -r pf100_t pf100_m pt100_t pt100_m < <(peer "$work/doc100.rtf")

ratio() { if [ "$2" = "-" ]; then echo "-"; else awk "BEGIN{printf \"%.2f\", $1 / $2}"; fi; }
printf 'kvxview --text 100 MB RTF: seconds vs unrtf --text\t%s\t%s\n' "$text100_t" "$pt100_t"
printf 'kvxview --text 100 MB RTF: peak MB vs unrtf --text\t%s\t%s\n' "$text100_m" "$pt100_m"
printf 'kvxview --find 10 MB RTF: seconds vs unrtf|grep -F\t%s\t%s\n' "$find10_t" "$pf10_t"
printf 'kvxview --find 100 MB RTF: seconds vs unrtf|grep -F\t%s\t%s\n' "$find100_t" "$pf100_t"
printf 'kvxview --find 10 MB RTF: peak MB vs unrtf|grep -F\t%s\t%s\n' "$find10_m" "$pf10_m"
printf 'kvxview --find 100 MB RTF: peak MB vs unrtf|grep -F\t%s\t%s\n' "$find100_m" "$pf100_m"
printf 'kvxview --find time 100 MB / 10 MB vs peer\t%s\t%s\n' \
    "$(ratio "$find100_t" "$find10_t")" "$(ratio "$pf100_t" "$pf10_t")"
printf 'kvxview --find peak 100 MB / 10 MB vs peer\t%s\t%s\n' \
    "$(ratio "$find100_m" "$find10_m")" "$(ratio "$pf100_m" "$pf10_m")"
