# Sourced by the tests that need an X display of their own. xvfb_start SCRATCH WxH
# starts a private Xvfb, which picks a free display number itself and writes it to
# fd 3; it exports DISPLAY and sets xvfb_pid, which the caller's cleanup kills. The
# caller defines fail.
xvfb_start() {
    Xvfb -displayfd 3 -screen 0 "${2}x24" -br -nolisten tcp 3> "$1/display" 2> "$1/xvfb.err" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$1/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || { cat "$1/xvfb.err"; fail "Xvfb did not start"; }
        sleep 0.1
    done
    [ -s "$1/display" ] || fail "Xvfb named no display"
    export DISPLAY=":$(head -n 1 "$1/display")"
}
