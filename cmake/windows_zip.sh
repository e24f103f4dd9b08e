#!/bin/sh
# windows_zip.sh GAME_EXE DATA_DIR README ZIP: the game, its data in data/ beside it
# (where the game looks when started from anywhere) and the README in one folder,
# Zonkar, packed into ZIP.
set -eu
[ $# -eq 4 ] || { echo "usage: windows_zip.sh GAME_EXE DATA_DIR README ZIP"; exit 2; }
stage=$(mktemp -d "${TMPDIR:-/tmp}/zonkar-zip.XXXXXX")
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/Zonkar/data"
cp "$1" "$stage/Zonkar/zonkar.exe"
cp -r "$2/ZKART" "$2/ZKSOUND" "$2/PALDATAZonkar.PAL" "$stage/Zonkar/data/"
# Windows line ends for the one file a player reads.
sed 's/$/\r/' "$3" > "$stage/Zonkar/README.txt"
zip_path=$(realpath -m "$4")
rm -f "$zip_path"
(cd "$stage" && zip -q -r -X "$zip_path" Zonkar)
echo "wrote $zip_path"
