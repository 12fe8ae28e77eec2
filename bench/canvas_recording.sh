#!/bin/bash
# A windowed run under Xvfb recorded at 10 fps while the canvas follows edits of a
# document: the layer's eye, an opacity key, then undo and redo, a few seconds apart. Prints the runs of
# frames in which the canvas changed (canvas_recording_runs.py): each edit should change
# the canvas in one frame. usage: canvas_recording.sh PROGRAM DOCUMENT [SECONDS_BETWEEN]
set -eu
prog=$1; doc=$2; gap=${3:-15}
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
disp=$(( 300 + RANDOM % 400 ))
Xvfb :$disp -screen 0 1440x900x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
trap 'kill $xpid 2>/dev/null; rm -rf "$dir"' EXIT
sleep 1
w=$((gap * 1000))
printf 'wait 30000\nthen-action layer.hide\nwait %d\nkey 5\nwait %d\nthen-action edit.undo\nwait %d\nthen-action edit.undo\nwait %d\nthen-action edit.redo\nwait %d\nquit\n' \
    $w $w $w $w $w > "$dir/script.txt"
ORVANE_TEST_INPUT="$dir/script.txt" ORVANE_SETTINGS_DIR="$dir" DISPLAY=:$disp "$prog" "$doc" --lang en >"$dir/out.txt" 2>&1 &
pid=$!
sleep 28
# The document's area at fit zoom in the 1440 × 900 window, in grey.
ffmpeg -loglevel error -f x11grab -framerate 10 -video_size 1045x695 -i :$disp+70,130 -t $((gap * 5 + 4)) \
    -f rawvideo -pix_fmt gray "$dir/frames.raw"
wait $pid || true
echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
python3 "$here/canvas_recording_runs.py" "$dir/frames.raw" 1045 695 1
