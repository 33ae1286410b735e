#!/usr/bin/env bash
# kvxview's hex view of a 1 KB and of a 1 GB file: the time from start to the saved picture and
# the peak memory of the run, best of five. The 1 GB file is sparse, so it costs no disk space;
# the view reads only its first page. Prints "figure<TAB>ours<TAB>peer" lines (no peer figures).
#   tools/bench/kvxview_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
kvxview="$build/bin/kvxview"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
head -c 1024 /dev/urandom > "$work/small.bin"
truncate -s 1G "$work/large.bin"

# Best wall time (seconds) and peak resident memory (MB) of five runs on one file.
measure() {
    local file="$1" best_t="" best_m=""
    for _ in 1 2 3 4 5; do
        W16_ROOT="$work/root" /usr/bin/time -f '%e %M' -o "$work/time" \
            "$kvxview" --type 4001 --png "$work/out.png" "$file" >/dev/null
        read -r t m < "$work/time"
        if [ -z "$best_t" ] || awk "BEGIN{exit !($t < $best_t)}"; then best_t="$t"; fi
        if [ -z "$best_m" ] || [ "$m" -gt "$best_m" ]; then best_m="$m"; fi
    done
    echo "$best_t $((best_m / 1024))"
}

read -r t1 m1 < <(measure "$work/small.bin")
read -r t2 m2 < <(measure "$work/large.bin")
printf 'kvxview hex 1 KB: seconds to picture\t%s\t-\n' "$t1"
printf 'kvxview hex 1 GB: seconds to picture\t%s\t-\n' "$t2"
printf 'kvxview hex 1 KB: peak MB\t%s\t-\n' "$m1"
printf 'kvxview hex 1 GB: peak MB\t%s\t-\n' "$m2"
