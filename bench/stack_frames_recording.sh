#!/bin/bash
# A painter's session on the 24-megapixel stack (painter_stack.h) in a 1440 × 900 window
# under Xvfb, with the frame log at 100 ms: the copy's eye clicked twice, two undos and a
# redo, Image > Adjustments > Levels opened on the photo and a value typed, Curves opened and
# cancelled, the Filter Gallery opened and cancelled, a Magic Wand click. Prints each frame
# over 100 ms after the first picture with its phases and the step before it, and their
# count (FRAME_LOG_MS=N lists those over N ms instead); SESSION=style, SESSION=cancels,
# SESSION=commit, SESSION=history, SESSION=brush and SESSION=painter play other sessions (below); then (unless RECORD=0) the canvas recorded at
# 10 fps with ffmpeg's x11grab, checked for frames showing part of the old picture beside
# part of the new (stack_frames_mixed.py).
# SESSION=move and SESSION=rotate drag the copy by the real pointer (below), and check the recording
# for frames of the drag that show the same pixels as the one before (drag_frames_moving.py).
# usage: [SESSION=style|cancels|commit|blur|history|move|rotate|brush|painter] [FRAME_LOG_MS=N] stack_frames_recording.sh PROGRAM [DOCUMENT] [BENCH_PROGRAM]
#   DOCUMENT is written by BENCH_PROGRAM (bench_stack_frames_bench --write-document) when
#   missing; OUT=DIR keeps the run's files there.
set -eu
prog=$(realpath "$1")
doc=${2:-/tmp/stack24.orvane}
bench=${3:-$(dirname "$prog")/../../bench/bench_stack_frames_bench}
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -f "$doc" ]; then
    "$bench" --write-document "$doc"
fi
dir=${OUT:-$(mktemp -d)}
mkdir -p "$dir"
rm -f "$dir"/run.log "$dir"/*.json "$dir/frames.raw" "$dir/timed.log"
source "$(dirname "$0")/session_display.sh"
start_session_display 300 400
# Points of the default workspace at 1440 × 900: the copy's eye in the Layers panel and
# the photo's row; a point of the canvas for the wand.
eye=1184,754
photo=1280,833
wand=500,400
# NAME:LINES:WAIT, lines split at "|". Each step is preceded by a state named after it,
# so that a slow frame is told by the step before it.
steps=(
    "eye-hide:click $eye:4000" "eye-show:click $eye:4000" "undo-1:key Z,c:4000" "undo-2:key Z,c:4000"
    "redo:key Z,cs:4000" "pick-photo:click $photo:2000" "levels-open:then-action image.adjust.levels:3000"
    "levels-typed:key A,c|type 45:6000" "levels-cancel:key Escape:4000"
    "curves-open:then-action image.adjust.curves:4000" "curves-cancel:key Escape:4000"
    "gallery-open:then-action filter.gallery:20000" "gallery-cancel:key Escape:4000"
    "wand-click:then-tool magic_wand|click $wand:10000")
# SESSION=style: the copy's opacity keys, its Drop Shadow's distance slider dragged in the Layer
# Style dialog and OK, the undo and redo of that.
if [ "${SESSION:-}" = style ]; then
    steps=(
        "pick-copy:click 1300,754:3000" "opacity-50:key Digit5:5000" "opacity-100:key Digit0:5000"
        "style-open:then-action layer.style.drop_shadow:4000" "style-dragged:drag 628,449,720,449:6000"
        "style-ok:click 981,245:6000" "undo-1:key Z,c:6000" "redo:key Z,cs:6000")
fi
# SESSION=brush: the copy picked, Ctrl+1 to 100 %, two Brush strokes across the canvas at its default
# size (30 pixels) and one at 110 (ten presses of ]), each followed by a wait, then an undo.
if [ "${SESSION:-}" = brush ]; then
    steps=(
        "pick-copy:click 1300,754:3000" "zoom-100:key Digit1,c:8000" "brush-tool:then-tool brush:1000"
        "stroke-1:drag 300,300,900,600:4000" "stroke-2:drag 250,650,950,250:4000"
        "brush-110:key CloseBracket|key CloseBracket|key CloseBracket|key CloseBracket|key CloseBracket|key CloseBracket|key CloseBracket|key CloseBracket|key CloseBracket|key CloseBracket:1000"
        "stroke-3:drag 200,400,1000,500:5000" "undo-1:key Z,c:5000")
fi
# SESSION=commit: commits that rewrite the photo (Invert, Desaturate, Emboss's OK, Last
# Filter, the Filter Gallery's OK).
if [ "${SESSION:-}" = commit ]; then
    steps=(
        "pick-photo:click $photo:3000" "invert:key I,c:6000" "desaturate:key U,cs:6000"
        "emboss-open:then-action filter.stylize.emboss:4000" "emboss-ok:key Return:8000"
        "last-filter:then-action filter.last:8000" "gallery-open:then-action filter.gallery:20000"
        "gallery-ok:key Return:30000")
fi
# SESSION=history: the copy dragged with the Move tool, the History flyout opened, its first row
# (the document as opened) and then the Move's row clicked, then Ctrl+Z and Ctrl+Shift+Z.
if [ "${SESSION:-}" = history ]; then
    steps=(
        "pick-copy:click 1300,754:3000" "move-tool:then-tool move:1000" "move-drag:drag 500,400,560,430:10000"
        "history-open:then-action window.history:3000" "history-back:click 990,92:6000"
        "history-forward:click 990,116:6000" "undo:key Z,c:6000" "redo:key Z,cs:6000")
fi
# SESSION=blur: the copy hidden, Gaussian Blur opened on the photo, its radius typed (114.6) and
# OK; the recording is also checked for frames between the OK and the result that show the
# picture of before the blur (stack_frames_unfiltered.py).
if [ "${SESSION:-}" = blur ]; then
    steps=(
        "eye-hide:click $eye:4000" "pick-photo:click $photo:3000" "blur-open:then-action filter.blur.gaussian:4000"
        "blur-typed:type 114.6:20000" "blur-ok:key Return:25000")
fi
# SESSION=cancels: each preview opened and cancelled on the photo (Curves, Levels after a typed
# value, Hue/Saturation, Curves cancelled while its first values are still worked out), then
# Curves on the copy with its drop shadow.
if [ "${SESSION:-}" = cancels ]; then
    steps=(
        "pick-photo:click $photo:2000" "curves-open:then-action image.adjust.curves:4000"
        "curves-cancel:key Escape:4000" "levels-open:then-action image.adjust.levels:3000"
        "levels-typed:key A,c|type 45:6000" "levels-cancel:key Escape:4000"
        "huesat-open:then-action image.adjust.hue_saturation:4000" "huesat-cancel:key Escape:4000"
        "curves-soon-open:then-action image.adjust.curves:400" "curves-soon-cancel:key Escape:4000"
        "pick-copy:click 1300,754:2000" "copy-curves-open:then-action image.adjust.curves:5000"
        "copy-curves-cancel:key Escape:5000")
fi
# SESSION=move: the copy picked, the Move tool, then the real pointer (xdotool) drags the canvas by
# 200 × 120 points over 4 s, a move every 50 ms (so every recorded frame has one), and lets go. SESSION=rotate: Free Transform on the
# copy, the real pointer drags the rotate zone just outside the box's bottom-right corner through
# a 30th of a turn about the canvas's centre over 4 s, lets go, then Enter. `drag` is the step
# whose state starts the pointer's drag; its points are "X,Y" screen pixels.
drag_points=()
if [ "${SESSION:-}" = move ]; then
    steps=(
        "pick-copy:click 1300,754:3000" "move-tool:then-tool move:2000" "drag:wait 10:9000" "after:wait 10:8000")
    mapfile -t drag_points < <(/usr/bin/python3 -c '
for i in range(81): print(f"{500 + 2.5 * i:.0f},{450 + 1.5 * i:.0f}")')
fi
if [ "${SESSION:-}" = rotate ]; then
    steps=(
        "pick-copy:click 1300,754:3000" "transform:then-action edit.free_transform:3000" "drag:wait 10:9000"
        "commit:key Return:12000")
    mapfile -t drag_points < <(/usr/bin/python3 -c '
import math
cx, cy, x, y = 592.5, 477.5, 1129.0, 839.0
for i in range(81):
    a = -math.radians(12.0) * i / 80
    print(f"{round(cx + (x - cx) * math.cos(a) - (y - cy) * math.sin(a))},{round(cy + (x - cx) * math.sin(a) + (y - cy) * math.cos(a))}")')
fi
# SESSION=painter: a painter's round on the stack, every click, key and drag by the real pointer and
# keyboard (xdotool) once its step has begun: File > Export As, JPG picked in the file chooser's
# Format list (the name follows) and OK, up to the JPEG Options and its Cancel; the copy picked and
# dragged with the Move tool by 120 × 72 points and let go; Gaussian Blur on the photo with its
# radius typed (20) and Enter; Ctrl+1 to 100 %; Curves and Hue/Saturation each opened and closed
# with Escape; a Brush stroke at 100 %; Levels with its Input Black slider dragged from 0 to about
# 105 and Cancel; then the History flyout and two rows back (the Blur's, then the Move's). Points
# are of the default workspace at 1440 × 900, the dialogs at their default places (a stack24.jpg
# beside the document would be asked about first). `real_input` holds NAME:ACTIONS for the steps
# it drives, actions split at "|": click X,Y, key KEYS, type TEXT, drag X0,Y0,X1,Y1 (40 moves, one
# every 50 ms).
real_input=()
if [ "${SESSION:-}" = painter ]; then
    steps=(
        "export-open:then-action file.export.as:3000" "export-named:wait 10:8000" "export-cancel:wait 10:4000"
        "pick-copy:wait 10:3000" "move-tool:then-tool move:1000" "move-drag:wait 10:10000"
        "pick-photo:wait 10:3000" "blur-open:then-action filter.blur.gaussian:4000" "blur-typed:wait 10:8000"
        "blur-ok:wait 10:15000" "zoom-100:wait 10:8000"
        "curves-open:then-action image.adjust.curves:4000" "curves-cancel:wait 10:4000"
        "huesat-open:then-action image.adjust.hue_saturation:4000" "huesat-cancel:wait 10:4000"
        "brush-tool:then-tool brush:1000" "stroke:wait 10:6000"
        "levels-open:then-action image.adjust.levels:3000" "levels-dragged:wait 10:6000"
        "levels-cancel:wait 10:4000" "history-open:then-action window.history:3000"
        "history-back-1:wait 10:6000" "history-back-2:wait 10:6000")
    real_input=(
        "export-named:click 572,632|click 490,678|click 502,659" "export-cancel:click 882,413"
        "pick-copy:click 1300,754" "move-drag:drag 500,400,620,472" "pick-photo:click $photo"
        "blur-typed:type 20" "blur-ok:key Return" "zoom-100:key ctrl+1" "curves-cancel:key Escape"
        "huesat-cancel:key Escape" "stroke:drag 300,300,900,600" "levels-dragged:drag 520,432,640,432"
        "levels-cancel:click 875,356" "history-back-1:click 990,140" "history-back-2:click 990,116")
fi
frame_ms=${FRAME_LOG_MS:-100}
{
    echo "wait 30000"
    echo "state $dir/first.json"
    for step in "${steps[@]}"; do
        IFS=: read -r name lines ms <<<"$step"
        echo "state $dir/step-$name.json"
        tr '|' '\n' <<<"$lines"
        echo "wait $ms"
    done
    echo "state $dir/end.json"
    echo "quit"
} > "$dir/script.txt"
ORVANE_FRAME_LOG=1 ORVANE_FRAME_LOG_MS=$frame_ms ORVANE_TEST_INPUT="$dir/script.txt" ORVANE_SETTINGS_DIR="$dir" \
    DISPLAY=:$disp "$prog" "$doc" --lang en >"$dir/out.txt" 2>&1 &
pid=$!
# Each log line with the time it came.
tail --pid=$pid -F -n +1 "$dir/run.log" 2>/dev/null | while IFS= read -r line; do echo "$(date +%s.%N) $line"; done \
    > "$dir/timed.log" &
tpid=$!
while [ ! -f "$dir/first.json" ] && kill -0 $pid 2>/dev/null; do sleep 0.1; done
if [ "${RECORD:-1}" != 0 ]; then
    # The canvas at fit zoom in the window, in grey, without the pointer.
    ffmpeg -loglevel error -f x11grab -draw_mouse 0 -framerate 10 -video_size 1045x695 -i :$disp+70,130 -t 180 \
        -f rawvideo -pix_fmt gray "$dir/frames.raw" &
    fpid=$!
fi
if [ ${#drag_points[@]} -gt 0 ]; then
    # The drag by the real pointer once its step has begun, its start and end times kept.
    (
        while [ ! -f "$dir/step-drag.json" ] && kill -0 $pid 2>/dev/null; do sleep 0.05; done
        sleep 0.5
        IFS=, read -r x y <<<"${drag_points[0]}"
        DISPLAY=:$disp xdotool mousemove "$x" "$y"
        sleep 0.3
        DISPLAY=:$disp xdotool mousedown 1
        date +%s.%N > "$dir/drag-start.txt"
        for point in "${drag_points[@]:1}"; do
            sleep 0.05
            IFS=, read -r x y <<<"$point"
            DISPLAY=:$disp xdotool mousemove "$x" "$y"
        done
        date +%s.%N > "$dir/drag-end.txt"
        sleep 0.2
        DISPLAY=:$disp xdotool mouseup 1
    ) &
    dpid=$!
fi
if [ ${#real_input[@]} -gt 0 ]; then
    # Each step's real input half a second after its state, in the steps' order.
    (
        xdo() { DISPLAY=:$disp xdotool "$@"; }
        for entry in "${real_input[@]}"; do
            IFS=: read -r name actions <<<"$entry"
            while [ ! -f "$dir/step-$name.json" ] && kill -0 $pid 2>/dev/null; do sleep 0.05; done
            sleep 0.5
            IFS='|' read -ra parts <<<"$actions"
            for action in "${parts[@]}"; do
                read -r verb arg <<<"$action"
                case $verb in
                    click) IFS=, read -r x y <<<"$arg"; xdo mousemove "$x" "$y"; sleep 0.2; xdo click 1 ;;
                    key) xdo key "$arg" ;;
                    type) xdo type --delay 80 "$arg" ;;
                    drag)
                        IFS=, read -r x0 y0 x1 y1 <<<"$arg"
                        xdo mousemove "$x0" "$y0"; sleep 0.3; xdo mousedown 1
                        for i in $(seq 1 40); do
                            sleep 0.05
                            xdo mousemove $(( x0 + (x1 - x0) * i / 40 )) $(( y0 + (y1 - y0) * i / 40 ))
                        done
                        sleep 0.2; xdo mouseup 1 ;;
                esac
                sleep 0.3
            done
        done
    ) &
    rpid=$!
fi
wait $pid || echo "the program ended with $?"
if [ -n "${fpid:-}" ]; then
    kill -INT $fpid 2>/dev/null || true
    wait $fpid 2>/dev/null || true
fi
wait $tpid 2>/dev/null || true
[ -n "${dpid:-}" ] && { wait $dpid 2>/dev/null || true; }
[ -n "${rpid:-}" ] && { wait $rpid 2>/dev/null || true; }
echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/python3 - "$dir" "$frame_ms" <<'EOF'
import glob, json, os, sys
d, over = sys.argv[1], sys.argv[2]
try:
    s = json.load(open(f"{d}/end.json"))
    print("end: undo", json.dumps(s.get("undo")), "| tool", s.get("tool"), "| dialog", s.get("dialog"))
except OSError as e:
    print("no end state:", e)
if not os.path.exists(f"{d}/first.json"):
    sys.exit("no first picture")
first = os.path.getmtime(f"{d}/first.json")
steps = sorted((os.path.getmtime(p), os.path.basename(p)[5:-5]) for p in glob.glob(f"{d}/step-*.json"))
print(f"frames over {sys.argv[2]} ms after the first picture (seconds after it, the step before):")
slow = []
for line in open(f"{d}/timed.log"):
    t, _, text = line.rstrip("\n").partition(" ")
    if not text.startswith("frame ") or float(t) < first:
        continue
    before = [name for at, name in steps if at <= float(t)]
    slow.append(int(text.split()[1]))
    print(f"  {float(t) - first:6.1f} s, {before[-1] if before else 'before the first step'}: {text}")
for line in open(f"{d}/timed.log"):
    if line.split(" ", 1)[1].startswith("commit "):
        print("  worked out beside the frames:", line.split(" ", 1)[1].rstrip())
print(f"count {len(slow)} longest {max(slow, default=0)} ms")
EOF
# The dialogs over the canvas (default places at 1440 × 900, in the recording's pixels),
# from a second before their opening step to a second after the next step.
/usr/bin/python3 - "$dir" "${SESSION:-}" > "$dir/ignore.txt" <<'EOF'
import os, sys
d = sys.argv[1]
first = os.path.getmtime(f"{d}/first.json")
at = lambda step: os.path.getmtime(f"{d}/step-{step}.json") - first
dialogs = (("style-open", "undo-1", "325 63 974 576"),
           ("levels-open", "curves-open", "432 148 868 492"),
           ("curves-open", "gallery-open", "432 105 868 534"),
           ("gallery-open", "wand-click", "48 23 1045 615"))
if sys.argv[2] == "painter":
    # The file chooser and the JPEG Options within it, the Blur, Curves, Hue/Saturation (a
    # generous box) and Levels dialogs, the History flyout's opening.
    dialogs = (("export-open", "pick-copy", "370 82 929 555"), ("blur-open", "zoom-100", "470 142 830 498"),
               ("curves-open", "huesat-open", "432 105 868 534"), ("huesat-open", "brush-tool", "300 60 1000 620"),
               ("levels-open", "history-open", "432 148 868 492"), ("history-open", "history-back-1", "820 0 1045 695"))
for opening, closed, rect in dialogs:
    try:
        print(f"{at(opening) - 1:.1f} {at(closed) + 1:.1f} {rect}")
    except OSError:
        pass
EOF
if [ -f "$dir/frames.raw" ]; then
    /usr/bin/python3 "$here/stack_frames_mixed.py" "$dir/frames.raw" 1045 695 "$dir/ignore.txt"
    if [ -f "$dir/drag-end.txt" ]; then
        since_first() { /usr/bin/python3 -c "import os,sys; print(float(open(sys.argv[1]).read()) - os.path.getmtime(sys.argv[2]))" "$1" "$dir/first.json"; }
        /usr/bin/python3 "$here/drag_frames_moving.py" "$dir/frames.raw" 1045 695 \
            "$(since_first "$dir/drag-start.txt")" "$(since_first "$dir/drag-end.txt")"
    fi
    if [ "${SESSION:-}" = blur ]; then
        at() { /usr/bin/python3 -c "import os,sys; print(os.path.getmtime(sys.argv[1]) - os.path.getmtime(sys.argv[2]))" "$1" "$dir/first.json"; }
        /usr/bin/python3 "$here/stack_frames_unfiltered.py" "$dir/frames.raw" 1045 695 \
            "$(at "$dir/step-blur-open.json")" "$(at "$dir/step-blur-ok.json")" "$(at "$dir/end.json")"
    fi
fi
