#!/bin/bash
# The game in a real window: build/zonkar on an X server of its own (Xvfb), keys sent
# with xdotool, the window captured with xwd and matched against the headless runner's
# pictures of the same screens. Quick taps (xdotool key: down and up at once) in play
# and on the screens, each seen; the way out (X, Y); a whole game played with a virtual
# game controller alone, unplugged and plugged again in play; a close from the desktop;
# no sound device; Alt+F4; full-screen under a window manager. With --session-only, only
# the first session (for the program built with the sanitizers).
#
#   real_window.sh ZONKAR RUNNER DATA_DIR WINDOW_PICTURE WINDOW_CLOSE [--session-only]
set -u
. "$(dirname "$(realpath "$0")")/../support/xvfb.sh"

session_only=
if [ $# -eq 6 ] && [ "$6" = --session-only ]; then
    session_only=1
    set -- "$1" "$2" "$3" "$4" "$5"
fi
[ $# -eq 5 ] || { echo "usage: real_window.sh ZONKAR RUNNER DATA_DIR WINDOW_PICTURE WINDOW_CLOSE [--session-only]"; exit 2; }
# Whole paths: the game and the runner run in directories of their own.
ZONKAR=$(realpath "$1")
RUNNER=$(realpath "$2")
DATA=$(realpath "$3")
PICTURE=$(realpath "$4")
CLOSE=$(realpath "$5")

TITLE="Zonkar By Vantorel"
# How long a screen may take to show; generous, the machine is shared.
SCREEN_WAIT_S=15
# A close request is answered within 100 ms; the rest is room for a busy machine.
CLOSE_BUDGET_MS=600
# Whole play pictures drift as the game animates (about 2 of 255 between two frames);
# another screen is over 100 away.
PLAY_DRIFT=10
# The side panel of the play screen, which holds still while the field moves.
PANEL_REGION=440,20,200,230
# The player at the centre of the rings, where nothing else ever comes.
CENTRE_REGION=224,207,32,32

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zonkar-window.XXXXXX")
xvfb_pid=
game_pid=
wm_pid=
failed=1

cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$game_pid" ] && wait "$game_pid" 2>/dev/null
    [ -n "$wm_pid" ] && wait "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
    # A failed run's captures stay only when asked for: ZONKAR_KEEP_SCRATCH=1.
    if [ "$failed" != 0 ] && [ "${ZONKAR_KEEP_SCRATCH:-}" = 1 ]; then
        echo "kept for a look: $scratch"
    else
        rm -rf "$scratch"
    fi
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

now_ms() {
    echo $(( $(date +%s%N) / 1000000 ))
}

# A fresh working directory holding a copy of the generated data, so the game's log is its own.
copy_data() {
    local dir=$scratch/$1
    mkdir -p "$dir"
    cp -r "$DATA"/. "$dir"/
    rm -f "$dir/Zonkar.err"
    echo "$dir"
}

# The log of a clean run: the start line, the intro's fill entry with its result 0, the end line.
check_log() {
    local log=$1/Zonkar.err
    [ -f "$log" ] || fail "$2: no log written"
    local lines
    mapfile -t lines < "$log"
    local problem=
    if [ "${#lines[@]}" -ne 6 ] || [ "$(tail -c 1 "$log" | od -An -tx1 | tr -d ' ')" != 0a ]; then
        problem="not six whole lines"
    elif ! [[ ${lines[0]} =~ ^---START---[0-9]{2}/[0-9]{2}/[0-9]{2}\ [0-9]{2}:[0-9]{2}:[0-9]{2}---$ ]]; then
        problem="no start line"
    elif [ -n "${lines[1]}" ] || [ "${lines[2]}" != "Result of DDraw_Fill_Surface(lpddsprimary, ...)=0" ] ||
         ! [[ ${lines[3]} =~ ^[a-z_]+/[a-z_]+\.cpp$ ]] || ! [[ ${lines[4]} =~ ^[1-9][0-9]*$ ]]; then
        problem="no intro fill entry with 0"
    elif [ "${lines[5]}" != "---END---" ]; then
        problem="no end line"
    fi
    if [ -n "$problem" ]; then
        echo "--- $log"
        cat "$log"
        fail "$2: the log has $problem"
    fi
}

# --- The pictures the window must show, drawn by the headless runner on the same data.
reference=$scratch/reference
mkdir -p "$reference/run" "$reference/shots"
for f in "$DATA"/*; do
    ln -s "$f" "$reference/run/"
done
cat > "$reference/keys" <<'EOF'
t0 +ESCAPE
p1 -ESCAPE
t2000 +H
t2100 -H
t3000 +RETURN
t3100 -RETURN
t4000 +P
t4100 -P
t5200 +UP
t5300 -UP
t6000 +ESCAPE
t6100 -ESCAPE
t7000 +X
t7100 -X
t8000 +Y
t8100 -Y
EOF
"$RUNNER" --data "$reference/run" --script "$reference/keys" --max-ms 30000 \
    --shots "$reference/shots" --shot-ms 1500,2500,5000,5500,7500 > "$reference/out" 2>&1
code=$?
[ "$code" = 0 ] || { cat "$reference/out"; fail "the headless run of the same keys ended with $code"; }
menu_png=$reference/shots/ms-0001500.png
help_png=$reference/shots/ms-0002500.png
play_png=$reference/shots/ms-0005000.png
moved_png=$reference/shots/ms-0005500.png
confirm_png=$reference/shots/ms-0007500.png
# The pause screen: P tapped in play once the P that started it was let go.
mkdir -p "$reference/pause"
printf 't0 +ESCAPE\np1 -ESCAPE\nt2000 +P -P\nt3500 +P -P\n' > "$reference/pause-keys"
"$RUNNER" --data "$reference/run" --script "$reference/pause-keys" --max-ms 5000 \
    --shots "$reference/pause" --shot-ms 4500 > "$reference/pause-out" 2>&1
code=$?
[ "$code" = 3 ] || { cat "$reference/pause-out"; fail "the headless run to the pause screen ended with $code"; }
pause_png=$reference/pause/ms-0004500.png
for png in "$menu_png" "$help_png" "$play_png" "$moved_png" "$confirm_png" "$pause_png"; do
    [ -f "$png" ] || fail "the runner wrote no $png"
done

# --- An X server of our own, black behind the windows; it picks a free display and
# names it when it is ready.
xvfb_start "$scratch" 1024x768
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# The game keeps its settings (Alt+Enter's choice) in the player's home: here in ours.
export XDG_CONFIG_HOME=$scratch/config XDG_STATE_HOME=$scratch/state
echo "Xvfb on $DISPLAY"

window=
# The frame log of each run (ZONKAR_FRAME_LOG): its K lines list the keys every changed
# reading saw.
frames=
start_game() {
    local dir=$1
    frames=$dir.frames
    (cd "$dir" && ZONKAR_FRAME_LOG=$frames exec "$ZONKAR") > "$dir.out" 2>&1 &
    game_pid=$!
    window=$(timeout 10 xdotool search --sync --limit 1 --name "^$TITLE\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] || { cat "$dir.out"; fail "no window named \"$TITLE\""; }
    # SDL passes keys on only while its window has the focus.
    timeout 5 xdotool windowfocus --sync "$window" || fail "cannot focus the window"
    [ "$(xdotool getwindowfocus)" = "$window" ] || fail "the window did not take the focus"
}

# Captures the window until it shows the picture (window_picture's arguments after the
# name), for up to the given seconds; 1 when it never did, its last verdict in said.
# With capture_root set, the whole screen is captured instead; with want_place set,
# the picture must be shown there too ("shown at X,Y WxH in a WxH capture").
said=
capture_root=
want_place=
shown_within() {
    local seconds=$1 name=$2
    shift 2
    local deadline=$(( $(now_ms) + seconds * 1000 ))
    local capture=$scratch/capture-${name// /-}.xwd
    said="no capture"
    local source=(-id "$window")
    [ -n "$capture_root" ] && source=(-root)
    while :; do
        if xwd "${source[@]}" -silent -out "$capture" 2>/dev/null; then
            said=$("$PICTURE" "$capture" "$@") && [[ -z $want_place || $said == *"$want_place"* ]] &&
                { echo "$name: $said"; return 0; }
        fi
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for the $name"
        sleep 0.05
    done
}

wait_for() {
    local name=$1
    shift
    shown_within "$SCREEN_WAIT_S" "$name" "$@" || fail "the window never showed the $name ($said)"
}

# The readings that saw a scan code: K lines of the frame log listing it.
readings_with() {
    awk -v code="$1" '$1 == "K" { for (i = 3; i <= NF; i++) if ($i == code) { n++; break } } END { print n + 0 }' "$frames"
}

# Waits up to 3 s for the frame log to have the given number of lines starting with the text.
log_lines_reach() {
    local text=$1 want=$2
    for _ in $(seq 60); do
        [ "$(grep -c "^$text" "$frames")" -ge "$want" ] && return 0
        sleep 0.05
    done
    return 1
}

# Waits up to 3 s for the frame log's last reading to show no key down.
keys_all_up() {
    for _ in $(seq 60); do
        [ -z "$(awk '$1 == "K"' "$frames" | tail -n 1 | cut -d' ' -f3-)" ] && return 0
        sleep 0.05
    done
    return 1
}

# Waits up to 3 s for the frame log to have the given number of readings with a code.
readings_reach() {
    local code=$1 want=$2
    for _ in $(seq 60); do
        [ "$(readings_with "$code")" -ge "$want" ] && return 0
        sleep 0.05
    done
    return 1
}

# 0 when the game ends within $1 ms, its exit code then in game_code; 1 when it runs on.
game_code=
game_ended_within() {
    local deadline=$(( $(now_ms) + $1 ))
    while kill -0 "$game_pid" 2>/dev/null; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.005
    done
    wait "$game_pid"
    game_code=$?
    game_pid=
    return 0
}

# --- A session: the intro skipped, help, play, back to the menu, and out. Every key
# after the intro is a quick tap, sent once: none may be lost.
run=$(copy_data session)
start_game "$run"
xdotool keydown Escape
wait_for menu "$menu_png"
xdotool keyup Escape
# The whole screen, not only the window: the picture whole and centred, nothing else lit.
capture_root=1
wait_for "menu on the screen" "$menu_png"
# Alt+Enter asks for full-screen (or back); with no window manager to grant it, the
# window must go on showing the whole picture either way.
for _ in 1 2; do
    xdotool key alt+Return
    sleep 0.3
    wait_for "menu on the screen after Alt+Enter" "$menu_png"
done
capture_root=
xdotool key h
wait_for help "$help_png"
xdotool key Return
wait_for "menu again" "$menu_png"
xdotool key p
wait_for "play panel" "$play_png" --region "$PANEL_REGION"
wait_for "play screen" "$play_png" --max-difference "$PLAY_DRIFT"
wait_for "player at the centre" "$play_png" --region "$CENTRE_REGION"
# Taps far shorter than a play frame, each read by one frame: LEFT 203, UP 200, RIGHT 205, DOWN 208.
for key in Left Left Up Right Down; do
    xdotool key "$key"
    sleep 0.1
done
for want in "203 2" "200 1" "205 1" "208 1"; do
    code=${want% *}
    taps=${want#* }
    readings_reach "$code" "$taps" || fail "taps of scan code $code: $(readings_with "$code") of $taps seen"
done
echo "five quick taps in play: each seen by a play frame"
wait_for "play panel after moving" "$play_png" --region "$PANEL_REGION"
# Back at the centre; one step up takes him out to the first ring, and the centre shows
# the hub without him.
xdotool key Up
wait_for "centre left by the player" "$moved_png" --region "$CENTRE_REGION"
xdotool key Escape
wait_for "menu after a tapped Escape" "$menu_png"
xdotool key x
wait_for "quit question" "$confirm_png"
xdotool key y
game_ended_within 4000 || fail "a tapped Y never ended the game"
[ "$game_code" = 0 ] || { cat "$run.out"; fail "after X, Y the game ended with $game_code"; }
check_log "$run" "after X, Y"
echo "X, Y: exit code 0, log complete"

if [ -n "$session_only" ]; then
    failed=0
    echo "PASS"
    exit 0
fi

# --- A whole game with a game controller alone: SDL's virtual controller, driven
# through the game's test fifo (ZONKAR_TEST_PAD), plugged in once the window is up.
# WINDOW_NO_PAD=1: a device without controllers (the Windows one) skips it.
if [ "${WINDOW_NO_PAD:-0}" = 1 ]; then
    echo "controller: not tested, the device has none"
else
    run=$(copy_data pad)
    mkfifo "$run.pad"
    ZONKAR_TEST_PAD=$run.pad start_game "$run"
    exec 4> "$run.pad"
    pad() {
        echo "$*" >&4
    }
    pad plug
    log_lines_reach "P .* open" 1 || fail "the virtual controller was never opened"
    pad press b                                  # B is Escape: the intro skipped
    wait_for "menu by controller" "$menu_png"
    pad release b
    pad tap start                                # Start is P
    wait_for "play by controller" "$play_png" --region "$PANEL_REGION"
    pad axis lefty -30000                        # the stick up: UP 200
    pad axis lefty 0
    pad tap dpleft                               # LEFT 203
    readings_reach 200 1 && readings_reach 203 1 || fail "the stick and the D-pad did not move the player"
    pad tap a                                    # a throw: SPACE 57, with RETURN 28
    readings_reach 57 1 || fail "A threw nothing"
    # Unplugged with the D-pad held: its key goes up with it; plugged again, it plays on.
    pad press dpright
    readings_reach 205 1 || fail "the held D-pad was not read"
    pad unplug
    log_lines_reach "P .* closed" 1 || fail "the unplugged controller was never closed"
    keys_all_up || fail "unplugged, the controller still holds keys"
    pad plug
    log_lines_reach "P .* open" 2 || fail "the controller plugged in again was never opened"
    pad tap dpright
    readings_reach 205 2 || fail "plugged in again, the controller was not heard"
    echo "controller: unplugged in play it let go of its keys, plugged again it plays on"
    pad tap start                                # pause
    wait_for "pause by controller" "$pause_png"
    pad tap b                                    # back to the game
    wait_for "play again by controller" "$play_png" --region "$PANEL_REGION"
    pad tap b                                    # to the menu
    wait_for "menu after play by controller" "$menu_png"
    pad tap x
    wait_for "quit question by controller" "$confirm_png"
    pad tap y
    game_ended_within 4000 || fail "X, Y on the controller never ended the game"
    exec 4>&-
    [ "$game_code" = 0 ] || { cat "$run.out"; fail "after the controller's X, Y the game ended with $game_code"; }
    check_log "$run" "after the controller's X, Y"
    echo "a whole game by controller: exit code 0, log complete"
fi

# --- Closed from the desktop, as a window manager's close button does it: at the menu,
# where the game spins in a screen of its own, and in play, where the pump reads the request.
for screen in menu play; do
    where="in the menu"
    [ "$screen" = play ] && where="in play"
    run=$(copy_data "close-$screen")
    start_game "$run"
    xdotool keydown Escape
    wait_for menu "$menu_png"
    xdotool keyup Escape
    if [ "$screen" = play ]; then
        xdotool key p
        wait_for "play panel" "$play_png" --region "$PANEL_REGION"
    fi
    asked=$(now_ms)
    "$CLOSE" "$window" || fail "the close request could not be sent"
    game_ended_within "$CLOSE_BUDGET_MS" ||
        fail "closed $where: the game was still running after $CLOSE_BUDGET_MS ms"
    took=$(( $(now_ms) - asked ))
    [ "$game_code" = 0 ] || { cat "$run.out"; fail "closed $where, the game ended with $game_code"; }
    check_log "$run" "closed $where"
    echo "closed $where: exit code 0 after $took ms, log complete"
done

# --- No sound device: SDL cannot open its audio, the game mixes in silence, and every
# wait on a sound still ends: the whole intro plays through to the menu with no key.
run=$(copy_data no-sound)
(cd "$run" && SDL_AUDIODRIVER=no_such_driver exec "$ZONKAR") > "$run.out" 2>&1 &
game_pid=$!
window=$(timeout 10 xdotool search --sync --limit 1 --name "^$TITLE\$" 2>/dev/null | head -n 1)
[ -n "$window" ] || { cat "$run.out"; fail "no window without a sound device"; }
shown_within 40 "menu after the whole intro, with no sound device" "$menu_png" ||
    fail "with no sound device the intro never reached the menu ($said)"
grep -q "no sound device" "$run.out" || { cat "$run.out"; fail "the game did not say it has no sound device"; }
timeout 5 xdotool windowfocus --sync "$window" || fail "cannot focus the window"
xdotool keydown x
wait_for "quit question" "$confirm_png"
xdotool keyup x
xdotool keydown y
game_ended_within 4000 || fail "Y never ended the game without a sound device"
[ "$game_code" = 0 ] || { cat "$run.out"; fail "without a sound device the game ended with $game_code"; }
check_log "$run" "no sound device"
echo "no sound device: the intro played through silently, exit code 0, log complete"

# Ends the game with Alt+F4 at the menu: the window's own key, not one for the game.
alt_f4_at_menu() {
    local name=$1
    run=$(copy_data "$name")
    start_game "$run"
    xdotool keydown Escape
    wait_for menu "$menu_png"
    xdotool keyup Escape
    xdotool key alt+F4
    game_ended_within "$CLOSE_BUDGET_MS" || fail "$name: Alt+F4 left the game running"
    [ "$game_code" = 0 ] || { cat "$run.out"; fail "$name: after Alt+F4 the game ended with $game_code"; }
    check_log "$run" "$name"
    echo "$name: exit code 0, log complete"
}
alt_f4_at_menu "alt-f4"

# --- Under a window manager the game starts full-screen, the whole screen its own, and
# Alt+Enter makes it a window and back.
command -v openbox > /dev/null || fail "openbox is not installed (make deps)"
XDG_CONFIG_HOME=$scratch/wm-config XDG_CACHE_HOME=$scratch/wm-cache openbox --sm-disable > "$scratch/wm.out" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    kill -0 "$wm_pid" 2>/dev/null || { cat "$scratch/wm.out"; fail "the window manager did not start"; }
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || fail "the window manager never said it is there"
echo "window manager: openbox"
screen_size=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
run=$(copy_data fullscreen)
start_game "$run"
full_screen="shown at 0,0 $screen_size in a $screen_size capture"
in_window="shown at 0,0 640x480 in a 640x480 capture"
capture_root=1
want_place=$full_screen
xdotool keydown Escape
wait_for "menu full-screen" "$menu_png"
xdotool keyup Escape
capture_root=
want_place=$in_window
xdotool key alt+Return
wait_for "menu in a window" "$menu_png"
capture_root=1
want_place=$full_screen
xdotool key alt+Return
wait_for "menu full-screen again" "$menu_png"
capture_root=
want_place=
xdotool key alt+F4
game_ended_within "$CLOSE_BUDGET_MS" || fail "under the window manager Alt+F4 left the game running"
[ "$game_code" = 0 ] || { cat "$run.out"; fail "under the window manager, Alt+F4 ended the game with $game_code"; }
check_log "$run" "Alt+F4 under the window manager"
echo "Alt+F4 under the window manager: exit code 0, log complete"

failed=0
echo "PASS"
