#!/bin/sh
# make bench: every performance figure of the game, measured on this machine, in one
# table (also written to BUILD/bench/results.md). Exits 1 when a figure misses.
# Usage: bench/bench.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log="$build/bench/bench.log"
: >"$log"
say() { echo "bench: $*" >&2; }
need() { [ -x "$1" ] || { say "missing $1: build it first"; exit 2; }; }
need "$build/bench/bench_zonkar"
need "$build/bench/bench_startup"
need "$build/zonkar-headless"

figures="$work/figures"
: >"$figures"
put() { echo "$1 $2" >>"$figures"; }

# In-process figures: the median of five repetitions of each benchmark, in nanoseconds.
for name in Background_Copy Memcpy_Screen Sprite_Keyed_30 Present_Palette Play_Frame_Work Mix_12_Sounds Sound_Load_100K; do
    say "benchmark $name"
    "$build/bench/bench_zonkar" --benchmark_filter="^BM_${name}(/|\$)" --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true --benchmark_format=csv 2>>"$log" >"$work/$name.csv"
    cat "$work/$name.csv" >>"$log"
    ns=$(awk -F, '/_median"/ { t = $3; u = $5; f = (u == "us") ? 1e3 : (u == "ms") ? 1e6 : (u == "s") ? 1e9 : 1; printf "%.3f", t * f }' "$work/$name.csv")
    [ -n "$ns" ] || { say "benchmark $name gave no result (see $log)"; exit 2; }
    put "$name" "$ns"
done

# Start-up, in fresh processes: the median of eleven.
say "start-up"
for _ in 1 2 3 4 5 6 7 8 9 10 11; do "$build/bench/bench_startup"; done >"$work/startup.txt" 2>>"$log"
cat "$work/startup.txt" >>"$log"
put startup_us "$(awk '{ v[NR] = $2 + $4 } END { n = NR; for (i = 2; i <= n; i++) { x = v[i]; j = i - 1; while (j > 0 && v[j] > x) { v[j + 1] = v[j]; j-- } v[j + 1] = x } print v[int((n + 1) / 2)] }' "$work/startup.txt")"

# A whole game on the headless runner (intro, a game lost on the time meter, quit).
say "a whole game, headless"
game_rc=0
( cd "$build/data" && /usr/bin/time -f "%M" -o "$work/rss.txt" "$build/zonkar-headless" --data . \
    --script "$here/whole_game.keys" --max-ms 300000 --trace "$work/game.jsonl" ) >>"$log" 2>&1 || game_rc=$?
game_over=$(grep -c '"flow":5,"phase":0' "$work/game.jsonl" || true)
if [ "$game_rc" != 0 ] || [ "$game_over" = 0 ]; then
    say "the whole game did not run to its end (exit $game_rc, game-over frames $game_over)"; exit 2
fi
put headless_rss_kb "$(tail -n1 "$work/rss.txt")"

# The rule a key press relies on to show at once: read in frame n+1, drawn in its picture.
say "a key's frame, headless"
( cd "$build/data" && "$build/zonkar-headless" --data . --script "$here/key_check.keys" --max-presents 210 \
    --trace "$work/keys.jsonl" ) >>"$log" 2>&1 || true
sector_at() { awk -v p="$1" -F'"player_sector":' '{ split($1, a, "\"present\":"); split(a[2], b, ","); if (b[1] == p) { split($2, c, ","); print c[1] } }' "$work/keys.jsonl"; }
if [ "$(sector_at 200)" != "$(sector_at 201)" ] && [ "$(sector_at 199)" = "$(sector_at 200)" ]; then
    put key_next_picture 1
else
    put key_next_picture 0
fi

# A sound's way to the audio device, with SDL's default driver (whatever this machine
# has: with no sound card it mixes silently) and with its dummy driver.
if [ -x "$build/bench/bench_sound_latency" ]; then
    for driver in default dummy; do
        say "a sound to the audio device, $driver driver"
        if [ "$driver" = default ]; then
            out=$(env -u SDL_AUDIODRIVER "$build/bench/bench_sound_latency" 2>>"$log") || { say "the sound run failed (see $log)"; exit 2; }
        else
            out=$(SDL_AUDIODRIVER=$driver "$build/bench/bench_sound_latency" 2>>"$log") || { say "the sound run failed (see $log)"; exit 2; }
        fi
        echo "$out" >>"$log"
        echo "$out" | sed "s/^/sound_${driver}_/" >>"$figures"
    done
fi

# The real window.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && [ -x "$build/zonkar" ]; then
    say "the SDL window under Xvfb (about a minute)"
    "$here/sdl_window.sh" "$build" >"$work/sdl.txt" 2>>"$log" || { say "the window run failed (see $log)"; exit 2; }
    cat "$work/sdl.txt" >>"$log"
    cat "$work/sdl.txt" >>"$figures"
else
    say "no Xvfb, xdotool or build/zonkar: the window's figures are left out"
fi

cpu=$(lscpu | sed -n 's/^Model name: *//p' | head -n1)
guest=$(lscpu | sed -n 's/^Hypervisor vendor: *//p' | head -n1)
[ -z "$guest" ] || cpu="$cpu, $guest guest"
load=$(cut -d' ' -f1 /proc/loadavg)
cores=$(nproc)
kind=$(cat "$build/bench/build_type.txt" 2>/dev/null || echo "unknown")

awk -v cpu="$cpu" -v cores="$cores" -v load="$load" -v kind="$kind" -v day="$(date +%Y-%m-%d)" '
{ f[$1] = $2; names[$1] = $2 }
function row(figure, measured, target, ratio) {
    met = ratio < 1 ? "yes" : "**no**"
    if (ratio >= 1) missed++
    printf "| %s | %s | %s | %.2f | %s |\n", figure, measured, target, ratio, met
    count++
}
END {
    printf "Measured %s on %s, %d cores (load average %s at the end), %s build.\n\n", day, cpu, cores, load, kind
    print "| Figure | Measured | Target | Ratio | Met |"
    print "|---|---|---|---|---|"
    frame = f["Play_Frame_Work"] / 1e6
    row("Play frame without its wait, busy scene (rules, drawing, palette conversion)",
        sprintf("%.3f ms (%.2f%% of 33 ms)", frame, 100 * frame / 33), "< 0.5 ms", frame / 0.5)
    copy = f["Background_Copy"] / 1e3; mc = f["Memcpy_Screen"] / 1e3
    row("Opaque background copy, 640x480", sprintf("%.1f us = %.2fx memcpy (%.1f us)", copy, copy / mc, mc),
        "< 2x memcpy", copy / mc / 2)
    sprite = f["Sprite_Keyed_30"] / 1e3
    row("Keyed 30x30 sprite draw", sprintf("%.3f us", sprite), "< 2 us", sprite / 2)
    pal = f["Present_Palette"] / 1e6
    row("Presenting 640x480 through the palette", sprintf("%.3f ms", pal), "< 0.5 ms", pal / 0.5)
    mix = 100 * f["Mix_12_Sounds"] / 1e9
    row("Mixing 12 playing sounds at 44100 Hz", sprintf("%.3f%% of one core", mix), "< 2%", mix / 2)
    load = f["Sound_Load_100K"] / 1e3
    row("Loading a 100 KB WAV file", sprintf("%.0f us", load), "< 1 ms", load / 1000)
    start = f["startup_us"] / 1e3
    row("Start-up until the intro'"'"'s first picture, play sprites included", sprintf("%.1f ms", start), "< 50 ms", start / 50)
    rss = f["headless_rss_kb"] / 1024
    row("Peak resident memory, a whole game (headless runner)", sprintf("%.1f MB", rss), "< 40 MB", rss / 40)
    if ("menu_cpu_percent" in f) {
        srss = f["sdl_peak_rss_kb"] / 1024
        row("Peak resident memory, the SDL window (menu and 1,000+ play frames)", sprintf("%.1f MB", srss), "< 40 MB", srss / 40)
        mlate = f["menu_key_read_after_xdotool_max_ms"]
        if (f["menu_taps_read"] < f["menu_taps"]) mlate = 99
        row(sprintf("Key read by the menu while it waits for events, worst of %d (SDL window)", f["menu_taps"]),
            sprintf("%.2f ms after xdotool returned (%.1f ms from its call, its own start included; %d of %d read)",
                    f["menu_key_read_after_xdotool_max_ms"], f["menu_key_read_max_ms"], f["menu_taps_read"], f["menu_taps"]),
            "< 1 ms", mlate / 1)
        row("Processor while the menu waits for a key (SDL window)", sprintf("%.2f%% of one core", f["menu_cpu_percent"]), "< 1%", f["menu_cpu_percent"] / 1)
        mean = f["play_period_mean_ms"]; d = mean - 33; if (d < 0) d = -d
        row(sprintf("Play frame period, mean of %d (SDL window)", f["play_frames"]), sprintf("%.3f ms", mean), "33 +- 0.5 ms", d / 0.5)
        p99 = f["play_period_p99_ms"]
        row("Play frame period, 99th percentile (SDL window)", sprintf("%.3f ms (max %.1f)", p99, f["play_period_max_ms"]),
            "< 34 ms", (p99 - 33) / 1)
        late = f["key_to_screen_max_ms"] / 33.333
        if (f["key_presses_shown"] < f["key_presses"] || f["key_next_picture"] != 1) late = 99
        row(sprintf("Key pressed in play to the screen, worst of %d (SDL window)", f["key_presses"]),
            sprintf("%.1f ms = %.2f frames (mean %.1f ms)", f["key_to_screen_max_ms"], late, f["key_to_screen_mean_ms"]),
            "<= 2 frames", late / 2)
        tlate = f["tap_to_screen_max_ms"] / 33.333
        if (f["key_taps_shown"] < f["key_taps"]) tlate = 99
        row(sprintf("Key tapped in play (down and up at once) to the screen, worst of %d (SDL window)", f["key_taps"]),
            sprintf("%.1f ms = %.2f frames (mean %.1f ms; %d of %d seen)", f["tap_to_screen_max_ms"], tlate,
                    f["tap_to_screen_mean_ms"], f["key_taps_shown"], f["key_taps"]),
            "<= 2 frames", tlate / 2)
    }
    for (d = 1; d <= 2; d++) {
        drv = d == 1 ? "default" : "dummy"
        if (!(("sound_" drv "_plays") in f)) continue
        worst = f["sound_" drv "_play_to_device_max_ms"]
        block = f["sound_" drv "_device_block_ms"]
        held = "no sound device: mixed in time from the polls"
        if (block > 0) held = sprintf("the driver'"'"'s block %.1f ms", block)
        row(sprintf("Sound_Play to its first sample handed to the audio device, worst of %d (SDL, %s driver: %s)",
                    f["sound_" drv "_plays"], drv, names["sound_" drv "_driver"]),
            sprintf("%.2f ms (mean %.2f); %s", worst, f["sound_" drv "_play_to_device_mean_ms"], held), "< 30 ms", worst / 30)
    }
    printf "\nRatio: measured / target; for the frame period, its distance from 33 ms / the distance allowed.\n"
    if ("sdl_present_mean_ms" in f)
        printf "The SDL window'"'"'s whole present of a play picture (conversion, scaling, the put to X) took %.3f ms on average.\n", f["sdl_present_mean_ms"]
    printf "%d of %d figures meet their targets.\n", count - missed, count
    exit missed > 0
}' "$figures" | tee "$build/bench/results.md"
