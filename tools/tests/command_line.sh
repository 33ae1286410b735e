#!/usr/bin/env bash
# The host tools as a user of command-line tools meets them: --help and bad options on every tool,
# the one-line cause and status 1 for what is not a readable regular file (a FIFO and a device
# are never opened: a tool that opened the FIFO would wait for a writer until the time-out), and
# host names that no DOS path can carry, opened alike by kvxview, kvxid and kvxchunks.
#   command_line.sh BIN_DIRECTORY
set -uo pipefail
bin="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export W16_ROOT="$work/c"
cd "$work"
failures=0

# check NAME EXPECTED_STATUS STREAM TEXT -- COMMAND...: runs the command (10 s at most) and wants
# its status, and TEXT in STREAM (out or err); the other stream must be empty for status 1 and 2.
check() {
    local name="$1" want="$2" stream="$3" text="$4"
    shift 5
    timeout 10 "$@" > out.txt 2> err.txt
    local got=$?
    # The sanitizer build's runtime warns of the tasks' stacks on every run; that line is not the
    # tool's.
    sed -i '/^==[0-9]*==WARNING: ASan doesn.t fully support makecontext/d' err.txt
    local other=err.txt seen=out.txt
    [ "$stream" = err ] && other=out.txt seen=err.txt
    if [ "$got" -ne "$want" ]; then
        echo "FAIL $name: expected status $want, got $got ($(head -c 300 err.txt))"
        failures=$((failures + 1))
    elif ! grep -qF -- "$text" "$seen"; then
        echo "FAIL $name: expected \"$text\" on standard $stream, got: $(head -c 300 "$seen")"
        failures=$((failures + 1))
    elif { [ "$want" -eq 1 ] || [ "$want" -eq 2 ]; } && [ -s "$other" ]; then
        echo "FAIL $name: expected nothing on the other stream, got: $(head -c 300 "$other")"
        failures=$((failures + 1))
    elif [ "$want" -eq 1 ] && [ "$(wc -l < err.txt)" -ne 1 ]; then
        echo "FAIL $name: expected one line naming the cause, got: $(cat err.txt)"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

printf 'plain words\r\n' > plain.txt
for tool in kvxview kvxid kvxchunks kvxsotrace w16; do
    check "${tool}_help" 0 out "usage: " -- "$bin/$tool" --help
    check "${tool}_bad_option" 2 err "unknown option --bogus" -- "$bin/$tool" --bogus plain.txt
done
check kvxsotrace_type_not_a_number 2 err "TYPEID abc is not a file-type id" -- \
    "$bin/kvxsotrace" KS89TEXT.DLL plain.txt abc
check kvxchunks_type_not_a_number 2 err "--type needs a file-type id" -- \
    "$bin/kvxchunks" --type 40x2 plain.txt

# A member saved from an archive Info-ZIP wrote; one past the list is not saved.
seq 1 20000 > numbers.txt
zip -q members.zip plain.txt numbers.txt
check kvxchunks_extract_needs_to 2 err "--extract and --to go together" -- \
    "$bin/kvxchunks" --extract 2 members.zip
check kvxchunks_extract_missing 4 err "member 3 not saved" -- \
    "$bin/kvxchunks" --extract 3 --to three.txt members.zip
"$bin/kvxchunks" --extract 2 --to saved.txt members.zip
if cmp -s saved.txt numbers.txt && [ ! -e three.txt ]; then
    echo "ok   kvxchunks_extract"
else
    echo "FAIL kvxchunks_extract: the member saved differs from the file archived"
    failures=$((failures + 1))
fi

# What is not a readable regular file. As root a file without permissions is still readable, so
# that row runs without the capabilities that let root past them.
mkdir folder
mkfifo pipe
printf 'secret' > locked.txt
chmod 000 locked.txt
unreadable=()
if [ "$(id -u)" -ne 0 ]; then
    unreadable=(env)
elif setpriv --bounding-set=-dac_override,-dac_read_search true 2> /dev/null; then
    unreadable=(setpriv --bounding-set=-dac_override,-dac_read_search)
else
    echo "skip unreadable rows: root's file-access capabilities cannot be dropped here"
fi
for tool in kvxview kvxid kvxchunks kvxsotrace; do
    run=("$bin/$tool")
    [ "$tool" = kvxsotrace ] && args=(KS89TEXT.DLL) || args=()
    last=()
    [ "$tool" = kvxsotrace ] && last=(4002)
    check "${tool}_directory" 1 err "folder: is a directory" -- "${run[@]}" "${args[@]}" folder "${last[@]}"
    check "${tool}_fifo" 1 err "pipe: is not a regular file" -- "${run[@]}" "${args[@]}" pipe "${last[@]}"
    check "${tool}_device" 1 err "/dev/zero: is not a regular file" -- "${run[@]}" "${args[@]}" /dev/zero "${last[@]}"
    check "${tool}_missing" 1 err "gone.txt: no such file or directory" -- "${run[@]}" "${args[@]}" gone.txt "${last[@]}"
    if [ ${#unreadable[@]} -gt 0 ]; then
        check "${tool}_unreadable" 1 err "locked.txt: permission denied" -- \
            "${unreadable[@]}" "${run[@]}" "${args[@]}" locked.txt "${last[@]}"
    fi
done

# Names outside the ANSI set, with wildcards, and a host path of more than 126 characters.
long="$work/$(printf 'd%.0s' $(seq 1 130))"
mkdir "$long"
for name in "αβγ файл.txt" "st*r?.txt" "$long/long path.txt"; do
    printf 'Words of a plain text\r\n' > "$name"
    case "$name" in
        αβγ*) shown="??? ????.txt" ;;
        *) shown="$(basename "$name")" ;;
    esac
    check "kvxview_name_$shown" 0 out "display name:   $shown" -- "$bin/kvxview" --info "$name"
    check "kvxid_name_$shown" 0 out "$name: Unknown format (1999)" -- "$bin/kvxid" "$name"
    check "kvxchunks_name_$shown" 0 out "Words of a plain text" -- "$bin/kvxchunks" "$name"
done

# An unidentified file is decoded as the view window shows it (ANSI text), not as Unicode.
printf 'caf\xe9 au lait\r\n' > menu.txt
"$bin/kvxchunks" menu.txt > identified.txt 2> /dev/null
"$bin/kvxchunks" --type 4002 menu.txt > ansi.txt 2> /dev/null
"$bin/kvxchunks" --type 4003 menu.txt > unicode.txt 2> /dev/null
if ! cmp -s identified.txt ansi.txt || cmp -s identified.txt unicode.txt; then
    echo "FAIL kvxchunks_unidentified: expected the decoding of id 4002, got:"
    cat identified.txt
    failures=$((failures + 1))
else
    echo "ok   kvxchunks_unidentified"
fi

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
echo "all passed"
