#!/bin/bash
# zonkar.exe's game pads under Wine on a private Xvfb, through a stand-in xinput1_4.dll
# (tests/win32/xinput_stand_in.cpp) in a Wine prefix of this test's own: one pad in
# slot 0 whose state is a file the test writes. The frame log's K lines show what the
# game read. The pad is found at start; a button holds its keys; a code held by both the
# keyboard and the pad stays down until both let go; the stick's -32768 and its release
# mark; without the focus the pad holds nothing, with it back the held button counts;
# unplugged, it lets go and is found again; the menu, spinning on the keyboard, reads
# it within a few milliseconds; the empty slots are asked only every second or so; X
# then Y on the pad quits with 0. With no XInput to load, the keyboard plays as before.
#
#   xinput_pad.sh WINE_RUN PREFIX UNPACKED_DIR STAND_IN_DLL
set -u
. "$(dirname "$(realpath "$0")")/../support/xvfb.sh"
[ $# -eq 4 ] || { echo "usage: xinput_pad.sh WINE_RUN PREFIX UNPACKED_DIR STAND_IN_DLL"; exit 2; }
WINE_RUN=$(realpath "$1")
PREFIX=$(realpath -m "$2")
UNPACKED=$(realpath "$3")
STAND_IN=$(realpath "$4")
TITLE="Zonkar By Vantorel"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zonkar-pad.XXXXXX")
xvfb_pid=
game_pid=
other_pid=
wm_pid=
failed=1
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$wm_pid" ] && wait "$wm_pid" 2>/dev/null
    [ -n "$game_pid" ] && wait "$game_pid" 2>/dev/null
    [ -n "$other_pid" ] && wait "$other_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
    WINEPREFIX=$PREFIX wineserver -k 2>/dev/null
    # A failed run's scratch stays only when asked for: ZONKAR_KEEP_SCRATCH=1.
    if [ "$failed" != 0 ] && [ "${ZONKAR_KEEP_SCRATCH:-}" = 1 ]; then echo "kept for a look: $scratch"; else rm -rf "$scratch"; fi
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$scratch/game.out" ] && tail -n 20 "$scratch/game.out"
    exit 1
}
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# The prefix, made once, with the stand-in as the system's XInput.
ZONKAR_WINEPREFIX=$PREFIX "$WINE_RUN" --prepare || fail "no Wine prefix"
cp "$STAND_IN" "$PREFIX/drive_c/windows/system32/xinput1_4.dll" || fail "cannot place the stand-in XInput"

cp -r "$UNPACKED" "$scratch/Zonkar"
state=$scratch/pad.state
frames=$scratch/frames
# pad CONNECTED BUTTONS LX LY: written whole, then put in place, so no read sees half.
pad() {
    echo "$*" > "$state.new" && mv "$state.new" "$state"
}
pad 1 0 0 0

xvfb_start "$scratch" 1024x768
# A window manager, so the focus goes from window to window as on a desktop.
command -v openbox > /dev/null || fail "openbox is not installed (make deps)"
XDG_CONFIG_HOME=$scratch/wm-config XDG_CACHE_HOME=$scratch/wm-cache openbox --sm-disable > "$scratch/wm.out" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    kill -0 "$wm_pid" 2>/dev/null || { cat "$scratch/wm.out"; fail "the window manager did not start"; }
    sleep 0.1
done
(cd "$scratch" && WINEPREFIX=$PREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;xinput1_4=n" \
    ZONKAR_TEST_XINPUT=$state ZONKAR_FRAME_LOG=$frames exec wine "$scratch/Zonkar/zonkar.exe" --window) \
    > "$scratch/game.out" 2>&1 &
game_pid=$!
window=$(timeout 20 xdotool search --sync --limit 1 --name "^$TITLE\$" 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no window named \"$TITLE\""
timeout 5 xdotool windowactivate --sync "$window" || fail "cannot focus the window"

# The last reading's codes, and waits of up to 3 s for what the log must come to show.
last_reading() {
    awk '$1 == "K"' "$frames" | tail -n 1 | cut -d' ' -f3-
}
reading_is() {
    for _ in $(seq 60); do
        [ "$(last_reading)" = "$1" ] && return 0
        sleep 0.05
    done
    return 1
}
# Some reading since the log had $2 lines holds exactly these codes.
read_since() {
    local want=$1 from=$2
    for _ in $(seq 60); do
        tail -n +"$((from + 1))" "$frames" | awk '$1 == "K"' | cut -d' ' -f3- | grep -qx -- "$want" && return 0
        sleep 0.05
    done
    return 1
}
lines() { wc -l < "$frames"; }
log_lines_reach() {
    for _ in $(seq "${3:-60}"); do
        [ "$(grep -c "^$1" "$frames" 2>/dev/null)" -ge "$2" ] && return 0
        sleep 0.05
    done
    return 1
}

log_lines_reach "P .* open" 1 || fail "the pad plugged in at the start was never opened"
pad_since_ms=$(now_ms)

# B holds Escape, N and Return: the intro skipped. Let go, nothing held.
pad 1 2000 0 0
reading_is "1 28 49" || fail "B held read \"$(last_reading)\", not Escape, Return, N"
pad 1 0 0 0
reading_is "" || fail "B let go, still \"$(last_reading)\""
sleep 1   # the menu
echo "B held and let go: 1 28 49, then nothing"

# Up held by the keyboard and the D-pad: it stays down until the last of them lets go,
# whichever that is.
xdotool keydown Up
reading_is "200" || fail "the keyboard's Up was not read"
pad 1 1 0 0
sleep 0.3
pad 1 0 0 0
sleep 0.3
[ "$(last_reading)" = "200" ] || fail "the D-pad let go of Up the keyboard holds: \"$(last_reading)\""
pad 1 1 0 0
sleep 0.3
xdotool keyup Up
sleep 0.3
[ "$(last_reading)" = "200" ] || fail "the keyboard let go of Up the D-pad holds: \"$(last_reading)\""
pad 1 0 0 0
reading_is "" || fail "both let go of Up, still \"$(last_reading)\""
echo "Up held by the keyboard and the D-pad: down until both let go"

# The stick full down (-32768 up positive), kept at the release mark, let go inside it.
pad 1 0 0 -32768
reading_is "208" || fail "the stick full down read \"$(last_reading)\", not Down"
pad 1 0 0 -12000
sleep 0.3
[ "$(last_reading)" = "208" ] || fail "the stick at the release mark let go: \"$(last_reading)\""
pad 1 0 0 -11000
reading_is "" || fail "the stick inside the release mark still holds \"$(last_reading)\""
pad 1 0 0 32767
reading_is "200" || fail "the stick full up read \"$(last_reading)\", not Up"
pad 1 0 0 0
reading_is "" || fail "the stick at rest still holds \"$(last_reading)\""
echo "the stick: -32768 is down, held to the release mark, let go inside it"

# How soon the menu, spinning on the keyboard, reads the pad: XInput brings no window
# message to end the wait for one. Each change timed from just before the file is
# written to the frame log's reading of it; the middle of 20 must be a few milliseconds.
now_us() { echo $(( $(date +%s%N) / 1000 )); }
delays=()
for i in $(seq 10); do
    for step in "1 1 0 0 200" "1 0 0 0 -"; do
        set -- $step
        want=$5
        [ "$want" = - ] && want=
        sleep 0.0$((RANDOM % 10))
        from=$(lines)
        before=$(now_us)
        pad "$1" "$2" "$3" "$4"
        read_since "$want" "$from" || fail "the D-pad's change ($step) was not read"
        at=$(tail -n +"$((from + 1))" "$frames" | awk -v w="$want" '$1 == "K" { c = ""; for (i = 3; i <= NF; i++) c = c (i > 3 ? " " : "") $i; if (c == w) { print $2; exit } }')
        delays+=($(( (at - before) / 1000 )))
    done
done
middle=$(printf '%s\n' "${delays[@]}" | sort -n | sed -n 10p)
echo "the menu read the pad's changes in ${delays[*]} ms; the middle one $middle ms"
[ "$middle" -le 10 ] || fail "the menu read the pad's changes late: the middle of 20 took $middle ms"

# The focus elsewhere: Right held on the D-pad is not the game's; with the focus back it is.
xclock -geometry 100x100+600+600 > /dev/null 2>&1 &
other_pid=$!
other=$(timeout 10 xdotool search --sync --onlyvisible --limit 1 --class xclock 2>/dev/null | head -n 1)
[ -n "$other" ] || fail "no other window to take the focus"
timeout 5 xdotool windowfocus --sync "$other" || fail "cannot focus the other window"
sleep 0.3
from=$(lines)
pad 1 8 0 0
sleep 0.5
tail -n +"$((from + 1))" "$frames" | awk '$1 == "K"' | grep -q " 205" && fail "without the focus the pad was heard"
timeout 5 xdotool windowactivate --sync "$window" || fail "cannot focus the window again"
reading_is "205" || fail "with the focus back the held D-pad was not read: \"$(last_reading)\""
echo "focus: without it the pad holds nothing, with it back the held D-pad counts"

# Unplugged with Right held: let go. Plugged in again: found within the empty slot's wait.
pad 0 8 0 0
log_lines_reach "P .* closed" 1 || fail "the unplugged pad was never closed"
reading_is "" || fail "unplugged, the pad still holds \"$(last_reading)\""
pad 1 0 0 0
plugged=$(now_ms)
log_lines_reach "P .* open" 2 100 || fail "the pad plugged in again was not found within 5 s"
found=$(( $(now_ms) - plugged ))
from=$(lines)
pad 1 4 0 0
read_since "203" "$from" || fail "plugged in again, the pad's Left was not read"
pad 1 0 0 0
reading_is "" || fail "Left let go, still \"$(last_reading)\""
echo "unplugged it let go; plugged in again, found after $found ms and heard"

# Out by the pad: X, then Y at the question.
pad 1 4000 0 0
sleep 0.3
pad 1 0 0 0
sleep 0.5
pad 1 8000 0 0
for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$game_pid" 2>/dev/null && fail "X then Y on the pad did not end the game"
ran_ms=$(( $(now_ms) - pad_since_ms ))
wait "$game_pid"
code=$?
game_pid=
[ "$code" = 0 ] || fail "after X, Y on the pad the game ended with $code"
WINEPREFIX=$PREFIX wineserver -w

# How often the game asked the empty slots: every second or so.
[ -f "$state.calls" ] || fail "the stand-in XInput wrote no count of calls"
tr -d '\r' < "$state.calls" > "$state.counts" && mv "$state.counts" "$state.calls"
cat "$state.calls"
slot0=$(awk '$1 == 0 { print $2 }' "$state.calls")
for slot in 1 2 3; do
    n=$(awk -v s=$slot '$1 == s { print $2 }' "$state.calls")
    [ "$n" -le $(( ran_ms / 1000 + 3 )) ] || fail "empty slot $slot was asked $n times in $ran_ms ms"
done
echo "slot 0 asked $slot0 times in $ran_ms ms; the empty slots $(awk '$1 ~ /^[123]$/ { printf "%s ", $2 }' "$state.calls")times"

# With no XInput at all (none of the three to be had) the game plays on the keyboard.
rm -f "$frames"
(cd "$scratch" && WINEPREFIX=$PREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;xinput1_4,xinput1_3,xinput9_1_0=" \
    ZONKAR_TEST_XINPUT=$state ZONKAR_FRAME_LOG=$frames exec wine "$scratch/Zonkar/zonkar.exe" --window) \
    > "$scratch/game.out" 2>&1 &
game_pid=$!
window=$(timeout 20 xdotool search --sync --limit 1 --name "^$TITLE\$" 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "with no XInput, no window named \"$TITLE\""
timeout 5 xdotool windowactivate --sync "$window" || fail "with no XInput, cannot focus the window"
xdotool key Escape
reading_is "" || fail "with no XInput, Escape was not let go"
sleep 1
xdotool key x
sleep 0.5
xdotool key y
for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$game_pid" 2>/dev/null && fail "with no XInput, X then Y did not end the game"
wait "$game_pid"
code=$?
game_pid=
[ "$code" = 0 ] || fail "with no XInput the game ended with $code"
grep -q "^P" "$frames" && fail "with no XInput a pad was opened"
awk '$1 == "K"' "$frames" | grep -q " 45$" || fail "with no XInput the keyboard's X was not read"
echo "no XInput: no pad, the keyboard plays, X then Y ends with 0"
echo PASS
failed=0
