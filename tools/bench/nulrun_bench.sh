#!/usr/bin/env bash
# Long runs of NUL bytes in text files: kvxview's time from start to the saved picture of a 2 GB
# sparse file that holds nothing else, and of one with a line of text before and after the run
# (best of three), and the peak memory of the runs. The peer column is the bound each must keep
# (2 seconds, 64 MB); a figure past its bound fails the benchmark.
#   tools/bench/nulrun_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
. "$(dirname "$0")/bounds.sh"
bound_s=2
bound_mb=64

truncate -s 2G "$work/empty.txt"
truncate -s 2G "$work/framed.txt"
printf 'A line before the run\r\n' | dd of="$work/framed.txt" conv=notrunc status=none
printf 'A line after the run\r\n' |
    dd of="$work/framed.txt" bs=1 seek=$((2 * 1024 * 1024 * 1024 - 22)) conv=notrunc status=none

status=0
for name in empty framed; do
    read -r t m < <(measure_three env W16_ROOT="$work/root" "$kvxview" --type 4005 \
        --png "$work/$name.png" "$work/$name.txt")
    report_bounded "NUL run: 2 GB sparse text ($name)" picture "$t" "$m" "$bound_s" "$bound_mb" ||
        status=1
done
exit $status
