#!/bin/bash
# The program's first moments, with no display: the command line answered or refused,
# the data looked for in each place and in order, a bad settings file reported once.
# A start that found its data goes on to the window and, with no display, says
# "cannot open the display"; one that did not stops before it, with code 1.
#
#   command_line.sh ZONKAR DATA_DIR
set -u
[ $# -eq 2 ] || { echo "usage: command_line.sh ZONKAR DATA_DIR"; exit 2; }
ZONKAR=$(realpath "$1")
DATA=$(realpath "$2")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zonkar-cli.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Folders holding the data (links to the generated one) and programs in three layouts.
holds_data() {
    mkdir -p "$1"
    ln -s "$DATA/ZKART" "$1/ZKART"
    ln -s "$DATA/ZKSOUND" "$1/ZKSOUND"
}
mkdir -p "$scratch/installed/bin" "$scratch/flat" "$scratch/bare/bin" "$scratch/empty" "$scratch/home"
cp "$ZONKAR" "$scratch/installed/bin/zonkar"
holds_data "$scratch/installed/share/zonkar"
cp "$ZONKAR" "$scratch/flat/zonkar"
holds_data "$scratch/flat/data"
cp "$ZONKAR" "$scratch/bare/bin/zonkar"
holds_data "$scratch/elsewhere"

# run NAME CWD ENV... -- PROGRAM ARGS...: sets code, out, err.
code=
out=
err=
run() {
    local cwd=$1
    shift
    local envs=()
    while [ "$1" != -- ]; do envs+=("$1"); shift; done
    shift
    (cd "$cwd" && exec env -i HOME="$scratch/home" PATH=/usr/bin:/bin SDL_VIDEODRIVER=x11 \
        SDL_AUDIODRIVER=dummy "${envs[@]}" "$@") > "$scratch/out" 2> "$scratch/err" < /dev/null
    code=$?
    out=$(cat "$scratch/out")
    err=$(cat "$scratch/err")
}

# --- The command line: exit code, and a text on stdout (0) or stderr (2).
while IFS='|' read -r args want_code want_text; do
    [ -z "$args" ] && continue
    # shellcheck disable=SC2086
    run "$scratch/empty" -- "$scratch/installed/bin/zonkar" $args
    where=$out
    [ "$want_code" = 2 ] && where=$err
    if [ "$code" != "$want_code" ] || [[ $where != *"$want_text"* ]]; then
        fail "zonkar $args: code $code, stdout '$out', stderr '$err'"
    elif [ "$want_code" = 2 ] && [[ $err != *"usage: zonkar"* || -n $out ]]; then
        fail "zonkar $args: the usage is not on stderr alone"
    elif [[ $err == *"cannot open the display"* ]]; then
        fail "zonkar $args: went on to the window"
    fi
done <<'EOF_TABLE'
--help|0|The log, Zonkar.err, is written in the data folder
--help|0|--volume N
--version|0|zonkar 1.
--frobnicate|2|unknown option --frobnicate
--scale 0|2|--scale takes a whole number from 1 to 8
--scale|2|--scale needs a value
--volume 101|2|--volume takes a whole number from 0 to 100
--volume=loud|2|not 'loud'
extra|2|unexpected argument 'extra'
EOF_TABLE

# --- The data: each source, the order between them, none found.
went_on() { [ "$code" = 0 ] && [[ $err == *"cannot open the display"* ]] && [[ $err != *"no game data"* ]]; }
stopped_naming() {
    [ "$code" = 1 ] && [ "$(wc -l < "$scratch/err")" = 1 ] || return 1
    local place
    for place in "$@"; do [[ $err == *"$place"* ]] || return 1; done
}
I=$scratch/installed/bin/zonkar
F=$scratch/flat/zonkar
B=$scratch/bare/bin/zonkar
run "$scratch/empty" -- "$I"
went_on || fail "installed: ../share/zonkar beside the program not found ($code: $err)"
run "$scratch/empty" -- "$F"
went_on || fail "unpacked: data/ beside the program not found ($code: $err)"
run "$scratch/elsewhere" -- "$B"
went_on || fail "the working directory holding the data not taken ($code: $err)"
run "$scratch/empty" -- "$B" --data "$scratch/elsewhere"
went_on || fail "--data not taken ($code: $err)"
run "$scratch/empty" ZONKAR_DATA="$scratch/elsewhere" -- "$B"
went_on || fail "ZONKAR_DATA not taken ($code: $err)"
run "$scratch/empty" -- "$B"
stopped_naming "$scratch/empty" "$scratch/bare/bin/data" "$scratch/bare/share/zonkar" ||
    fail "none found: not one line naming every place looked ($code: $err)"
run "$scratch/elsewhere" ZONKAR_DATA="$scratch/nothing" -- "$I"
stopped_naming "$scratch/nothing" || fail "a wrong ZONKAR_DATA was passed over ($code: $err)"
run "$scratch/empty" ZONKAR_DATA="$scratch/elsewhere" -- "$I" --data "$scratch/nothing"
stopped_naming "$scratch/nothing" || fail "ZONKAR_DATA won over --data ($code: $err)"
[ -e "$scratch/home/.config/zonkar/zonkar.ini" ] || fail "no settings file made at the first start"

# --- A settings file that is no file: the defaults, one line, and the game goes on.
rm -rf "$scratch/home/.config/zonkar"
mkdir -p "$scratch/home/.config/zonkar/zonkar.ini"
run "$scratch/empty" -- "$I"
went_on && [ "$(grep -c '^zonkar: settings file' "$scratch/err")" = 1 ] ||
    fail "a folder in the settings file's place: not one line and the defaults ($code: $err)"

[ "$failures" = 0 ] || exit 1
echo PASS
