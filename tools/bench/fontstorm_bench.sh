#!/usr/bin/env bash
# Font storms: RTF files of about 4 KB whose text changes font or size at every character (sizes
# falling from the largest, many small sizes packed close, styles cycled with the sizes, a table
# of 100 fonts used in turn, words at falling sizes). For each, kvxview's time from start to the
# saved first screen (best of three) and its peak memory (largest of the three); the peer column
# is the bound each must keep (1 second, 64 MB), and a figure past its bound fails the benchmark.
#   tools/bench/fontstorm_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
kvxview="$build/bin/kvxview"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bound_s=1
bound_mb=64

python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
head = "{\\rtf1\\ansi "
def storm(name, prefix, item):
    s, i = prefix, 0
    while len(s) < 4000:
        s += item(i)
        i += 1
    open("%s/%s.rtf" % (work, name), "w").write(s + "}")
storm("falling", head, lambda i: "\\fs%d x" % (1638 - 3 * i))
storm("packed", head + "x", lambda i: "\\fs%dx" % (2 + 2 * i))
storm("styles", head, lambda i: "\\fs%d%s%s%s%s x\\plain " % (
    100 + 7 * i, "\\b" if i & 1 else "", "\\i" if i & 2 else "",
    "\\ul" if i & 4 else "", "\\strike" if i & 8 else ""))
families = ["fswiss", "froman", "fmodern", "fscript", "fdecor", "fnil"]
table = head + "{\\fonttbl" + "".join(
    "{\\f%d\\%s Face%d;}" % (k, families[k % 6], k) for k in range(100)) + "}"
storm("fonts", table, lambda i: "\\f%d\\fs%d x" % (i % 100, 20 + 9 * i))
storm("words", head, lambda i: "\\fs%d storm of words " % (1638 - 5 * i))
PY

status=0
for name in falling packed styles fonts words; do
    best_t="" best_m=""
    for _ in 1 2 3; do
        W16_ROOT="$work/root" /usr/bin/time -f '%e %M' -o "$work/time" \
            "$kvxview" --png "$work/$name.png" "$work/$name.rtf" >/dev/null
        read -r t m < "$work/time"
        if [ -z "$best_t" ] || awk "BEGIN{exit !($t < $best_t)}"; then best_t="$t"; fi
        if [ -z "$best_m" ] || [ "$m" -gt "$best_m" ]; then best_m="$m"; fi
    done
    best_m=$((best_m / 1024))
    printf 'font storm %s (4 KB RTF): seconds to first screen\t%s\t%s\n' "$name" "$best_t" "$bound_s"
    printf 'font storm %s (4 KB RTF): peak MB\t%s\t%s\n' "$name" "$best_m" "$bound_mb"
    if awk "BEGIN{exit !($best_t > $bound_s)}" || [ "$best_m" -gt "$bound_mb" ]; then
        echo "fontstorm_bench: $name took $best_t s and $best_m MB, past its bound" >&2
        status=1
    fi
done
exit $status
