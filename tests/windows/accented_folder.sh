#!/bin/bash
# The unpacked Windows game copied into a folder whose name has an accent (as a player's
# user name often does: C:\Users\José\Downloads) and started from another folder: it
# must still find data/ beside itself. A game with no data beside it, started in that
# data folder, must find it there. No display is given, so once past the data search
# the game stops at its window.
#
#   accented_folder.sh WINE_RUN UNPACKED_DIR   (UNPACKED_DIR holds zonkar.exe and data/)
set -u
[ $# -eq 2 ] || { echo "usage: accented_folder.sh WINE_RUN UNPACKED_DIR"; exit 2; }
WINE_RUN=$(realpath "$1")
UNPACKED=$(realpath "$2")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zonkar-accent.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

folder="$scratch/Jos$(printf '\303\251')/Zonkar"
mkdir -p "$folder" "$scratch/elsewhere"
cp -r "$UNPACKED/zonkar.exe" "$UNPACKED/data" "$folder/" || fail "cannot copy $UNPACKED"
cd "$scratch/elsewhere" || fail "no $scratch/elsewhere"
# The locale fixes Wine's code page to one that has the accent (1252).
env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 timeout 60 "$WINE_RUN" "$folder/zonkar.exe" --window \
    > "$scratch/out.txt" 2>&1
code=$?
[ "$code" = 124 ] && fail "the game did not stop without a display"
grep -v '^wine' "$scratch/out.txt" | grep -q 'no game data' &&
    fail "exit $code, the data beside the game not found: $(grep 'no game data' "$scratch/out.txt")"

# The working folder holding the data, the game elsewhere with none beside it.
mkdir -p "$scratch/bare"
cp "$UNPACKED/zonkar.exe" "$scratch/bare/" || fail "cannot copy $UNPACKED/zonkar.exe"
cd "$folder/data" || fail "no $folder/data"
env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 timeout 60 "$WINE_RUN" "$scratch/bare/zonkar.exe" --window \
    > "$scratch/out.txt" 2>&1
code=$?
[ "$code" = 124 ] && fail "the game started in the data folder did not stop without a display"
grep -v '^wine' "$scratch/out.txt" | grep -q 'no game data' &&
    fail "exit $code, the data in the working folder not found: $(grep 'no game data' "$scratch/out.txt")"
echo "PASS: exit $code, the data in $folder/data found beside the game and as the working folder"
