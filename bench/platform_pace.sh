#!/bin/sh
# Runs the SDL pacing benchmark on a real window: under the current display, or under
# a private Xvfb when there is none. Sound goes to SDL's dummy driver unless set.
# Usage: bench/platform_pace.sh [build-dir]
set -eu
build=${1:-build}
bin="$build/bench/bench_platform_pace"
[ -x "$bin" ] || { echo "missing $bin: build the bench_platform_pace target first" >&2; exit 2; }
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
    display_number=$((90 + $$ % 9))
    Xvfb ":$display_number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
    export DISPLAY=":$display_number"
    sleep 1
fi
status=0
"$bin" menu || status=1
"$bin" play || status=1
exit $status
