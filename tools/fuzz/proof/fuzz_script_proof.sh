#!/usr/bin/env bash
# The fuzz script's proof: a run of four drivers whose second (the harness-only filter's) finds its
# overflow and whose third hangs until it is killed must still run the fourth, print every
# driver's result with the whole sanitizer report of the finding, leave nothing in its temporary
# directory and exit non-zero naming the two that failed.
# Arguments: the fuzz script, a driver that passes, the harness-only filter's driver, another
# driver that passes, and a work directory.
set -u
script=$1 first=$2 finder=$3 last=$4 work=$5
rm -rf "$work"
mkdir -p "$work/tmp" "$work/fake"
# A driver that never ends, leaving a session directory as a killed driver would.
cat >"$work/fake/hang_fuzz" <<'EOF'
#!/bin/sh
mkdir -p "$TMPDIR/w16fuzz-hang"
exec sleep 600
EOF
cat >"$work/fake/hang_seeds" <<'EOF'
#!/bin/sh
mkdir -p "$1"
EOF
chmod +x "$work/fake/hang_fuzz" "$work/fake/hang_seeds"

TMPDIR="$work/tmp" FUZZ_GRACE=15 "$script" 2 "$work/corpus" "$work/artifacts" "$first" "$finder" \
    "$work/fake/hang_fuzz" "$last" >"$work/out" 2>&1
status=$?
cat "$work/out"
fail() {
    echo "fuzz_script_proof: $*" >&2
    exit 1
}
[ "$status" -ne 0 ] || fail "the run passed although two drivers failed"
first_name=$(basename "$first" _fuzz)
finder_name=$(basename "$finder" _fuzz)
last_name=$(basename "$last" _fuzz)
expected=("fuzz $first_name: passed" "fuzz $finder_name: FAILED" "ERROR: AddressSanitizer: heap-buffer-overflow"
    "SUMMARY: AddressSanitizer" "fuzz hang: FAILED: still running" "fuzz $last_name: passed"
    "fuzz: 2 of 4 drivers failed: $finder_name hang")
line=0
for e in "${expected[@]}"; do
    at=$(grep -n -F -- "$e" "$work/out" | head -n 1 | cut -d: -f1)
    [ -n "$at" ] || fail "expected \"$e\" in the output, found none"
    [ "$at" -gt "$line" ] || fail "expected \"$e\" after line $line, found it at line $at"
    line=$at
done
ls "$work/artifacts/crash-$finder_name-"* >/dev/null 2>&1 || fail "the finding's input was not kept"
left=$(ls -A "$work/tmp")
[ -z "$left" ] || fail "expected an empty temporary directory, found: $left"
echo "fuzz_script_proof: every driver ran and was reported"
