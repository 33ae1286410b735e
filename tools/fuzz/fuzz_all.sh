#!/usr/bin/env bash
# Runs libFuzzer drivers one after another, each for SECONDS from the seeds its generator writes
# (NAME_seeds beside NAME_fuzz), and reports every one: its result, and for a driver that failed
# its whole report (the fuzzer's progress lines left out). A driver fails by a finding (a crash, a
# sanitizer report, a broken promise, one input running past FUZZ_TIMEOUT seconds) or by running GRACE
# seconds past its time, when it is killed. Each driver runs with a temporary directory of its
# own, removed when the driver ends however it ended; a driver that passed has its runs and final
# coverage printed. After the last driver the run exits 1 when any failed, naming them.
#   tools/fuzz/fuzz_all.sh SECONDS CORPUS_DIR ARTIFACT_DIR DRIVER...
# CORPUS_DIR/NAME keeps each driver's corpus, ARTIFACT_DIR/crash-NAME-* the inputs of findings;
# FUZZ_GRACE (default 300) is the time a driver may run past SECONDS, FUZZ_TIMEOUT (default 30)
# the seconds one input may run before it counts as a finding.
set -uo pipefail
if [ $# -lt 4 ]; then
    echo "usage: $0 SECONDS CORPUS_DIR ARTIFACT_DIR DRIVER..." >&2
    exit 2
fi
seconds=$1 corpus_dir=$2 artifact_dir=$3
shift 3
grace=${FUZZ_GRACE:-300}
input_timeout=${FUZZ_TIMEOUT:-30}
mkdir -p "$corpus_dir" "$artifact_dir"
failed=()

# The driver's log without libFuzzer's progress lines ("#123  NEW cov: ..."), so that the report
# of a finding reads whole.
report() {
    grep -v -E '^#[0-9]+[[:space:]]' "$1"
}

for driver in "$@"; do
    name=$(basename "$driver" _fuzz)
    seeds="$(dirname "$driver")/${name}_seeds"
    corpus="$corpus_dir/$name"
    work=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-$name.XXXXXX")
    log="$work/log"
    mkdir -p "$corpus"
    echo "fuzzing $name for ${seconds}s"
    if ! "$seeds" "$corpus" >"$log" 2>&1; then
        echo "fuzz $name: FAILED: its seed generator failed"
        cat "$log"
        failed+=("$name")
        rm -rf "$work"
        continue
    fi
    TMPDIR="$work" timeout -k 10 $((seconds + grace)) "$driver" -max_total_time="$seconds" \
        -timeout="$input_timeout" -print_final_stats=1 -artifact_prefix="$artifact_dir/crash-$name-" \
        "$corpus" >"$log" 2>&1
    status=$?
    if [ "$status" -eq 0 ]; then
        echo "fuzz $name: passed"
        grep -E '^(stat::|Done )|^#[0-9]+[[:space:]]+DONE' "$log"
    else
        if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
            echo "fuzz $name: FAILED: still running $grace seconds past its time, killed"
        else
            echo "fuzz $name: FAILED with status $status"
        fi
        report "$log"
        failed+=("$name")
    fi
    rm -rf "$work"
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: ${#failed[@]} of $# drivers failed: ${failed[*]}" >&2
    exit 1
fi
echo "fuzz: all $# drivers passed"
