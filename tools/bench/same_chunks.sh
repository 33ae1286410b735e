#!/usr/bin/env bash
# Whether two builds make the same chunks of plain text: the benchmarks' 100 MB text, and every
# case of the plain-text filter's damaged-file sweep (its fixtures whole, cut short and with bytes
# flipped), each through kvxchunks of both builds, whose decoded chunks (every content byte and
# token, each chunk's length and continuation) must be the same. Prints one line per difference
# and a total; exits 1 when any differ.
#   tools/bench/same_chunks.sh OLD_BUILD_DIRECTORY NEW_BUILD_DIRECTORY
set -uo pipefail
old="$1/bin/kvxchunks"
new="$2/bin/kvxchunks"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/cases"
"$2/tools/fuzz/ks89text_sweep" --write "$work/cases" > /dev/null || exit 1
"$(dirname "$0")/make_text.sh" $((100 * 1024 * 1024)) "$work/cases/bench-4004"
. "$(dirname "$0")/compare_builds.sh"
compare_builds "$old" "$new" "$work/cases" same_chunks
