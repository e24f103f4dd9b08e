#!/bin/bash
# The unpacked Windows game copied into folders whose names are a player's own (a user
# name with an accent, in Greek, in Japanese: C:\Users\José\Downloads) and started from
# another such folder, on a system whose code page holds none of them but the accent
# (Wine's 1252 under C.UTF-8): on a private Xvfb it must find data/ beside itself, write
# its log there, and end cleanly when closed.
#
#   folder_names.sh WINE_RUN UNPACKED_DIR WINDOW_CLOSE   (UNPACKED_DIR holds zonkar.exe and data/)
set -u
. "$(dirname "$(realpath "$0")")/../support/xvfb.sh"
[ $# -eq 3 ] || { echo "usage: folder_names.sh WINE_RUN UNPACKED_DIR WINDOW_CLOSE"; exit 2; }
WINE_RUN=$(realpath "$1")
UNPACKED=$(realpath "$2")
CLOSE=$(realpath "$3")
TITLE="Zonkar By Vantorel"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zonkar-names.XXXXXX")
xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

xvfb_start "$scratch" 1024x768

names=("José" "Ζωή" "ゲーム")
for name in "${names[@]}"; do
    folder="$scratch/$name/Zonkar"
    elsewhere="$scratch/$name-elsewhere"
    mkdir -p "$folder" "$elsewhere"
    cp -r "$UNPACKED/zonkar.exe" "$UNPACKED/data" "$folder/" || fail "cannot copy $UNPACKED"
    log=$folder/data/Zonkar.err
    rm -f "$log"
    (cd "$elsewhere" && LC_ALL=C.UTF-8 exec "$WINE_RUN" "$folder/zonkar.exe" --window) > "$scratch/out.txt" 2>&1 &
    game_pid=$!
    window=$(timeout 15 xdotool search --sync --limit 1 --name "^$TITLE\$" 2>/dev/null | head -n 1)
    if [ -z "$window" ]; then
        grep -q 'no game data' "$scratch/out.txt" &&
            fail "$name: the data beside the game not found: $(grep 'no game data' "$scratch/out.txt")"
        cat "$scratch/out.txt"
        fail "$name: no window named \"$TITLE\""
    fi
    for _ in $(seq 100); do
        grep -q -- '---START---' "$log" 2>/dev/null && break
        sleep 0.05
    done
    "$CLOSE" "$window" || fail "$name: the close request could not be sent"
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$game_pid" 2>/dev/null && fail "$name: the game did not end when closed"
    wait "$game_pid"
    code=$?
    game_pid=
    grep -q 'no game data' "$scratch/out.txt" &&
        fail "$name: the data beside the game not found: $(grep 'no game data' "$scratch/out.txt")"
    [ "$code" = 0 ] || { cat "$scratch/out.txt"; fail "$name: the game ended with $code"; }
    [ -f "$log" ] || fail "$name: no log in $folder/data (it holds $(ls "$folder/data" | tr '\n' ' '))"
    head -n 1 "$log" | grep -q -- '---START---' || { cat "$log"; fail "$name: the log has no start line"; }
    [ "$(tail -n 1 "$log")" = "---END---" ] || { cat "$log"; fail "$name: the log has no end line"; }
    echo "$name: the data in $folder/data found, the log written there, exit 0"
done
echo PASS
