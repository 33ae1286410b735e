#!/usr/bin/env bash
# A 20 MB WordPerfect 5.1 document written by the test kit's writer: kvxview's time to the first
# screen beside wpd2text writing the text of the same file, best of three each; and kvxchunks
# over it in MB/s beside wpd2text. Prints "figure<TAB>ours<TAB>peer"; a peer that is not installed
# gives "-".
#   tools/bench/wp5_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/tools/bench/wp5_gen" "$work/big.wp5" 20
bytes=$(stat -c %s "$work/big.wp5")

# Best wall time (seconds) of three runs of a command, output discarded.
best() {
    local b=""
    for _ in 1 2 3; do
        local t0 t1 d
        t0=$(date +%s.%N); "$@" > /dev/null 2>&1 || true; t1=$(date +%s.%N)
        d=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
        if [ -z "$b" ] || awk "BEGIN{exit !($d < $b)}"; then b="$d"; fi
    done
    echo "$b"
}

view="$(best env W16_ROOT="$work/root" "$build/bin/kvxview" --size 800x600 --png "$work/out.png" "$work/big.wp5")"
chunks="$(best env W16_ROOT="$work/root" "$build/bin/kvxchunks" --type 1038 --quiet "$work/big.wp5")"
peer="-"
if command -v wpd2text >/dev/null; then peer="$(best wpd2text "$work/big.wp5")"; fi
printf 'kvxview 20 MB WP5: seconds to first screen vs wpd2text\t%s\t%s\n' "$view" "$peer"
awk -v n="$bytes" -v o="$chunks" -v p="$peer" 'BEGIN {
    printf "kvxchunks 20 MB WP5, MB/s\t%.1f\t%s\n", n / 1048576 / o, p == "-" ? "-" : sprintf("%.1f", n / 1048576 / p) }'
