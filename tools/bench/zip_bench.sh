#!/usr/bin/env bash
# A 100 MB member of generated text deflated by zip -6: the archive filter saving it through the
# chunker (kvxchunks --extract 1 --to FILE) beside unzip -p writing it into a discarded stream,
# best of three each. Prints "figure<TAB>ours<TAB>peer" lines.
#   tools/bench/zip_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
kvxchunks="$build/bin/kvxchunks"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Lines of words drawn from a small vocabulary: text that deflates as prose does.
python3 - "$work/member.txt" <<'PY'
import random, sys
r = random.Random(21)
words = [w for w in ("archive member deflate window chunk entry listing section filter "
                     "engine viewer program comment directory method stored shrunk reduced "
                     "imploded deflated the of and to a in is it that").split()]
with open(sys.argv[1], "w") as f:
    size = 0
    while size < 100 * 1000 * 1000:
        line = " ".join(r.choice(words) for _ in range(r.randint(4, 14))) + "\r\n"
        f.write(line)
        size += len(line)
PY
(cd "$work" && zip -q -6 a.zip member.txt)

. "$(dirname "$0")/best.sh"

ours="$(best "$work" "$kvxchunks" --extract 1 --to "$work/out.txt" "$work/a.zip")"
cmp -s "$work/out.txt" "$work/member.txt" || { echo "zip_bench: the member saved differs" >&2; exit 1; }
peer="$(best "$work" sh -c "unzip -p '$work/a.zip' member.txt > /dev/null")"
printf 'KS89ZIP 100 MB deflated member: seconds to save vs unzip -p\t%s\t%s\n' "$ours" "$peer"
