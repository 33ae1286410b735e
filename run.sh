#!/usr/bin/env bash
# Set-up, build and run on a fresh Debian 12 machine (as root or with sudo).
#   ./run.sh demo    install what is missing, build, and run the demo
#   ./run.sh test    install what is missing, build, and run every test through CTest
#   ./run.sh bench   install what is missing, build, and run every benchmark (tools/bench/run)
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

build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$(nproc)"
}

case "${1:-}" in
  demo)
    install_missing
    build
    # The viewer's command-line host shows a sample text as a hex dump, saves the view as
    # demo.png and prints what it viewed.
    build/bin/kvxview --type 4001 --size 640x240 --png demo.png standins/kvxview/sample/LUMIVEX.TXT
    echo "wrote demo.png"
    build/bin/kvxview --type 4001 --info standins/kvxview/sample/LUMIVEX.TXT
    ;;
  test)
    install_missing
    build
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    ;;
  bench)
    install_missing
    build
    tools/bench/run build
    ;;
  *)
    echo "usage: $0 demo|test|bench" >&2
    exit 2
    ;;
esac
