#!/bin/bash
# The unpacked Windows game started from another folder, as a double-click from a
# shortcut may: it finds its data in data/ beside it and writes its log there. Its sound
# reaches a sound device: zonkar.exe under Wine on a private Xvfb, with ALSA's default
# device made a file (a null device that keeps what it is sent), through the intro's
# opening sound; then closed from the desktop, exit code 0.
#
#   sound_out.sh GAME UNPACKED_DIR WINDOW_CLOSE   (GAME starts UNPACKED_DIR/zonkar.exe)
set -u
. "$(dirname "$(realpath "$0")")/../support/xvfb.sh"
[ $# -eq 3 ] || { echo "usage: sound_out.sh GAME UNPACKED_DIR WINDOW_CLOSE"; exit 2; }
GAME=$(realpath "$1")
UNPACKED=$(realpath "$2")
CLOSE=$(realpath "$3")
TITLE="Zonkar By Vantorel"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zonkar-sound.XXXXXX")
xvfb_pid=
game_pid=
failed=1
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$game_pid" ] && wait "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
    # A failed run's scratch stays only when asked for: ZONKAR_KEEP_SCRATCH=1.
    if [ "$failed" != 0 ] && [ "${ZONKAR_KEEP_SCRATCH:-}" = 1 ]; then echo "kept for a look: $scratch"; else rm -rf "$scratch"; fi
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

# ALSA reads ~/.asoundrc: a home of the test's own, whose default device is the file.
mkdir -p "$scratch/home" "$scratch/run"
cat > "$scratch/home/.asoundrc" <<ALSA
pcm.!default {
    type file
    slave.pcm "null"
    file "$scratch/sound.raw"
    format "raw"
}
ALSA
log=$UNPACKED/data/Zonkar.err
rm -f "$log"

xvfb_start "$scratch" 1024x768

(cd "$scratch/run" && HOME=$scratch/home exec "$GAME") > "$scratch/game.out" 2>&1 &
game_pid=$!
window=$(timeout 10 xdotool search --sync --limit 1 --name "^$TITLE\$" 2>/dev/null | head -n 1)
[ -n "$window" ] || { cat "$scratch/game.out"; fail "no window named \"$TITLE\""; }
# The intro's opening sound plays from its start.
sleep 3
"$CLOSE" "$window" || fail "the close request could not be sent"
for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end when closed"
wait "$game_pid"
code=$?
game_pid=
[ "$code" = 0 ] || { cat "$scratch/game.out"; fail "the game ended with $code"; }
grep -q "no sound device" "$scratch/game.out" && { cat "$scratch/game.out"; fail "the game found no sound device"; }
[ -z "$(ls "$scratch/run")" ] || fail "the game wrote into the folder it was started from: $(ls "$scratch/run")"
[ -f "$log" ] || fail "no log in the data folder beside the game"
[ "$(tail -n 1 "$log")" = "---END---" ] || { cat "$log"; fail "the log has no end line"; }
[ -s "$scratch/sound.raw" ] || fail "nothing reached the sound device"
sent=$(stat -c %s "$scratch/sound.raw")
heard=$(tr -d '\000' < "$scratch/sound.raw" | wc -c)
[ "$heard" -gt 1000 ] || fail "only silence reached the sound device ($sent bytes)"
echo "PASS: $sent bytes reached the sound device, $heard of them not zero"
failed=0
