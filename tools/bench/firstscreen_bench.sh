#!/usr/bin/env bash
# The first screen of plain text and RTF documents of 1 KB, 1 MB, 100 MB and 1 GB: kvxview's time
# from start to the saved picture and its peak memory (best time and largest peak of three runs).
# Each figure's peer column is the bound it must keep (1 second, 64 MB): the first screen costs the
# same whatever the file's size. A figure past its bound fails the benchmark.
#   tools/bench/firstscreen_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
. "$(dirname "$0")/bounds.sh"
bound_s=1
bound_mb=64

# Text: a line of words repeated; RTF: the benchmarks' generated document. The 1 GB files are
# the 100 MB ones ten times over.
line='A line of words as a plain text file holds them, one after another.'
awk -v l="$line" 'BEGIN { for (i = 0; i < 16; i++) printf "%s\r\n", l }' > "$work/1k.txt"
awk -v l="$line" 'BEGIN { for (i = 0; i < 15000; i++) printf "%s\r\n", l }' > "$work/1m.txt"
for _ in $(seq 100); do cat "$work/1m.txt"; done > "$work/100m.txt"
"$(dirname "$0")/make_rtf.py" 1024 "$work/1k.rtf"
"$(dirname "$0")/make_rtf.py" $((1024 * 1024)) "$work/1m.rtf"
"$(dirname "$0")/make_rtf.py" $((100 * 1024 * 1024)) "$work/100m.rtf"
for kind in txt rtf; do
    for _ in $(seq 10); do cat "$work/100m.$kind"; done > "$work/1g.$kind"
done

status=0
for kind in txt rtf; do
    type=4005
    [ "$kind" = rtf ] && type=0
    for size in 1k 1m 100m 1g; do
        args=(--png "$work/out.png")
        [ "$type" != 0 ] && args+=(--type "$type")
        read -r t m < <(measure_three env W16_ROOT="$work/root" "$kvxview" "${args[@]}" \
            "$work/$size.$kind")
        report_bounded "kvxview first screen, $size $kind" picture "$t" "$m" "$bound_s" \
            "$bound_mb" || status=1
    done
done
exit $status
