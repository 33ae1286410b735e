#!/usr/bin/env bash
# Throughput of the chunker with its filters, every figure from `kvxchunks --quiet` (the chunks
# made, nothing printed): a 100 MB text file beside iconv -f CP437 -t UTF-8 over the same file; a
# generated RTF document of 10 MB and of 100 MB, seconds per MB each, so that the pair shows
# whether the time grows with the size or faster; 100 MB of RTF beside unrtf --text of the 10 MB
# file (unrtf's time grows faster than its file, so it is given the smaller one); peak memory of
# 100 MB beside 1 MB; memcpy's MiB/s on this machine beside the chunker's, for scale; and the
# seconds per MB of the part of a 1 GB RTF file chunked up to the most chunks a section holds
# (kvxchunks then exits 4, saying how far it read) beside the 100 MB file's.
# Prints "figure<TAB>ours<TAB>peer" lines; times are the best of three runs.
#   tools/bench/chunks_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
tool="$build/bin/kvxchunks"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

make_text() { "$(dirname "$0")/make_text.sh" "$@"; }

mb=$((1024 * 1024))
make_text $((100 * mb)) "$dir/big.txt"
make_text $((1 * mb)) "$dir/small.txt"
"$(dirname "$0")/make_rtf.py" $((10 * mb)) "$dir/ten.rtf"
"$(dirname "$0")/make_rtf.py" $((100 * mb)) "$dir/big.rtf"
size() { stat -c %s "$1"; }

seconds() { # the best of three runs of a command, output discarded
    local best=""
    for _ in 1 2 3; do
        local t0 t1
        # Status 4: a section reached the most chunks it holds, which the 1 GB row measures.
        t0=$(date +%s.%N); "$@" > /dev/null 2>&1 || [ $? -eq 4 ]; t1=$(date +%s.%N)
        best=$(awk -v a="$t0" -v b="$t1" -v best="$best" 'BEGIN { d = b - a; print (best == "" || d < best) ? d : best }')
    done
    echo "$best"
}
text=$(seconds "$tool" --type 4004 --quiet "$dir/big.txt")
iconv_t=$(seconds iconv -f CP437 -t UTF-8 "$dir/big.txt")
printf 'kvxchunks --quiet 100 MB text vs iconv, seconds\t%s\t%s\n' "$text" "$iconv_t"
rtf10=$(seconds "$tool" --quiet "$dir/ten.rtf")
rtf100=$(seconds "$tool" --quiet "$dir/big.rtf")
awk -v a="$rtf100" -v na="$(size "$dir/big.rtf")" -v b="$rtf10" -v nb="$(size "$dir/ten.rtf")" \
    -v m="$mb" 'BEGIN { printf "kvxchunks --quiet RTF s/MB, 100 MB vs 10 MB\t%.4f\t%.4f\n", a / (na / m), b / (nb / m) }'
unrtf_t="-"
if command -v unrtf >/dev/null; then unrtf_t=$(seconds unrtf --text "$dir/ten.rtf"); fi
printf 'kvxchunks --quiet 100 MB RTF vs unrtf --text 10 MB, seconds\t%s\t%s\n' "$rtf100" "$unrtf_t"

# memcpy's speed from one 64 MB block into another, both touched first, for scale beside the chunker's.
memcpy_mib=$(python3 -c '
import time
b = bytearray(64 << 20); d = bytearray(64 << 20); d[:] = b; best = 0
for _ in range(10):
    t = time.perf_counter(); d[:] = b; best = max(best, 64 / (time.perf_counter() - t))
print("%.0f" % best)')
awk -v n="$(size "$dir/big.txt")" -v t="$text" -v m="$memcpy_mib" -v mb="$mb" \
    'BEGIN { printf "kvxchunks --quiet 100 MB text MiB/s vs memcpy\t%.1f\t%s\n", n / mb / t, m }'
awk -v n="$(size "$dir/big.rtf")" -v t="$rtf100" -v m="$memcpy_mib" -v mb="$mb" \
    'BEGIN { printf "kvxchunks --quiet 100 MB RTF MiB/s vs memcpy\t%.1f\t%s\n", n / mb / t, m }'

rss() { /usr/bin/time -f %M "$@" 2>&1 > /dev/null | tail -1; }
big=$(rss "$tool" --type 4004 --quiet "$dir/big.txt")
small=$(rss "$tool" --type 4004 --quiet "$dir/small.txt")
awk -v b="$big" -v s="$small" \
    'BEGIN { printf "kvxchunks peak memory 100 MB vs 1 MB text, MB\t%.1f\t%.1f\n", b / 1024, s / 1024 }'

# A 1 GB RTF file is chunked up to the limit of a section: the seconds per MB of the part read.
"$(dirname "$0")/make_rtf.py" $((1024 * mb)) "$dir/huge.rtf"
huge=$(seconds "$tool" --quiet "$dir/huge.rtf")
read_to=$("$tool" --quiet "$dir/huge.rtf" 2>&1 >/dev/null | sed -n 's/.*read to byte \([0-9]*\).*/\1/p' || true)
awk -v a="$huge" -v na="${read_to:-0}" -v b="$rtf100" -v nb="$(size "$dir/big.rtf")" -v m="$mb" \
    'BEGIN { printf "kvxchunks --quiet RTF s/MB, the %.0f MB of 1 GB chunked to the limit vs 100 MB\t%.4f\t%.4f\n", na / m, (na ? a / (na / m) : 0), b / (nb / m) }'
rm -f "$dir/huge.rtf"
