#!/bin/bash
# Two Brush strokes at 100 % on the painter's stack with real pointer input (xdotool) in a
# 1440 × 900 window under Xvfb, frame log at FRAME_LOG_MS (100): the copy's row picked, Ctrl+1,
# B, a 600 × 300-point drag at 30 pixels, eight presses of ], a 720 × 300-point drag back. Prints
# each frame over the threshold and their count; OUT=DIR keeps the run's files (the window before
# the strokes and after them as before.png and after.png).
# usage: [FRAME_LOG_MS=N] [OUT=DIR] brush_window_session.sh PROGRAM DOCUMENT
set -eu
prog=$(realpath "$1")
doc=$(realpath "$2")
dir=${OUT:-$(mktemp -d)}
mkdir -p "$dir"
rm -f "$dir/run.log"
source "$(dirname "$0")/session_display.sh"
start_session_display 700 200
export DISPLAY=:$disp
ORVANE_FRAME_LOG=1 ORVANE_FRAME_LOG_MS=${FRAME_LOG_MS:-100} ORVANE_SETTINGS_DIR="$dir" "$prog" "$doc" --lang en \
    >"$dir/out.txt" 2>&1 &
pid=$!
# The stack's first picture, then the copy's row in the Layers panel.
sleep 25
xdotool mousemove 1300 754 click 1
sleep 2
xdotool key ctrl+1
sleep 8
xdotool key b
sleep 1
import -window root "$dir/before.png" 2>/dev/null || true
stroke() {  # x y dx dy: 60 moves of (dx, dy), about one a frame
    xdotool mousemove "$1" "$2" mousedown 1
    for i in $(seq 1 60); do
        xdotool mousemove $(($1 + i * $3)) $(($2 + i * $4))
        sleep 0.016
    done
    xdotool mouseup 1
}
stroke 300 300 10 5
sleep 5
for i in $(seq 1 8); do xdotool key bracketright; done
sleep 1
stroke 250 600 12 -5
sleep 6
import -window root "$dir/after.png" 2>/dev/null || true
# The edited document would ask before a quit: the display's end ends the program.
kill $xpid 2>/dev/null || true
wait $pid 2>/dev/null || true
echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
grep '^frame ' "$dir/run.log" || true
echo "count $(grep -c '^frame ' "$dir/run.log" || true)"
