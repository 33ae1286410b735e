# Sourced by the benchmark scripts: best WORK COMMAND... prints the best wall time (seconds) of
# three runs of a command, its output discarded; WORK is a scratch directory of the caller's.
best() {
    best_of '%e' "$@"
}
# best_of FORMAT WORK COMMAND...: the best of three runs of the time's FORMAT figure.
best_of() {
    local format="$1" work="$2" b=""
    shift 2
    for _ in 1 2 3; do
        /usr/bin/time -f "$format" -o "$work/time" "$@" >/dev/null 2>&1 || true
        local t
        t="$(tail -n 1 "$work/time")"
        if [ -z "$b" ] || awk "BEGIN{exit !($t < $b)}"; then b="$t"; fi
    done
    echo "$b"
}
# best_measure WORK RUNS COMMAND... prints "seconds kilobytes": the best wall time of RUNS runs
# of a command, its output discarded, and the peak resident memory of that run.
best_measure() {
    local work="$1" runs="$2" b="" mem=""
    shift 2
    for _ in $(seq "$runs"); do
        /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1 || true
        local t m
        read -r t m < <(tail -n 1 "$work/time")
        if [ -z "$b" ] || awk "BEGIN{exit !($t < $b)}"; then b="$t" mem="$m"; fi
    done
    echo "$b $mem"
}
# best_mb WORK RUNS COMMAND... prints "seconds megabytes": the best wall time of RUNS runs of a
# command and the peak resident memory of that run, or "- -" as soon as a run fails (a peer that
# refuses the file).
best_mb() {
    local work="$1" runs="$2" bt="" bm=""
    shift 2
    for _ in $(seq "$runs"); do
        if ! /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1; then
            echo "- -"
            return
        fi
        local t m
        read -r t m < <(tail -n 1 "$work/time")
        if [ -z "$bt" ] || awk "BEGIN{exit !($t < $bt)}"; then bt="$t"; bm="$((m / 1024))"; fi
    done
    echo "$bt $bm"
}
# best_user WORK COMMAND... prints the best user seconds of three runs of a command, its output
# discarded (a figure the load of other processes moves less than wall time).
best_user() {
    best_of '%U' "$@"
}
