#!/bin/bash
# The same key scripts through the Linux runner and the Windows one (under Wine): the
# traces, the sound lists, the mixed sound and the log (but for its date line) must be
# the same bytes, and every picture taken the same pixels.
#
#   same_runs.sh LINUX_RUNNER WINDOWS_RUNNER DATA_DIR
set -u

[ $# -eq 3 ] || { echo "usage: same_runs.sh LINUX_RUNNER WINDOWS_RUNNER DATA_DIR"; exit 2; }
LINUX=$(realpath "$1")
WINDOWS=$(realpath "$2")
DATA=$(realpath "$3")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zonkar-same.XXXXXX")
failed=1
cleanup() {
    # A failed run's scratch stays only when asked for: ZONKAR_KEEP_SCRATCH=1.
    if [ "$failed" != 0 ] && [ "${ZONKAR_KEEP_SCRATCH:-}" = 1 ]; then echo "kept for a look: $scratch"; else rm -rf "$scratch"; fi
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

# A game of everything: the intro skipped, help, play with steps, throws, a refill and a
# pause, back to the menu and out with X, Y.
cat > "$scratch/game.keys" <<'EOF'
t0 +ESCAPE
p1 -ESCAPE
t2000 +H
t2100 -H
t3000 +RETURN
t3100 -RETURN
t4000 +P
t4100 -P
t4500 +LEFT
t4700 -LEFT
t5000 +SPACE
t5100 -SPACE
t5400 +UP
t5500 -UP
t6000 +Z
t6600 -Z
t7000 +Q
t7100 -Q
t8000 +RIGHT
t9500 -RIGHT
t10000 +P
t10100 -P
t11000 +ESCAPE
t11100 -ESCAPE
t12000 +ESCAPE
t12100 -ESCAPE
t13000 +X
t13100 -X
t14000 +Y
t14100 -Y
EOF
# The whole intro with no key, then a game left to run until its time is up.
cat > "$scratch/intro.keys" <<'EOF'
t30000 +P
t30100 -P
EOF

# run NAME SCRIPT START_TICK MAX_MS: both runners, each in a directory of its own.
run() {
    local name=$1 script=$2 tick=$3 max=$4
    for side in linux windows; do
        local dir=$scratch/$name/$side
        mkdir -p "$dir/data" "$dir/shots"
        cp -r "$DATA"/. "$dir/data"/
        rm -f "$dir/data/Zonkar.err" "$dir/data/.stamp"
        local program=$LINUX
        [ "$side" = windows ] && program=$WINDOWS
        "$program" --data "$dir/data" --script "$scratch/$script" --start-tick "$tick" --max-ms "$max" \
            --trace "$dir/trace" --sounds "$dir/sounds" --audio-out "$dir/audio.wav" \
            --shots "$dir/shots" --shot-ms 1500,2500,4600,6500,9000,10500 > "$dir/out" 2>&1
        echo $? > "$dir/code"
    done
    local l=$scratch/$name/linux w=$scratch/$name/windows
    [ "$(cat "$l/code")" = "$(cat "$w/code")" ] ||
        { cat "$w/out"; fail "$name: exit codes $(cat "$l/code") on Linux, $(cat "$w/code") on Windows"; }
    for f in trace sounds audio.wav out; do
        [ -s "$l/$f" ] || [ "$f" = out ] || fail "$name: the Linux run wrote no $f"
        cmp -s "$l/$f" "$w/$f" || { diff <(head -c 3000 "$l/$f") <(head -c 3000 "$w/$f") | head -20;
                                     fail "$name: $f differs"; }
    done
    cmp -s <(tail -n +2 "$l/data/Zonkar.err") <(tail -n +2 "$w/data/Zonkar.err") ||
        { diff "$l/data/Zonkar.err" "$w/data/Zonkar.err"; fail "$name: the logs differ"; }
    local shots
    shots=$(cd "$l/shots" && ls)
    [ -n "$shots" ] || fail "$name: no pictures taken"
    [ "$shots" = "$(cd "$w/shots" && ls)" ] || fail "$name: not the same pictures taken"
    for shot in $shots; do
        cmp -s <(convert "$l/shots/$shot" rgb:-) <(convert "$w/shots/$shot" rgb:-) ||
            fail "$name: the picture $shot differs"
    done
    echo "$name: exit code $(cat "$l/code"), $(wc -l < "$l/trace") trace lines, $(echo "$shots" | wc -w) pictures the same"
}

run game game.keys 1000 20000
# Near the tick count's wrap, through the intro into play.
run wrap intro.keys 4294960000 40000

failed=0
echo "PASS"
