#!/usr/bin/env bash
# Finds the menu commands whose window the state snapshot does not report: for every
# menu id of the command catalogue, a windowless snapshot run on a small picture with that
# one action, compared with the same run without it. An id whose snapshot picture differs
# while its state snapshot (frame times masked) does not changed what the frame shows
# without the snapshot saying so; those ids are printed, one a line.
# Arguments after the work folder come first in every run (both runs), for commands that
# need more than a plain picture, e.g. "--action select.all" for those of a selection.
# Usage: snapshot-key-check.sh ORVANE_PROGRAM [WORK_FOLDER [ARGUMENT …]]
set -uo pipefail
[ $# -ge 1 ] || { echo "usage: $0 ORVANE_PROGRAM [WORK_FOLDER [ARGUMENT …]]" >&2; exit 2; }
program=$(realpath "$1")
work=${2:-$(mktemp -d /tmp/snapshot-key-check.XXXXXX)}
shift $(( $# >= 2 ? 2 : 1 ))
export before="$*"
source_root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$work/runs"
cd "$work" || exit 2
command -v convert >/dev/null || { echo "needs convert" >&2; exit 2; }
convert -size 64x48 gradient:red-blue -depth 8 PNG24:in.png

# The menu ids: every item of the menu tables, and the adjustment commands of the Image
# menu and of New Adjustment Layer.
menus=$source_root/core/src/commands
{
    grep -ohE 'item\("[a-z0-9_.]+"' "$menus"/menu_*.cpp | sed -E 's/item\("(.*)"/\1/'
    for name in $(sed -n '/kAdjustmentCommands\[\] = {/,/^};/p' "$menus/catalogue.cpp" |
        grep -oE '^\s*\{"[a-z_]+"' | grep -oE '[a-z_]+'); do
        echo "image.adjust.$name"
        echo "layer.adjust.$name"
    done
} | sort -u > ids.txt

# run NAME [--action ID]: the snapshot picture NAME.png and its masked state NAME.json.
run() {
    local name=$1
    shift
    env -u ORVANE_TEST_INPUT -u ORVANE_SETTINGS_DIR -u ORVANE_SAVE_PATH -u ORVANE_OPEN_PATH -u ORVANE_EXPORT_DIR \
        -u ORVANE_CLIPBOARD -u ORVANE_FRAME_LOG \
        timeout 60 "$program" in.png --lang en --size 1280x800 $before "$@" --snapshot "runs/$name.png" \
        > "runs/$name.raw" 2> /dev/null
    sed -E -e 's/"frame_ms":\[[^]]*\]/"frame_ms":"masked"/g' "runs/$name.raw" > "runs/$name.json"
    rm -f "runs/$name.raw"
}
export -f run
export program

run base
run base2
if ! cmp -s runs/base.png runs/base2.png || ! cmp -s runs/base.json runs/base2.json; then
    echo "two runs without an action differ; the comparison means nothing" >&2
    exit 1
fi

xargs -P 6 -I{} bash -c 'run "{}" --action "{}"' < ids.txt
while read -r id; do
    [ -f "runs/$id.png" ] || continue
    if ! cmp -s "runs/$id.png" runs/base.png && cmp -s "runs/$id.json" runs/base.json; then echo "$id"; fi
done < ids.txt
