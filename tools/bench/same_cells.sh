#!/usr/bin/env bash
# Whether two builds make the same cell chunks: every case of the spreadsheet filters' damaged-file
# sweeps (their fixtures whole, cut short and with bytes flipped), the far-cell sheets of
# make_far_cell.py, and the found inputs of the fuzz campaign in ARTIFACTS (files named
# crash-ks89NAME-*, a 2-byte little-endian file-type id and then the file), each through kvxchunks
# of both builds, whose printed chunks (every cell, its record and index word, each chunk's first
# cell and count) must be the same. Prints one line per difference and a total; exits 1 when any
# differ.
#   tools/bench/same_cells.sh OLD_BUILD_DIRECTORY NEW_BUILD_DIRECTORY [ARTIFACTS]
set -uo pipefail
old="$1/bin/kvxchunks"
new="$2/bin/kvxchunks"
artifacts="${3:-}"
here="$(dirname "$0")"
filters="ks89wks ks89wk4 ks89qp6 ks89qpw2 ks89xl5 ks89wg2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/cases"
for f in $filters; do
    "$2/tools/fuzz/${f}_sweep" --write "$work/cases" > /dev/null || exit 1
done
python3 "$here/make_far_cell.py" "$work/cases"
if [ -n "$artifacts" ]; then
    for f in $filters; do
        for a in "$artifacts"/crash-"$f"-*; do
            [ -f "$a" ] || continue
            id=$(od -An -tu2 -N2 "$a" | tr -d ' ')
            tail -c +3 "$a" > "$work/cases/$(basename "$a")-$id"
        done
    done
fi
. "$here/compare_builds.sh"
compare_builds "$old" "$new" "$work/cases" same_cells
