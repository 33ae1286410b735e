#!/usr/bin/env bash
# The benchmarks' generated plain text: lines of 3 to 18 words, CR LF ends, some PC characters,
# the same bytes every time.
#   tools/bench/make_text.sh SIZE_IN_BYTES OUT
set -euo pipefail
awk -v size="$1" 'BEGIN {
    split("alpha beta gamma delta viewer chunk filter text line word \202t\351", w, " ")
    srand(1); total = 0
    while (total < size) {
        n = 3 + int(rand() * 16); line = w[1 + int(rand() * 11)]
        for (i = 1; i < n; i++) line = line " " w[1 + int(rand() * 11)]
        printf "%s\r\n", line; total += length(line) + 2
    }
}' > "$2"
