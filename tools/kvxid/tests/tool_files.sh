#!/usr/bin/env bash
# Files written by Debian's netpbm, zip and LibreOffice are identified by kvxid with the id of their format;
# a file that cannot be read makes kvxid exit non-zero with the cause.
set -euo pipefail
kvxid="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export W16_ROOT="$work/c"
cd "$work"

ppmmake rgb:ff/80/00 16 8 > pic.ppm
ppmtobmp pic.ppm > pic.bmp 2>/dev/null
ppmtopcx pic.ppm > pic.pcx 2>/dev/null
ppmquant 16 pic.ppm 2>/dev/null | ppmtogif > pic.gif 2>/dev/null
pamtotga pic.ppm > pic.tga 2>/dev/null
pnmtotiff pic.ppm > pic.tif 2>/dev/null
pnmtojpeg pic.ppm > pic.jpg 2>/dev/null
pbmmake -white 1728 8 | pbmtog3 -reversebits > fax.g3 2>/dev/null
echo "hello" > member.txt
zip -q archive.zip member.txt pic.ppm

expect() {
    local file="$1" id="$2"
    local line
    line="$("$kvxid" "$file")"
    case "$line" in
        *"($id)") echo "ok   $line" ;;
        *) echo "FAIL $file: expected id $id, got: $line" >&2; exit 1 ;;
    esac
}

expect pic.bmp 1500
expect pic.pcx 1502
expect pic.gif 1503
expect pic.tga 1512
expect pic.tif 1501
expect pic.jpg 1535
expect fax.g3 1505
expect archive.zip 1802
expect member.txt 1999

# LibreOffice writes RTF from an HTML page of our own (skipped where it is not installed).
if command -v soffice > /dev/null; then
    printf '<html><body><h1>Report</h1><p><b>bold</b> words</p></body></html>' > report.html
    soffice --headless -env:UserInstallation="file://$work/profile" \
        --infilter='HTML (StarWriter)' --convert-to rtf --outdir "$work" report.html > /dev/null 2>&1
    expect report.rtf 1028
fi

if "$kvxid" pic.bmp "$work/no such file" > out.txt 2> err.txt; then
    echo "FAIL: kvxid answered 0 for a file that cannot be opened" >&2
    exit 1
fi
grep -q "pic.bmp: Windows Bitmap (1500)" out.txt
grep -q "no such file or directory" err.txt
echo "all identified"
