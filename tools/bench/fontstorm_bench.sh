#!/usr/bin/env bash
# Font storms: RTF files of about 4 KB whose text changes font or size at every character (sizes
# falling from the largest, many small sizes packed close, styles cycled with the sizes, a table
# of 100 fonts used in turn, words at falling sizes). For each, kvxview's time from start to the
# saved first screen (best of three) and its peak memory (largest of the three); the peer column
# is the bound each must keep (1 second, 64 MB), and a figure past its bound fails the benchmark.
#   tools/bench/fontstorm_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
. "$(dirname "$0")/bounds.sh"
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
    read -r t m < <(measure_three env W16_ROOT="$work/root" "$kvxview" --png "$work/$name.png" \
        "$work/$name.rtf")
    report_bounded "font storm $name (4 KB RTF)" "first screen" "$t" "$m" "$bound_s" \
        "$bound_mb" || status=1
done
exit $status
