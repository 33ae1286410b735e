#!/usr/bin/env bash
# Drawings written by the test kit's writers, shown by kvxview from start to the saved picture:
# its best seconds of two runs and the peak memory of that run. No peer reads these formats, so
# the peer column is "-". One block of rows a format; a format's rows say its sizes.
# Prints "figure<TAB>ours<TAB>peer" lines.
#   tools/bench/drawing_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
kvxview="$build/bin/kvxview"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/best.sh"

# show NAME FILE ARGS...: the rows of one file shown with the arguments given.
show() {
    local name="$1" file="$2"
    shift 2
    read -r t mb < <(best_mb "$work" 2 env W16_ROOT="$work/root" "$kvxview" --size 800x600 "$@" \
        --png "$work/out.png" "$file")
    printf '%s: s\t%s\t-\n' "$name" "$t"
    printf '%s: peak MB\t%s\t-\n' "$name" "$mb"
}

# Micrografx drawings of 100,000 and 1,000,000 objects, read whole (their one section is the
# shown one).
for n in 100000 1000000; do
    "$build/tools/bench/drawing_gen" drw "$work/d$n.drw" "$n"
    show "kvxview --first-screen Micrografx drawing of $n objects" "$work/d$n.drw" --first-screen
done
