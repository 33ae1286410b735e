#!/usr/bin/env bash
# The fuzzer's proof: from seeds that the sanitizer build replays cleanly (none holds the fault's
# pattern), a short fuzz run of the harness-only filter must find the overflow and keep the
# input. Arguments: the seed generator, the replay, the fuzzer and a work directory.
set -u
seeds=$1 replay=$2 fuzzer=$3 work=$4
rm -rf "$work"
mkdir -p "$work/corpus"
"$seeds" "$work/corpus" || exit 1
"$replay" "$work/corpus" || { echo "fuzz_proof: a seed already holds the pattern" >&2; exit 1; }
"$fuzzer" -seed=1 -max_total_time=60 -artifact_prefix="$work/" "$work/corpus" >"$work/log" 2>&1
status=$?
grep -E "ERROR: AddressSanitizer|SUMMARY|Test unit written|#[0-9]+ .*ob_read" "$work/log"
crash=$(ls "$work"/crash-* 2>/dev/null | head -n 1)
if [ "$status" -eq 0 ] || [ -z "$crash" ]; then
  echo "fuzz_proof: the fuzzer did not find the overflow" >&2
  exit 1
fi
echo "fuzz_proof: found by input $(od -An -tx1 "$crash" | tr -s ' \n' ' ')"
grep -q "heap-buffer-overflow" "$work/log" || exit 1
echo "fuzz_proof: caught"
