#!/bin/bash
# The installed game: make install into a scratch DESTDIR, its desktop files validated,
# then started as a player would, from another folder with a home of its own, under
# Xvfb. The data folder is read-only to the player, so the log goes to the state folder.
# Then the settings survive restarts: Alt+Enter's choice and a key bound in the file.
#
#   installed_game.sh BUILD_DIR RUNNER DATA_DIR WINDOW_PICTURE
set -u
. "$(dirname "$(realpath "$0")")/../support/xvfb.sh"

[ $# -eq 4 ] || { echo "usage: installed_game.sh BUILD_DIR RUNNER DATA_DIR WINDOW_PICTURE"; exit 2; }
BUILD=$(realpath "$1")
RUNNER=$(realpath "$2")
DATA=$(realpath "$3")
PICTURE=$(realpath "$4")

TITLE="Zonkar By Vantorel"
SCREEN_WAIT_S=15
PREFIX=/usr/local

# The player (nobody, when run as root) must reach the scratch folder: a private
# temporary folder (mode 0700) would shut him out, so then the scratch goes in /tmp.
temp_base=${TMPDIR:-/tmp}
if [ "$(id -u)" = 0 ] && ! setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$temp_base"; then
    temp_base=/tmp
fi
scratch=$(mktemp -d "$temp_base/zonkar-installed.XXXXXX")
xvfb_pid=
game_pid=
failed=1
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$game_pid" ] && wait "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
    # The installed data was made read-only; a user who is not root cannot remove it so.
    # A failed run's scratch stays only when asked for: ZONKAR_KEEP_SCRATCH=1.
    if [ "$failed" != 0 ] && [ "${ZONKAR_KEEP_SCRATCH:-}" = 1 ]; then echo "kept for a look: $scratch"; else chmod -R u+w "$scratch" && rm -rf "$scratch"; fi
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# --- Installed, and its desktop files valid.
root=$scratch/root
DESTDIR=$root cmake --install "$BUILD" --prefix "$PREFIX" > "$scratch/install.out" 2>&1 ||
    { cat "$scratch/install.out"; fail "make install failed"; }
game=$root$PREFIX/bin/zonkar
[ -x "$game" ] || fail "no $PREFIX/bin/zonkar installed"
desktop-file-validate "$root$PREFIX/share/applications/zonkar.desktop" || fail "the desktop entry is not valid"
for xml in "$root$PREFIX"/share/metainfo/*.metainfo.xml; do
    appstreamcli validate --no-net "$xml" > "$scratch/appstream.out" 2>&1 ||
        { cat "$scratch/appstream.out"; fail "the AppStream file is not valid"; }
done
for size in 16 32 48 64 128 256; do
    icon=$root$PREFIX/share/icons/hicolor/${size}x$size/apps/zonkar.png
    [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x$size" ] || fail "no ${size}x$size icon"
done
echo "installed; desktop entry, metainfo and icons valid"

# --- The player: not the owner of the installed files (as a package installs them),
# with a home of their own and a working directory elsewhere.
home=$scratch/home
elsewhere=$scratch/elsewhere
mkdir -p "$home" "$elsewhere"
chmod 755 "$scratch"
chmod -R a-w "$root$PREFIX/share/zonkar"
as_player=()
if [ "$(id -u)" = 0 ]; then
    # Root writes anywhere: the player is nobody.
    chown 65534:65534 "$home" "$elsewhere"
    as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
state=$home/.local/state/zonkar
settings=$home/.config/zonkar/zonkar.ini

# --- The pictures to expect, from the headless runner on the same data.
reference=$scratch/reference
mkdir -p "$reference/run" "$reference/shots"
for f in "$DATA"/*; do ln -s "$f" "$reference/run/"; done
printf 't0 +ESCAPE\np1 -ESCAPE\nt3000 +X\nt3100 -X\n' > "$reference/keys"
"$RUNNER" --data "$reference/run" --script "$reference/keys" --max-ms 6000 \
    --shots "$reference/shots" --shot-ms 1500,4500 > "$reference/out" 2>&1
menu_png=$reference/shots/ms-0001500.png
confirm_png=$reference/shots/ms-0004500.png
[ -f "$menu_png" ] && [ -f "$confirm_png" ] || { cat "$reference/out"; fail "the runner took no pictures"; }

xvfb_start "$scratch" 1600x1200
display=$DISPLAY

window=
run_out=
start_game() {
    run_out=$scratch/run-$1.out
    shift
    (cd "$elsewhere" && exec env -i HOME="$home" DISPLAY="$display" PATH=/usr/bin:/bin \
        SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "${as_player[@]}" "$game" "$@") > "$run_out" 2>&1 &
    game_pid=$!
    window=$(timeout 10 xdotool search --sync --limit 1 --name "^$TITLE\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] || { cat "$run_out"; fail "no window named \"$TITLE\""; }
    timeout 5 xdotool windowfocus --sync "$window" || fail "cannot focus the window"
}
said=
shown_within() {
    local seconds=$1 name=$2 png=$3
    local deadline=$(( $(now_ms) + seconds * 1000 ))
    said="no capture"
    while :; do
        if xwd -id "$window" -silent -out "$scratch/capture.xwd" 2>/dev/null; then
            said=$("$PICTURE" "$scratch/capture.xwd" "$png") && { echo "$name: $said"; return 0; }
        fi
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        kill -0 "$game_pid" 2>/dev/null || { cat "$run_out"; fail "the game ended while waiting for the $name"; }
        sleep 0.05
    done
}
wait_for() { shown_within "$SCREEN_WAIT_S" "$1" "$2" || fail "the window never showed the $1 ($said)"; }
tap() { xdotool keydown "$1" && sleep 0.1 && xdotool keyup "$1"; }
press_for() {
    local key=$1 name=$2 png=$3
    for _ in 1 2 3 4; do
        tap "$key"
        shown_within 3 "$name" "$png" && return 0
    done
    fail "$key never led to the $name ($said)"
}
quit_with() {
    press_for "$1" "quit question" "$confirm_png"
    for _ in 1 2 3; do
        tap y
        local deadline=$(( $(now_ms) + 4000 ))
        while kill -0 "$game_pid" 2>/dev/null && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.01; done
        kill -0 "$game_pid" 2>/dev/null || break
    done
    kill -0 "$game_pid" 2>/dev/null && fail "Y never ended the game"
    wait "$game_pid"
    local code=$?
    game_pid=
    [ "$code" = 0 ] || { cat "$run_out"; fail "after $1, Y the game ended with $code"; }
}
to_menu() {
    xdotool keydown Escape
    wait_for menu "$menu_png"
    xdotool keyup Escape
}
setting() { grep -E "^$1 = " "$settings" | head -n 1 | sed 's/^[^=]*= //'; }

# --- First start: the menu, X then Y; the log whole in the state folder, none elsewhere.
start_game first
to_menu
quit_with x
log=$state/Zonkar.err
[ -f "$log" ] || { cat "$run_out"; fail "no log in the state folder $state"; }
mapfile -t lines < "$log"
[ "${#lines[@]}" = 6 ] && [[ ${lines[0]} =~ ^---START---[0-9/]{8}\ [0-9:]{8}---$ ]] &&
    [ "${lines[2]}" = "Result of DDraw_Fill_Surface(lpddsprimary, ...)=0" ] && [ "${lines[5]}" = "---END---" ] ||
    { cat "$log"; fail "the log in the state folder is not complete"; }
[ -e "$elsewhere/Zonkar.err" ] && fail "a log was left in the working directory"
[ -e "$root$PREFIX/share/zonkar/Zonkar.err" ] && fail "a log was written into the installed data"
[ -s "$run_out" ] && { cat "$run_out"; fail "the first start said something on stderr"; }
[ "$(setting fullscreen)" = yes ] || fail "the first start left no settings file with the defaults"
echo "first start: menu, X then Y, exit code 0, the log complete in $state"

# --- A key bound in the file, Alt+Enter in the game: both are in the file after it.
sed -i 's/^X = X$/X = F10/' "$settings"
start_game second
to_menu
xdotool key alt+Return
for _ in $(seq 50); do [ "$(setting fullscreen)" = no ] && break; sleep 0.1; done
[ "$(setting fullscreen)" = no ] || fail "Alt+Enter's choice was not kept (fullscreen = $(setting fullscreen))"
[ "$(setting X)" = F10 ] || fail "rewriting the settings lost the binding of X"
# X itself no longer quits: it stands for nothing the menu reads now.
tap x
sleep 0.5
shown_within 1 "menu after X" "$menu_png" || fail "X, bound away, still changed the menu ($said)"
quit_with F10
echo "second start: Alt+Enter kept, F10 quits where X did"

# --- Third start: the choice read back (Alt+Enter now goes the other way), the binding too,
# and a window of the scale asked on the command line, as large as fits the screen.
start_game third --scale 3
to_menu
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')
[ "$geometry" = 1280x960 ] || fail "--scale 3 on a 1600x1200 screen gave a window of $geometry, not the 2x that fits"
xdotool key alt+Return
for _ in $(seq 50); do [ "$(setting fullscreen)" = yes ] && break; sleep 0.1; done
[ "$(setting fullscreen)" = yes ] || fail "the third start did not read Alt+Enter's last choice"
[ "$(setting scale)" = 1 ] || fail "the command line's scale went into the settings file"
quit_with F10
echo "third start: the choice and the binding read back, --scale 3 the 1280x960 window that fits the screen"

# --- Neither the data folder nor the state folder can take the log: the start-up
# stops at once, as when the log cannot be opened, and the game ends.
rm -rf "$state"
chmod a-w "$home/.local/state"
(cd "$elsewhere" && exec env -i HOME="$home" DISPLAY="$display" PATH=/usr/bin:/bin \
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "${as_player[@]}" "$game") > "$scratch/run-nolog.out" 2>&1 &
game_pid=$!
deadline=$(( $(now_ms) + 10000 ))
while kill -0 "$game_pid" 2>/dev/null && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.05; done
kill -0 "$game_pid" 2>/dev/null && fail "with no folder for the log the game did not end"
wait "$game_pid"
code=$?
game_pid=
[ "$code" = 0 ] || { cat "$scratch/run-nolog.out"; fail "with no folder for the log the game ended with $code"; }
[ -e "$state/Zonkar.err" ] && fail "a log was written into a read-only state folder"
chmod u+w "$home/.local/state"
echo "no folder for the log: the game ended at once"

failed=0
echo PASS
