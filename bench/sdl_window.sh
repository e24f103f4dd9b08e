#!/bin/sh
# The real program in an SDL window under a private Xvfb (SDL's x11 video, dummy
# audio): processor share while the menu waits for a key, the play frames' rhythm
# from the frame log (ZONKAR_FRAME_LOG), how long a key pressed in play takes to
# reach the screen, held for a while or tapped (down and up at once), and the
# program's peak resident memory.
# Usage: bench/sdl_window.sh BUILD_DIR   Prints "name value" lines.
set -eu
build=$(cd "${1:-build}" && pwd)
[ -x "$build/zonkar" ] || { echo "sdl_window: $build/zonkar is missing" >&2; exit 2; }
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

now_us() { date +%s%6N; }

# Xvfb picks a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "sdl_window: Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_AUDIODRIVER=dummy
export ZONKAR_FRAME_LOG="$work/frames.log"
# The player's settings (a scale, full screen) would change what is measured: none here.
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"

(cd "$build/data" && exec ../zonkar) >"$work/game.out" 2>&1 &
game_pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name "Zonkar By Vantorel" | head -n1) || true
[ -n "$window" ] || { echo "sdl_window: no window appeared" >&2; exit 2; }
sleep 0.5
xdotool mousemove 512 384 windowfocus --sync "$window"

# Held long enough for the game's key reads to see it; the press time is logged.
press() {
    echo "$1 $(now_us)" >>"$work/keys.log"
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }

press Escape 0.3          # skips the splash; the fade and the menu follow
sleep 3
hz=$(getconf CLK_TCK)
c0=$(cpu_ticks); w0=$(now_us)
sleep 8
c1=$(cpu_ticks); w1=$(now_us)
# Ten taps of a key the menu ignores, while it waits for events: each must reach the
# game's reading at once. Timed from the xdotool call, whose own start is included.
for _ in 1 2 3 4 5 6 7 8 9 10; do
    t0=$(now_us)
    xdotool key Left
    echo "menu $t0 $(now_us)" >>"$work/keys.log"
    sleep 0.2
done
echo "menu_cpu_percent $(awk -v c="$((c1 - c0))" -v hz="$hz" -v w="$((w1 - w0))" 'BEGIN { printf "%.2f", 100 * c / hz / (w / 1e6) }')"

press p 0.2
sleep 3
# Ten presses of the left arrow at uneven moments of the frame.
for gap in 0.41 0.57 0.49 0.63 0.44 0.52 0.69 0.47 0.58 0.61; do
    sleep "$gap"
    press Left 0.15
done
# Ten taps, each far shorter than a frame.
for gap in 0.53 0.46 0.61 0.42 0.67 0.49 0.55 0.44 0.64 0.58; do
    sleep "$gap"
    echo "tap $(now_us)" >>"$work/keys.log"
    xdotool key Left
done
sleep 28                  # play runs well past 1,000 frames
echo "sdl_peak_rss_kb $(awk '/^VmHWM/ { print $2 }' "/proc/$game_pid/status")"
press Escape 0.6          # back to the menu
sleep 1
press x 0.2
sleep 0.5
press y 0.2
status=0
timeout 15 sh -c "while kill -0 $game_pid 2>/dev/null; do sleep 0.1; done" || status=1
if [ "$status" = 0 ]; then
    wait "$game_pid" || status=$?
    game_pid=""
fi
echo "sdl_exit_status $status"

# Play frames: the flips between P and the Escape that leaves play.
awk -v keys="$work/keys.log" '
BEGIN {
    while ((getline line < keys) > 0) {
        split(line, k, " ")
        if (k[1] == "p") play_from = k[2]
        if (k[1] == "Escape" && play_from != "" && k[2] > play_from) play_to = k[2]
        if (k[1] == "Left") left[++presses] = k[2]
        if (k[1] == "tap") tapped[++taps] = k[2]
        if (k[1] == "menu") { menu_tap[++menu_taps] = k[2]; menu_sent[menu_taps] = k[3] }
    }
}
{ kind[NR] = $1; at[NR] = $2; codes[NR] = NF - 2; for (j = 3; j <= NF; j++) code[NR, j - 2] = $j }
END {
    for (i = 1; i <= NR; i++) {
        if (kind[i] == "F" && at[i] > play_from && at[i] < play_to) { flip[++flips] = at[i]; pending = at[i] }
        # The window'"'"'s whole present of a play picture: conversion, scaling and the put to X.
        if (kind[i] == "S" && pending != "") { present_sum += at[i] - pending; presents++; pending = "" }
    }
    # The first play frame follows the new game set-up: periods start at the second.
    for (i = 2; i <= flips && periods < 1000; i++) gap[++periods] = (flip[i + 1] - flip[i]) / 1000
    sum = 0
    for (i = 1; i <= periods; i++) sum += gap[i]
    n = periods
    for (i = 2; i <= n; i++) { v = gap[i]; j = i - 1; while (j > 0 && gap[j] > v) { gap[j + 1] = gap[j]; j-- } gap[j + 1] = v }
    p99 = gap[int(n * 0.99 + 0.5) > 0 ? int(n * 0.99 + 0.5) : 1]
    printf "sdl_present_mean_ms %.3f\n", presents ? present_sum / presents / 1000 : 0
    printf "play_frames %d\nplay_period_mean_ms %.3f\nplay_period_p99_ms %.3f\nplay_period_max_ms %.3f\n", n, sum / n, p99, gap[n]
    # A press shows once the game has read it (a reading with LEFT, 203), flipped the
    # next picture and the window shown it.
    worst = 0; shown = 0; total = 0
    for (p = 1; p <= presses; p++) {
        lat = Key_To_Screen(left[p])
        if (lat < 0) continue
        shown++; total += lat; if (lat > worst) worst = lat
    }
    printf "key_presses %d\nkey_presses_shown %d\nkey_to_screen_max_ms %.2f\nkey_to_screen_mean_ms %.2f\n", presses, shown, worst, shown ? total / shown : 0
    worst = 0; seen = 0; total = 0
    for (p = 1; p <= menu_taps; p++) {
        for (i = 1; i <= NR; i++) {
            if (at[i] < menu_tap[p] || kind[i] != "K" || codes[i] != 1 || code[i, 1] != 203) continue
            lat = (at[i] - menu_tap[p]) / 1000; seen++; total += lat; if (lat > worst) worst = lat
            # After xdotool has returned its event is sent: what is left is the delay in the game.
            after = (at[i] - menu_sent[p]) / 1000; if (after > worst_after) worst_after = after
            break
        }
    }
    printf "menu_taps %d\nmenu_taps_read %d\nmenu_key_read_max_ms %.2f\nmenu_key_read_mean_ms %.2f\nmenu_key_read_after_xdotool_max_ms %.2f\n", menu_taps, seen, worst, seen ? total / seen : 0, worst_after
    worst = 0; shown = 0; total = 0
    for (p = 1; p <= taps; p++) {
        lat = Key_To_Screen(tapped[p])
        if (lat < 0) continue
        shown++; total += lat; if (lat > worst) worst = lat
    }
    printf "key_taps %d\nkey_taps_shown %d\ntap_to_screen_max_ms %.2f\ntap_to_screen_mean_ms %.2f\n", taps, shown, worst, shown ? total / shown : 0
}
function Key_To_Screen(from,    state, i, j, read) {
    state = 0
    for (i = 1; i <= NR; i++) {
        if (at[i] < from) continue
        if (state == 0 && kind[i] == "K") {
            read = 0
            for (j = 1; j <= codes[i]; j++) if (code[i, j] == 203) read = 1
            if (read) state = 1
        }
        else if (state == 1 && kind[i] == "F") state = 2
        else if (state == 2 && kind[i] == "S") return (at[i] - from) / 1000
    }
    return -1
}' "$work/frames.log"
