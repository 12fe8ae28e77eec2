#!/usr/bin/env bash
# Runs a set of windowless snapshot runs with two builds of the editor and compares the
# pictures' decoded pixels (ImageMagick's reading, as RGBA bytes) and their state
# snapshots (frame times left out); every picture is also checked with pngcheck. For
# changes that may give other PNG bytes but must give the same pixels.
# Usage: snapshot-pixel-check.sh OLD_PROGRAM NEW_PROGRAM [WORK_FOLDER]
set -euo pipefail
old=$1
new=$2
work=${3:-$(mktemp -d /tmp/snapshot-pixel-check.XXXXXX)}
mkdir -p "$work"
for tool in convert pngcheck sha256sum python3; do
    command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done

# Inputs made once: a large photo-like JPEG, a transparent PNG, a small opaque PNG.
[ -f "$work/photo.jpg" ] || convert -size 3000x2000 gradient:red-blue -attenuate 0.3 +noise Gaussian \
    -quality 90 "$work/photo.jpg"
[ -f "$work/clear.png" ] || convert -size 1200x800 xc:none -fill 'rgba(0,200,0,0.6)' -draw 'circle 600,400 600,100' \
    -fill 'rgb(200,30,20)' -draw 'rectangle 40,40 400,300' -depth 8 "PNG32:$work/clear.png"
[ -f "$work/small.png" ] || convert -size 64x48 plasma:fractal -seed 7 -depth 8 "PNG24:$work/small.png"

# One run per line: its name, then its arguments (the snapshot path is added).
runs=$(cat <<RUNS
start
start-light-size --size 800x600
photo $work/photo.jpg
photo-zoom $work/photo.jpg --action view.zoom_in --then-action view.zoom_in
photo-actual $work/photo.jpg --action view.actual_pixels
photo-blur-dialog $work/photo.jpg --action filter.blur.gaussian
photo-blur-done $work/photo.jpg --action filter.blur.gaussian --key Enter
clear $work/clear.png
clear-flip $work/clear.png --action view.flip_horizontal --then-action view.zoom_in
clear-noise $work/clear.png --action filter.noise.add --key Enter --then-action layer.duplicate --key Enter
clear-levels $work/clear.png --action image.adjust.levels
small $work/small.png
small-gallery $work/small.png --action filter.gallery
small-new-layer $work/small.png --action layer.new.layer --key Enter
small-image-size $work/small.png --action image.size
small-brush $work/small.png --tool brush --drag 300,300,500,400
small-type $work/small.png --tool type --click 400,300 --type Hello
small-canvas-size $work/small.png --lang en --action image.canvas_size
small-zoom-out $work/small.png --action view.zoom_out --then-action view.zoom_out
photo-curves $work/photo.jpg --action image.adjust.curves
clear-layer-style $work/clear.png --action layer.style.drop_shadow
clear-select-all $work/clear.png --action select.all
photo-size-small $work/photo.jpg --size 640x480
RUNS
)

strip_times() { python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); d.pop("frame_ms",None); print(json.dumps(d,sort_keys=True))' "$1"; }
pixels() { convert "$1" -depth 8 rgba:- | sha256sum | cut -d" " -f1; }

failed=0
count=0
while read -r name args; do
    [ -n "$name" ] || continue
    count=$((count + 1))
    for side in old new; do
        prog=$old
        [ "$side" = new ] && prog=$new
        theme=()
        [[ "$name" == *light* ]] && theme=(ORVANE_SYSTEM_THEME=light)
        # shellcheck disable=SC2086
        env -u ORVANE_TEST_INPUT -u ORVANE_SETTINGS_DIR "${theme[@]}" "$prog" $args --snapshot "$work/$name.$side.png" \
            >"$work/$name.$side.json" 2>"$work/$name.$side.err" || echo "$name: $side exited $?" >>"$work/$name.$side.err"
    done
    if ! pngcheck -q "$work/$name.new.png" >/dev/null; then
        echo "FAIL $name: pngcheck refuses the new picture"
        failed=1
        continue
    fi
    a=$(pixels "$work/$name.old.png")
    b=$(pixels "$work/$name.new.png")
    if [ "$a" != "$b" ]; then
        echo "FAIL $name: pixels differ"
        failed=1
    elif [ "$(strip_times "$work/$name.old.json")" != "$(strip_times "$work/$name.new.json")" ]; then
        echo "FAIL $name: state differs"
        failed=1
    else
        echo "same $name $a $(stat -c %s "$work/$name.old.png") -> $(stat -c %s "$work/$name.new.png") bytes"
    fi
done <<<"$runs"
echo "$count runs in $work"
exit $failed
