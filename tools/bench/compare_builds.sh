# Sourced by same_chunks.sh and same_cells.sh: compare_builds OLD NEW DIR NAME runs every file of
# DIR (named ...-ID, ID its file-type id) through the kvxchunks of both builds (OLD and NEW its
# paths), four files at a time, and compares what each prints. Prints a line per difference,
# "differ: FILE (type ID)", and a total, "NAME: N files, M differ"; answers 1 when any differ.
compare_builds() {
    local result files differ
    result="$(mktemp)"
    find "$3" -type f -print0 | OLD="$1" NEW="$2" xargs -0 -n 1 -P 4 bash -c '
        f="$0" id="${0##*-}"
        a=$(timeout 60 "$OLD" --type "$id" "$f" 2>&1 | md5sum)
        b=$(timeout 60 "$NEW" --type "$id" "$f" 2>&1 | md5sum)
        if [ "$a" = "$b" ]; then echo same; else echo "differ: $(basename "$f") (type $id)"; fi
    ' > "$result"
    grep '^differ' "$result"
    files=$(wc -l < "$result")
    differ=$(grep -c '^differ' "$result")
    rm -f "$result"
    echo "$4: $files files, $differ differ"
    [ "$differ" -eq 0 ]
}
