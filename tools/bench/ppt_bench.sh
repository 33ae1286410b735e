#!/usr/bin/env bash
# The first screen of PowerPoint 4 presentations written by the test kit: slide 1 of files of 10
# and 1,000 slides (50 shapes with text each) and one slide of 30,000 shapes, through both builds
# of the filter (KS89PP2 as identification binds it; KS89PP alone in a library directory of its
# own): kvxview's seconds from start to the saved picture and its peak memory, beside LibreOffice
# converting the file to PDF where it opens it ("-" where it does not, or is not installed).
# Prints "figure<TAB>ours<TAB>peer" lines.
#   tools/bench/ppt_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
kvxview="$build/bin/kvxview"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$build/tools/bench/ppt_gen" "$work/s10.ppt" 10 50
"$build/tools/bench/ppt_gen" "$work/s1000.ppt" 1000 50
"$build/tools/bench/ppt_gen" "$work/dense.ppt" 1 30000

# The older build alone: the viewer's libraries beside KS89PP and no other filter.
mkdir -p "$work/old"
for f in "$build"/bin/*; do
    case "$(basename "$f")" in
    KS89*) ;;
    *) cp -r "$f" "$work/old/" ;;
    esac
done
cp "$build/bin/KS89PP.DLL" "$work/old/"

# Best wall time (seconds) of three runs of a command, and the peak memory (MB) of the last.
best() {
    local b=""
    for _ in 1 2 3; do
        /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1 || true
        local t
        t="$(tail -n 1 "$work/time" | cut -d' ' -f1)"
        peak="$(( $(tail -n 1 "$work/time" | cut -d' ' -f2) / 1024 ))"
        if [ -z "$b" ] || awk "BEGIN{exit !($t < $b)}"; then b="$t"; fi
    done
    echo "$b $peak"
}

office() {
    local r="-"
    if command -v soffice >/dev/null; then
        rm -rf "$work/pdf"
        read -r t _ < <(best soffice --headless -env:UserInstallation=file://"$work/lo" \
            --convert-to pdf --outdir "$work/pdf" "$1")
        if ls "$work/pdf"/*.pdf >/dev/null 2>&1; then r="$t"; fi
    fi
    echo "$r"
}

for f in s10 s1000 dense; do
    peer="$(office "$work/$f.ppt")"
    for b in new old; do
        view="$kvxview"
        [ "$b" = old ] && view="$work/old/kvxview"
        read -r t mb < <(best env W16_ROOT="$work/root" "$view" --type 1538 --size 800x600 \
            --png "$work/$f-$b.png" "$work/$f.ppt")
        # A slide is one chunk: one that outgrows the chunker's chunk ends on the error screen.
        if ! env W16_ROOT="$work/root" "$view" --type 1538 --size 800x600 \
            --png "$work/$f-$b.png" "$work/$f.ppt" >/dev/null 2>&1; then
            t="error-screen" mb="-"
        fi
        printf 'kvxview PowerPoint %s slide 1 (%s build): s vs soffice pdf\t%s\t%s\n' "$f" "$b" "$t" "$peer"
        printf 'kvxview PowerPoint %s slide 1 (%s build): peak MB\t%s\t-\n' "$f" "$b" "$mb"
    done
done
