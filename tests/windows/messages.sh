#!/bin/bash
# What zonkar.exe, a windowed program, says before its window, under Wine on a private
# Xvfb. Given standard handles (a pipe or a file, as here), the text goes to them as on
# Linux. Started with none, as from the desktop (Wine's start gives the program none),
# an answer or an error is shown in a message box titled Zonkar, read from inside the
# Wine session (MESSAGE_BOX_TEXT: its icon and text) and closed with Return, after which
# the program ends with its code. Started from a console (start in a terminal), the text
# goes to that console instead. A settings warning alone shows no box: the game goes on.
#
#   messages.sh WINE_RUN PREFIX UNPACKED_DIR MESSAGE_BOX_TEXT WINDOW_CLOSE
#   (PREFIX: the Wine prefix to run in; UNPACKED_DIR holds zonkar.exe and data/)
set -u
. "$(dirname "$(realpath "$0")")/../support/xvfb.sh"
[ $# -eq 5 ] || { echo "usage: messages.sh WINE_RUN PREFIX UNPACKED_DIR MESSAGE_BOX_TEXT WINDOW_CLOSE"; exit 2; }
WINE_RUN=$(realpath "$1")
PREFIX=$(realpath "$2")
UNPACKED=$(realpath "$3")
BOX_TEXT=$(realpath "$4")
CLOSE=$(realpath "$5")
export ZONKAR_WINEPREFIX=$PREFIX
# A locale whose code page (1252) holds none of the folder's Greek name: the program's
# manifest makes its own UTF-8.
export LC_ALL=C.UTF-8
GAME_TITLE="Zonkar By Vantorel"
# Every start is bounded: a box that should not have come blocks its program.
RUN_S=20

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zonkar-messages.XXXXXX")
xvfb_pid=
game_pid=
settings=
failures=0
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    if [ -n "$settings" ]; then
        rm -rf "$settings"
        [ -e "$scratch/settings.kept" ] && mv "$scratch/settings.kept" "$settings"
    fi
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    # The next test in this prefix must find no session tied to this display (one left
    # by a failure, a box nobody closed, is ended).
    WINEPREFIX=$PREFIX timeout 30 wineserver -w || WINEPREFIX=$PREFIX wineserver -k
    rm -rf "$scratch"
}
trap cleanup EXIT
# A case gone wrong is told and the others still run; fail ends the test.
miss() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
fail() {
    echo "FAIL: $*"
    exit 1
}
windows_path() {
    local path=${1//\//\\}
    echo "Z:$path"
}

# A session of this prefix started elsewhere would show our windows on its display.
WINEPREFIX=$PREFIX timeout 60 wineserver -w || fail "the prefix's Wine session did not end"

xvfb_start "$scratch" 1024x768

# The game without its data, in a folder named in Greek; one with its data.
bare="$scratch/Ζωή/Zonkar"
mkdir -p "$bare" "$scratch/empty" "$scratch/game"
cp "$UNPACKED/zonkar.exe" "$bare/" || fail "cannot copy $UNPACKED/zonkar.exe"
cp -r "$UNPACKED/zonkar.exe" "$UNPACKED/data" "$scratch/game/" || fail "cannot copy $UNPACKED"
bare_win=$(windows_path "$bare")
# Every start of the bare game is in its own folder (Wine's start goes there, as a
# double-click does), which comes first in the places looked in.
no_data_text="zonkar: no game data (ZKART/, ZKSOUND/) in $bare_win, $bare_win\\data or"
no_data_text+=" $(windows_path "${bare%/Zonkar}")\\share\\zonkar; give the folder with --data DIR or ZONKAR_DATA"

# --- Given handles: the streams, byte for byte what the Linux program writes but for
# the Windows line ends; no box (it would block the program until the timeout).
code=
out=
err=
run_with_handles() {
    local cwd=$1
    shift
    (cd "$cwd" && exec timeout "$RUN_S" "$WINE_RUN" "$@") > "$scratch/out" 2> "$scratch/err" < /dev/null
    code=$?
    out=$(tr -d '\r' < "$scratch/out")
    err=$(tr -d '\r' < "$scratch/err")
}
while IFS='|' read -r args want_code stream want_text; do
    [ -z "$want_code" ] && continue
    # shellcheck disable=SC2086
    run_with_handles "$bare" "$bare/zonkar.exe" $args
    said=$out other=$err
    [ "$stream" = stderr ] && said=$err other=$out
    name="zonkar.exe $args"
    [ -z "$args" ] && name="no data"
    if [ "$code" != "$want_code" ] || [[ $said != *"$want_text"* ]] || [ -n "$other" ]; then
        miss "handles given, $name: code $code (want $want_code), stdout '$out', stderr '$err'"
    elif [ "$want_code" = 1 ] && [ "$err" != "$want_text" ]; then
        miss "handles given, no data: not that one line on stderr: '$err'"
    else
        echo "handles given, $name: $code, on $stream"
    fi
done <<EOF_TABLE
--help|0|stdout|usage: zonkar
--version|0|stdout|zonkar 1.
--frobnicate|2|stderr|unknown option --frobnicate
--frobnicate|2|stderr|usage: zonkar
|1|stderr|$no_data_text
EOF_TABLE
# Where the game keeps its settings in this prefix, as --help names it.
run_with_handles "$scratch/empty" "$bare/zonkar.exe" --help
settings_win=$(sed -n 's/^The settings are kept in \(.*\)\.$/\1/p' <<< "$out")
[ -n "$settings_win" ] || fail "--help names no settings file: $out"

# --- No handles (Wine's start): a box, its icon and text; Return closes it and the
# program ends with its code.
# Wine's start itself now and then fails to start a program on a busy machine
# ("ShellExecuteEx failed: Internal error"): the program never ran, and is started again.
start_failed() {
    grep -q 'ShellExecuteEx failed' "$1" && echo "(Wine's start did not start the program: again)"
}
start_bare() {
    (cd "$bare" && exec timeout "$RUN_S" "$WINE_RUN" start /wait /unix "$bare/zonkar.exe" "$@") \
        > "$scratch/out" 2>&1 < /dev/null &
    game_pid=$!
}
while IFS='|' read -r args want_code want_icon want_text; do
    [ -z "$want_code" ] && continue
    for _ in 1 2 3; do
        # shellcheck disable=SC2086
        start_bare $args
        box=$(timeout 20 "$WINE_RUN" "$BOX_TEXT" Zonkar 15 2> "$scratch/box.err" | tr -d '\r')
        icon=$(head -n 1 <<< "$box")
        text=$(tail -n +2 <<< "$box")
        window=$(timeout 5 xdotool search --sync --limit 1 --name '^Zonkar$' 2>/dev/null | head -n 1)
        # Return, again if the box was not yet taking keys.
        for _ in 1 2 3; do
            [ -n "$window" ] || break
            timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
            timeout 5 xdotool key Return 2>/dev/null
            for _ in $(seq 40); do
                kill -0 "$game_pid" 2>/dev/null || break 2
                sleep 0.05
            done
        done
        wait "$game_pid"
        code=$?
        game_pid=
        [ -z "$box" ] && start_failed "$scratch/out" || break
    done
    name="zonkar.exe $args"
    [ -z "$args" ] && name="no data"
    if [ -z "$box" ]; then
        miss "no handles, $name: no message box ($(cat "$scratch/box.err"); code $code, said '$(cat "$scratch/out")')"
    elif [ -z "$window" ]; then
        miss "no handles, $name: the box has no window named Zonkar on the display"
    elif [ "$icon" != "$want_icon" ] || [[ $text != "$want_text"* ]]; then
        miss "no handles, $name: a box with the $icon icon (want $want_icon) saying '$text'"
    elif [ "$code" != "$want_code" ]; then
        miss "no handles, $name: ended with $code after Return, not $want_code"
    else
        echo "no handles, $name: a box with the $icon icon, closed by Return, code $code"
    fi
done <<EOF_TABLE
|1|error|$no_data_text
--frobnicate|2|error|zonkar: unknown option --frobnicate
--help|0|information|usage: zonkar [OPTION]...
EOF_TABLE

# --- Started from a console: the text in it, no box. A terminal of its own (script),
# wide enough for the longest line; Wine's console draws with escape sequences.
while IFS='|' read -r args want_code want_text; do
    [ -z "$want_code" ] && continue
    printf 'stty cols 400\ncd %q && exec timeout %s %q start /wait /unix %q %s\n' \
        "$bare" "$RUN_S" "$WINE_RUN" "$bare/zonkar.exe" "$args" > "$scratch/console.sh"
    for _ in 1 2 3; do
        timeout 30 script -qfec "sh '$scratch/console.sh'" /dev/null < /dev/null > "$scratch/console.out" 2>&1
        code=$?
        start_failed "$scratch/console.out" || break
    done
    shown=$(sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$scratch/console.out" | tr -d '\r')
    name="zonkar.exe $args"
    [ -z "$args" ] && name="no data"
    if [ "$code" != "$want_code" ] || [[ $shown != *"$want_text"* ]]; then
        miss "from a console, $name: code $code (want $want_code), the console shows '$shown'"
    else
        echo "from a console, $name: $code, in the console"
    fi
done <<EOF_TABLE
--version|0|zonkar 1.
|1|$no_data_text
EOF_TABLE

# --- A settings file with a bad line: with handles the warning is on stderr; with none
# the game goes on to its window and no box stops it first. The prefix's file is put back.
settings=$(timeout 20 "$WINE_RUN" winepath -u "$settings_win" 2>/dev/null | tr -d '\r')
[ -n "$settings" ] || fail "no Unix name for $settings_win"
mkdir -p "$(dirname "$settings")"
[ -e "$settings" ] && mv "$settings" "$scratch/settings.kept"
printf '[sound]\nvolume = loud\n' > "$settings"
for how in handles none; do
    for _ in 1 2 3; do
        if [ "$how" = handles ]; then
            (cd "$scratch/empty" && exec timeout "$RUN_S" "$WINE_RUN" "$scratch/game/zonkar.exe") \
                > "$scratch/out" 2> "$scratch/err" < /dev/null &
        else
            (cd "$scratch/empty" && exec timeout "$RUN_S" "$WINE_RUN" start /wait /unix "$scratch/game/zonkar.exe") \
                > "$scratch/out" 2> "$scratch/err" < /dev/null &
        fi
        game_pid=$!
        window=$(timeout 15 xdotool search --sync --limit 1 --name "^$GAME_TITLE\$" 2>/dev/null | head -n 1)
        boxes=$(xdotool search --name '^Zonkar$' 2>/dev/null)
        [ -n "$window" ] && "$CLOSE" "$window"
        wait "$game_pid"
        code=$?
        game_pid=
        [ -z "$window" ] && start_failed "$scratch/err" || break
    done
    warning=$(grep -c '^zonkar: settings file' "$scratch/err")
    if [ -z "$window" ]; then
        miss "bad settings, $how: the game did not go on to its window (code $code, boxes: '$boxes')"
    elif [ -n "$boxes" ]; then
        miss "bad settings, $how: a box came beside the game"
    elif [ "$code" != 0 ]; then
        miss "bad settings, $how: the game ended with $code when closed"
    elif [ "$how" = handles ] && [ "$warning" != 1 ]; then
        miss "bad settings, handles given: not one warning on stderr: '$(cat "$scratch/err")'"
    else
        echo "bad settings, $how: the game went on to its window, no box"
    fi
done

[ "$failures" = 0 ] || exit 1
echo PASS
