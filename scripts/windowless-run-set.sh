#!/usr/bin/env bash
# A fixed set of windowless snapshot runs over small pictures made here with ImageMagick,
# for telling whether two builds of the editor behave the same: each run leaves its
# snapshot PNG, its state snapshot (frame times and this folder's path masked, since they
# differ between runs) and whatever it exports or saves; runs.txt lists each run's exit
# status and error output. Two builds that leave the same bytes (cmp) behave the same on
# these paths: opening, menu commands of every family, tool drags, dialogs, exports and
# package saves.
# Usage: windowless-run-set.sh ORVANE_PROGRAM OUT_FOLDER   (OUT_FOLDER is emptied first)
set -uo pipefail
[ $# -eq 2 ] || { echo "usage: $0 ORVANE_PROGRAM OUT_FOLDER" >&2; exit 2; }
program=$(realpath "$1")
out=$2
rm -rf "$out"
mkdir -p "$out/fixtures"
cd "$out" || exit 2
here=$(pwd)

# Fixtures: a gradient, a shape on white as JPEG, a TIFF, a second picture to place.
convert -size 64x48 gradient:red-blue -depth 8 PNG24:fixtures/a.png
convert -size 64x48 xc:white -fill black -draw "rectangle 10,10 40,30" -quality 90 fixtures/b.jpg
convert -size 40x30 gradient:yellow-green -depth 8 -compress none fixtures/c.tif
convert -size 16x12 xc:orange -depth 8 PNG24:fixtures/p.png
a=fixtures/a.png

: > runs.txt
# run NAME [VAR=VALUE …] -- ARGUMENT …
run() {
    local name=$1
    shift
    local env=()
    while [ "$1" != "--" ]; do env+=("$1"); shift; done
    shift
    env -u ORVANE_TEST_INPUT -u ORVANE_SETTINGS_DIR -u ORVANE_SAVE_PATH -u ORVANE_OPEN_PATH -u ORVANE_EXPORT_DIR \
        -u ORVANE_CLIPBOARD -u ORVANE_FRAME_LOG "${env[@]}" \
        "$program" "$@" --lang en --size 900x600 --snapshot "$name.png" > "$name.raw" 2> "$name.err"
    local status=$?
    sed -E -e 's/"frame_ms":\[[^]]*\]/"frame_ms":"masked"/g' -e "s#$here#<folder>#g" "$name.raw" > "$name.json"
    rm -f "$name.raw"
    { echo "$name exit $status"; sed -e "s#$here#<folder>#g" "$name.err"; } >> runs.txt
    rm -f "$name.err"
}

# Opening, exporting, saving.
run r01-open-png -- "$a"
run r02-open-jpg -- fixtures/b.jpg
run r03-open-tif -- fixtures/c.tif
run r04-open-two -- "$a" fixtures/b.jpg
run r05-new-document -- --then-action file.new --key Enter
run r06-export-png -- "$a" --export r06.png
run r07-invert-export-jpg -- "$a" --action image.adjust.invert --export r07.jpg
run r08-save-package ORVANE_SAVE_PATH=r08.orvane -- "$a" --then-action layer.duplicate --key Enter \
    --then-action file.save_as
run r09-reopen-package -- r08.orvane --export r09.png
run r10-save-psd ORVANE_SAVE_PATH=r10.psd -- "$a" --then-action layer.duplicate --key Enter --then-action file.save_as
# Tool drags.
run r11-brush-drag -- "$a" --then-tool brush --drag 300,310,350,340 --export r11.png
run r12-marquee-drag -- "$a" --then-tool marquee_rect --drag 300,310,340,340 --then-action edit.clear --export r12.png
run r13-move-drag -- "$a" --then-action layer.duplicate --key Enter --then-tool move --drag 310,320,330,330 \
    --export r13.png
run r14-pencil-drag -- fixtures/b.jpg --then-tool pencil --drag 296,306,352,346 --export r14.png
# Dialogs.
run r15-gaussian-dialog -- "$a" --then-action filter.blur.gaussian
run r16-gaussian-commit -- "$a" --then-action filter.blur.gaussian --key Enter --export r16.png
run r17-levels-dialog -- "$a" --action image.adjust.levels
run r18-image-size-dialog -- "$a" --then-action image.size
run r19-preferences -- --then-action edit.preferences
run r20-about -- --then-action app.about
# Menu commands of the core.
run r21-rotate-undo -- "$a" --action image.rotate.90_cw --action image.adjust.invert --action edit.undo \
    --export r21.png
run r22-find-edges-desaturate -- fixtures/b.jpg --action filter.stylize.find_edges \
    --action image.adjust.desaturate --export r22.png
run r23-type ORVANE_SAVE_PATH=r23.orvane -- "$a" --then-tool type --click 310,320 --type Hi \
    --then-action type.commit --then-action file.save_as

# One run per family of the application's command handlers, each with a menu id of it.
run h01-layers -- "$a" --then-action layer.new.layer
run h02-layer-comps -- "$a" --then-action layer_comps.new
run h03-selection -- "$a" --action select.all --then-action select.modify.feather
run h04-view-window -- "$a" --then-action view.zoom_in --then-action window.properties
run h05-view-dialogs -- "$a" --then-action view.new_guide
run h06-arrange -- "$a" fixtures/b.jpg --then-action window.arrange.two_up_v --then-action window.workspace.painting
run h07-custom-workspace -- "$a" --then-action window.workspace.new
run h08-type -- "$a" --then-action type.preview.large --then-action type.match_font
run h09-smart-objects ORVANE_SAVE_PATH=h09.png -- "$a" --action layer.smart.convert --then-action layer.smart.export
run h10-libraries -- "$a" --action select.all --then-action edit.define_pattern
run h11-define-shape -- "$a" --then-action edit.define_shape
run h12-print -- "$a" --then-action file.print
run h13-place ORVANE_OPEN_PATH=fixtures/p.png -- "$a" --then-action file.place_embedded --export h13.png
run h14-plugins -- "$a" --then-action plugins.panel
run h15-variables -- "$a" --then-action image.variables.define
run h16-web-copy -- "$a" --then-action layer.copy_css
run h17-layer-search -- "$a" --then-action select.find_layers
run h18-command-search -- "$a" --then-action edit.search --type lev
run h19-tools -- "$a" --then-action tool.reset --then-action image.analysis.count
run h20-transform -- "$a" --then-action edit.transform.skew --drag 356,326,372,334 --then-action transform.commit \
    --export h20.png
run h21-nudge -- "$a" --then-action layer.duplicate --key Enter --then-tool move --key Right --key Right --export h21.png
run h22-filter-gallery -- "$a" --then-action filter.gallery
run h23-color-settings -- "$a" --then-action edit.color_settings
run h24-actions -- "$a" --then-action actions.new --then-action actions.record
# The panels: a strip panel's flyout, and the column's groups on other tabs.
run h25-panel-flyout -- "$a" --then-action window.history
run h26-panel-tabs -- "$a" --then-action window.channels --then-action window.swatches

# The command self-check over every menu.
env -u ORVANE_TEST_INPUT -u ORVANE_SETTINGS_DIR "$program" --menu-check > menu-check.txt 2>&1
echo "menu-check exit $?" >> runs.txt

find . -path ./fixtures -prune -o -type f -print | wc -l | xargs echo "files:" >&2
