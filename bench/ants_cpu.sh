#!/bin/bash
# The marching ants' cost in a windowed run under Xvfb: the CPU seconds per second of the
# program (every thread, /proc utime + stime, through idle_cpu.sh) left alone over SECONDS
# with a text-shaped selection on a 2400 × 3400 document (14 lines of 110-pt type, Select >
# Color Range), and with a speckled one (Color Range of noise in 20-px blocks), each beside the
# same document open with no selection; the ratios and the share of the 0.2 CPU-s/s budget
# printed. usage: bench/ants_cpu.sh PROGRAM [SECONDS]   (needs Xvfb and ImageMagick)
prog=$1; secs=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
convert -size 2400x3400 xc:white PNG24:$dir/white.png
# Blocks of 20 px, few enough edges for the ants to be drawn at the fitted view.
convert -size 120x170 xc: -seed 5 +noise Random -colorspace gray -blur 0x0.8 -threshold 50% -filter point \
    -resize 2400x3400! PNG24:$dir/speckled.png
export ORVANE_FONT_DIR=${ORVANE_FONT_DIR:-/usr/share/fonts/truetype/dejavu}
# The script ends once the selection is made: a trailing wait would ask frames of its own.
text="wait 2500\nthen-action type.field.size=110\nthen-tool type\nclick 340,110\n"
for i in $(seq 1 14); do
    text+="type Marching ants round text $i\n"
    [ "$i" -lt 14 ] && text+="key Enter\n"
done
text+="key Enter,c\nthen-action select.color_range\nwait 500\nkey Enter\n"
speckled="wait 2500\nthen-action select.color_range\nwait 500\nkey Enter\n"
figure() { sed -n 's/^cpu-s\/s \([0-9.]*\).*/\1/p' <<<"$1"; }
row() {  # name, picture, script
    local idle ants
    idle=$(SETTLE=8 bash "$here/idle_cpu.sh" "$prog" "$secs" --lang en "$2")
    ants=$(SETTLE=16 SCRIPT="$3" bash "$here/idle_cpu.sh" "$prog" "$secs" --lang en "$2")
    local a i
    a=$(figure "$ants"); i=$(figure "$idle")
    local ratio="inf"
    [ "$(echo "$i > 0" | bc)" = 1 ] && ratio=$(echo "scale=2; $a / $i" | bc)
    echo "$1: ants ${a} cpu-s/s, no selection ${i} cpu-s/s, ratio_ants_to_idle ${ratio}," \
         "of_budget_0.2 $(echo "scale=3; $a / 0.2" | bc)  [ants: $ants] [idle: $idle]"
}
row "text-shaped" "$dir/white.png" "$text"
row "speckled" "$dir/speckled.png" "$speckled"
rm -rf "$dir"
