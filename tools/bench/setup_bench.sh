#!/usr/bin/env bash
# A full installation of Orvanel 3 (tools/setup/install.ans on a fresh drive C:, both disks)
# beside `unzip -qo` of the same archives into an empty directory, best of five wall times each.
# The installer does more than expand (the options, the group through DDE, the viewer
# preparation, the version library); the aim is a ratio of at most 3. Prints
# "figure<TAB>ours<TAB>peer" lines.
#   tools/bench/setup_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(pwd)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$here/tools/mkdist/mkdist" --bin "$build/bin" --out "$work/dist" >/dev/null

# Seconds of one command's wall time, best of five.
best() {
    local best_t=""
    for _ in 1 2 3 4 5; do
        "$1"
        read -r t < "$work/time"
        if [ -z "$best_t" ] || awk "BEGIN{exit !($t < $best_t)}"; then best_t="$t"; fi
    done
    echo "$best_t"
}

install_once() {
    rm -rf "$work/c"
    mkdir -p "$work/c/WINDOWS"
    cp "$build/bin/WRITE.EXE" "$work/c/WINDOWS/"
    (cd "$work" && W16_ROOT="$work/c" W16_DRIVE_A="$work/dist/DISK1" W16_DIST="$work/dist" \
        /usr/bin/time -f '%e' -o "$work/time" \
        "$build/bin/w16" --answers "$here/tools/setup/install.ans" 'A:\SETUP.EXE' >/dev/null)
}

unzip_once() {
    rm -rf "$work/u"
    mkdir -p "$work/u"
    /usr/bin/time -f '%e' -o "$work/time" sh -c '
        for z in "$1"/DISK1/*.ZIP "$1"/DISK1/SUB/*.ZIP "$1"/DISK2/*.ZIP; do
            unzip -qo "$z" -d "$2"
        done' sh "$work/dist" "$work/u"
}

ours=$(best install_once)
peer=$(best unzip_once)
printf 'setup: full install vs unzip -qo, seconds\t%s\t%s\n' "$ours" "$peer"
