#!/usr/bin/env bash
# The report of a large PE library: a MinGW-built DLL of 20,000 named exports, its first screen
# (kvxview from start to the saved picture) and its whole text (kvxchunks building and decoding
# every chunk), beside winedump -x and readpe printing the same file, best of three each. Prints
# "figure<TAB>ours<TAB>peer" lines; a peer that is not installed gives "-".
#   tools/bench/exe_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The library: one small function a name, all exported by name.
python3 - "$work" <<'PY'
import sys
n = 20000
c = ["int __stdcall DllMainCRTStartup(void* h, unsigned r, void* p) { return 1; }"]
d = ["LIBRARY MANYEXP", "EXPORTS"]
for i in range(n):
    c.append("int lumivex_export_%d(int x) { return x + %d; }" % (i, i))
    d.append("  lumivex_export_%d" % i)
open(sys.argv[1] + "/many.c", "w").write("\n".join(c) + "\n")
open(sys.argv[1] + "/many.def", "w").write("\n".join(d) + "\n")
PY
i686-w64-mingw32-gcc -s -shared -nostdlib -Wl,--kill-at -e _DllMainCRTStartup@12 \
    -o "$work/MANYEXP.DLL" "$work/many.c" "$work/many.def"

. "$(dirname "$0")/best.sh"

dll="$work/MANYEXP.DLL"
screen="$(best "$work" env W16_ROOT="$work/root" "$build/bin/kvxview" --size 800x600 --png "$work/out.png" "$dll")"
text="$(best "$work" env W16_ROOT="$work/root" "$build/bin/kvxchunks" --quiet "$dll")"
winedump_t="-"
if command -v winedump-stable >/dev/null; then winedump_t="$(best "$work" winedump-stable -x "$dll")"; fi
readpe_t="-"
if command -v readpe >/dev/null; then readpe_t="$(best "$work" readpe "$dll")"; fi
printf 'PE of 20,000 exports: s to first screen vs winedump -x\t%s\t%s\n' "$screen" "$winedump_t"
printf 'PE of 20,000 exports: s to whole text vs winedump -x\t%s\t%s\n' "$text" "$winedump_t"
printf 'PE of 20,000 exports: s to whole text vs readpe\t%s\t%s\n' "$text" "$readpe_t"
