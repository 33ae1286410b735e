#!/usr/bin/env bash
# Benchmark of the chunker with the plain-text filter: kvxchunks over a 100 MB text file in MB/s
# beside iconv -f CP437 -t UTF-8 over the same file, and the peak memory of kvxchunks on 100 MB
# beside 1 MB (the chunker keeps 50 chunks whatever the size). Prints "figure<TAB>ours<TAB>peer".
#   tools/bench/chunks_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
tool="$build/bin/kvxchunks"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

# Lines of words of 3 to 18 words, CR LF ends, some PC characters; deterministic.
make_text() {
    awk -v size="$1" 'BEGIN {
        split("alpha beta gamma delta viewer chunk filter text line word \202t\351", w, " ")
        srand(1); total = 0
        while (total < size) {
            n = 3 + int(rand() * 16); line = w[1 + int(rand() * 11)]
            for (i = 1; i < n; i++) line = line " " w[1 + int(rand() * 11)]
            printf "%s\r\n", line; total += length(line) + 2
        }
    }' > "$2"
}
make_text $((100 * 1024 * 1024)) "$dir/big.txt"
make_text $((1024 * 1024)) "$dir/small.txt"
bytes=$(stat -c %s "$dir/big.txt")

seconds() { # the best of three runs of a command, output discarded
    local best=""
    for _ in 1 2 3; do
        local t0 t1
        t0=$(date +%s.%N); "$@" > /dev/null; t1=$(date +%s.%N)
        best=$(awk -v a="$t0" -v b="$t1" -v best="$best" 'BEGIN { d = b - a; print (best == "" || d < best) ? d : best }')
    done
    echo "$best"
}
ours=$(seconds "$tool" --type 4004 "$dir/big.txt")
peer=$(seconds iconv -f CP437 -t UTF-8 "$dir/big.txt")
awk -v n="$bytes" -v o="$ours" -v p="$peer" \
    'BEGIN { printf "kvxchunks 100 MB text, MB/s\t%.1f\t%.1f\n", n / 1048576 / o, n / 1048576 / p }'

rss() { /usr/bin/time -f %M "$@" 2>&1 > /dev/null | tail -1; }
big=$(rss "$tool" --type 4004 --quiet "$dir/big.txt")
small=$(rss "$tool" --type 4004 --quiet "$dir/small.txt")
awk -v b="$big" -v s="$small" \
    'BEGIN { printf "kvxchunks peak memory 100 MB vs 1 MB, MB\t%.1f\t%.1f\n", b / 1024, s / 1024 }'
