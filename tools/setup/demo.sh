#!/usr/bin/env bash
# The installer's demo: a distribution made by tools/mkdist, a fresh drive C: with a Windows
# directory, a user's group and files of the user's own (sentinels), then Orvanel 3 installed with
# tools/setup/install.ans, the tree, ORVANEL.INI and the group shown, the product removed through
# its group item "Outrake Orvanel 3" with tools/setup/remove.ans, and what is left shown, every
# sentinel checked byte for byte.  Run from the repository: tools/setup/demo.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(pwd)
dist=$build/dist
demo=$build/setup-demo
root=$demo/c
tools/mkdist/mkdist --bin "$build/bin" --out "$dist" >/dev/null
rm -rf "$demo"
mkdir -p "$root/WINDOWS" "$root/OTHER"
cp "$build/bin/WRITE.EXE" "$build/bin/CONTROL.EXE" "$root/WINDOWS/"
cp "$build/bin/NUDGIT.EXE" "$root/OTHER/NUDGIT.EXE"
printf 'DEVICE=C:\\DOS\\HIMEM.SYS\r\nFILES=40\r\n' > "$root/CONFIG.SYS"
printf '@ECHO OFF\r\nPATH C:\\DOS\r\n' > "$root/AUTOEXEC.BAT"
printf 'a note of the user\r\n' > "$root/WINDOWS/NOTES.TXT"
printf 'a letter of the user\r\n' > "$root/OTHER/LETTER.TXT"
printf '[Groups]\r\nGroup1=C:\\WINDOWS\\MAIN.GRP\r\n' > "$root/WINDOWS/PROGMAN.INI"
printf '[Group]\r\nName=Main\r\nItems=1\r\n[Item1]\r\nName=Orvanel 3 Help\r\nCommand=WRITE.EXE C:\\OTHER\\LETTER.TXT\r\nIconPath=WRITE.EXE\r\nIconIndex=0\r\nDirectory=\r\n' > "$root/WINDOWS/MAIN.GRP"
sentinels=(CONFIG.SYS AUTOEXEC.BAT WINDOWS/NOTES.TXT WINDOWS/MAIN.GRP OTHER/LETTER.TXT OTHER/NUDGIT.EXE)
(cd "$root" && sha256sum "${sentinels[@]}") > "$demo/sentinels.sha256"

w16() { W16_ROOT=$root W16_DRIVE_A=$dist/DISK1 W16_DIST=$dist "$build/bin/w16" "$@"; }

echo "== installing from A:\\SETUP.EXE with tools/setup/install.ans"
(cd "$demo" && w16 --answers "$here/tools/setup/install.ans" 'A:\SETUP.EXE')
echo "== the installed tree"
(cd "$root" && find . -type f | sort | sed 's|^\./|C:\\|; s|/|\\|g')
echo "== C:\\WINDOWS\\ORVANEL.INI"
cat "$root/WINDOWS/ORVANEL.INI"
echo "== the group \"Brenvar Orvanel 3\" (C:\\WINDOWS\\ORVANEL3.GRP)"
grep -E '^(Name|Command)=' "$root/WINDOWS/ORVANEL3.GRP"
command=$(awk -F= '/^Name=Outrake Orvanel 3/ {getline; sub(/\r$/, "", $2); print $2}' \
  "$root/WINDOWS/ORVANEL3.GRP")
echo "== removing through \"Outrake Orvanel 3\": $command"
# shellcheck disable=SC2086
(cd "$demo" && w16 --answers "$here/tools/setup/remove.ans" $command)
echo "== what is left"
(cd "$root" && find . -type f | sort | sed 's|^\./|C:\\|; s|/|\\|g')
echo "== the user's files"
(cd "$root" && sha256sum -c "$demo/sentinels.sha256")
