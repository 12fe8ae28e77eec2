# Sourced by the window sessions: starts an Xvfb server of the workspace's size (1440 × 900)
# on a display numbered from $1 to $1 + $2 - 1 ($disp, its process $xpid) and, on exit, stops
# it and removes the session's folder $dir unless OUT keeps it.
start_session_display() {
    disp=$(( $1 + RANDOM % $2 ))
    Xvfb :$disp -screen 0 1440x900x24 -nolisten tcp >/dev/null 2>&1 &
    xpid=$!
    trap 'kill $xpid 2>/dev/null || true; [ -n "${OUT:-}" ] || rm -rf "$dir"' EXIT
    sleep 1
}
