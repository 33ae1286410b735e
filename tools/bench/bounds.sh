# Shared by the benchmarks whose figures have bounds (sourced, not run): the build directory (the
# benchmark's first argument) with kvxview in it and a working directory removed at the end;
# three runs of a command with its best time and largest peak memory, and the two lines of a
# figure pair against their bounds.

build="${1:-build}"
kvxview="$build/bin/kvxview"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Prints "SECONDS PEAK_MB": the best wall time and the largest peak resident memory of three runs
# of a command (its output and exit status are not looked at). $work is the caller's directory.
measure_three() {
    local best_t="" best_m=""
    for _ in 1 2 3; do
        /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1 || true
        local t m
        read -r t m < <(tail -n 1 "$work/time")
        if [ -z "$best_t" ] || awk "BEGIN{exit !($t < $best_t)}"; then best_t="$t"; fi
        if [ -z "$best_m" ] || [ "$m" -gt "$best_m" ]; then best_m="$m"; fi
    done
    echo "$best_t $((best_m / 1024))"
}

# Prints the time and memory lines of a figure ("LABEL, seconds to WHAT" and "LABEL, peak MB")
# with their bounds in the peer column; answers 1, naming it, when either is past its bound.
#   report_bounded LABEL WHAT SECONDS MB BOUND_SECONDS BOUND_MB
report_bounded() {
    local label="$1" what="$2" t="$3" m="$4" bound_s="$5" bound_mb="$6"
    printf '%s, seconds to %s\t%s\t%s\n' "$label" "$what" "$t" "$bound_s"
    printf '%s, peak MB\t%s\t%s\n' "$label" "$m" "$bound_mb"
    if awk "BEGIN{exit !($t > $bound_s)}" || [ "$m" -gt "$bound_mb" ]; then
        echo "bench: $label took $t s and $m MB, past its bound" >&2
        return 1
    fi
}
