#!/usr/bin/env bash
# Started with no display, the game says so on stderr and ends at once instead of
# running unseen on SDL's fallback driver.
set -u
game=$1 data=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$data"/. "$scratch"/
cd "$scratch"
timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
    XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state" "$game" 2> err.txt
code=$?
[ $code -ne 124 ] || { echo "FAIL: with no display the game ran on for 20 s"; exit 1; }
grep -q "cannot open the display" err.txt || { echo "FAIL: no word of the missing display:"; cat err.txt; exit 1; }
echo "no display: told on stderr, ended with $code"
