#!/usr/bin/env bash
# Set-up, build and run on a fresh Debian 12 machine (as root or with sudo).
#   ./run.sh demo    install what is missing, build, and run the demo
#   ./run.sh test    install what is missing, build, and run every test through CTest
#   ./run.sh test --sanitize
#                    the same with clang, AddressSanitizer and UndefinedBehaviorSanitizer
#   ./run.sh fuzz [SECONDS]
#                    every libFuzzer driver of tools/fuzz for SECONDS each (default 15)
#   ./run.sh bench   install what is missing, build, and run every benchmark (tools/bench/run)
#   ./run.sh setup-demo
#                    install what is missing, build, then install Orvanel 3 from its distribution
#                    disks into a fresh drive C: and remove it again (tools/setup/demo.sh)
set -euo pipefail
cd "$(dirname "$0")"

mapfile -t PACKAGES < <(grep -v -e "^#" -e "^$" .ci/packages)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  if [ -z "${W16_APT_UPDATED:-}" ]; then "${sudo[@]}" apt-get update; fi
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

# SheetJS (testing/sheetjs, pinned by its lock), the independent writer of the Lotus fixtures, with
# the machine's Node.js and npm; Debian's only where the machine has none (the two conflict).
install_sheetjs() {
  if ! command -v npm >/dev/null 2>&1; then
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends nodejs npm
  fi
  [ -d testing/sheetjs/node_modules/xlsx ] ||
    (cd testing/sheetjs && npm ci --no-audit --no-fund --loglevel=error)
}

build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$(nproc)"
}

# The sanitizer build lives beside the normal one; any finding fails its test. It also builds the
# libFuzzer drivers, so the fuzz runs need no build of their own.
build_sanitize() {
  CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DW16_FUZZ=ON >/dev/null
  cmake --build build-sanitize -j "$(nproc)"
}

# Builds the libFuzzer drivers and runs every one from its generated seeds (tools/fuzz/fuzz_all.sh):
# each driver's result is printed, with the whole report of a finding (a crash, a sanitizer
# report, a broken promise, or one input running past 30 seconds), and the run fails at the end
# when any driver failed.
fuzz() {
  local seconds=${1:-15}
  build_sanitize
  export LSAN_OPTIONS=suppressions=$PWD/tools/sanitize/lsan.supp:print_suppressions=0
  local drivers
  mapfile -t drivers < <(find build-sanitize/tools/fuzz -maxdepth 1 -name '*_fuzz' -type f -executable | sort)
  tools/fuzz/fuzz_all.sh "$seconds" build-sanitize/corpus build-sanitize "${drivers[@]}"
}

case "${1:-}" in
  demo)
    install_missing
    build
    # The viewer's command-line host shows the project's RTF sample as a document (headings,
    # tabs, a table, bold and italic runs), saves the view as demo.png and prints what it viewed.
    build/bin/kvxview --size 800x600 --png demo.png standins/kvxview/sample/LUMIVEX.RTF
    echo "wrote demo.png"
    build/bin/kvxview --info standins/kvxview/sample/LUMIVEX.RTF
    # The project's metafile sample (shapes, texts, polygons, arcs, a palette) as a drawing.
    build/bin/kvxview --size 800x600 --png drawing.png standins/kvxview/sample/LUMIVEX.WMF
    echo "wrote drawing.png"
    # The bitmap sample, fitted to the window, and at 1:1 turned a quarter; the TIFF sample on a
    # 256-colour screen.
    build/bin/kvxview --png pic.png standins/kvxview/sample/LUMIVEX.BMP
    build/bin/kvxview --fit original --rotate 90 --png turned.png standins/kvxview/sample/LUMIVEX.BMP
    W16_SCREEN_BITS=8 build/bin/kvxview --png cube.png standins/kvxview/sample/LUMIVEX.TIF
    echo "wrote pic.png, turned.png and cube.png (a TIFF on a 256-colour screen)"
    # The Targa sample, the second page of the DCX sample, and the GIF sample's two images.
    build/bin/kvxview --png tga.png standins/kvxview/sample/LUMIVEX.TGA
    build/bin/kvxview --section 1 --png p2.png standins/kvxview/sample/LUMIVEX.DCX
    build/bin/kvxview --info standins/kvxview/sample/LUMIVEX.GIF
    echo "wrote tga.png and p2.png"
    # The JPEG sample turned a quarter.
    build/bin/kvxview --rotate 90 --png j.png standins/kvxview/sample/LUMIVEX.JPG
    echo "wrote j.png"
    ;;
  test)
    install_missing
    install_sheetjs
    if [ "${2:-}" = "--sanitize" ]; then
      build_sanitize
      export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
      export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
      export LSAN_OPTIONS=suppressions=$PWD/tools/sanitize/lsan.supp:print_suppressions=0
      ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)"
    else
      build
      ctest --test-dir build --output-on-failure -j "$(nproc)"
    fi
    ;;
  fuzz)
    install_missing
    fuzz "${2:-15}"
    ;;
  bench)
    install_missing
    build
    tools/bench/run build
    ;;
  setup-demo)
    install_missing
    build
    tools/setup/demo.sh build
    ;;
  *)
    echo "usage: $0 demo|test [--sanitize]|fuzz [SECONDS]|bench|setup-demo" >&2
    exit 2
    ;;
esac
