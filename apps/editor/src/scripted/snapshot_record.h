/*
 * Holds one snapshot as plain structs and, below them, ties each member to its JSON key, so that
 * filling a snapshot and writing it stay apart. BareSnapshot and StateSnapshot are the two
 * top-level forms; the smaller structs are members of the second by value, so they must be defined
 * before it. No member is worked out from another: a count and a list of similar name are both up
 * to the code that fills them. A new member also needs an entry in the field list of its struct.
 */
#pragma once
// The state snapshot's records and their field lists. The snapshot keeps every object's keys
// in ascending byte order, so each field list is declared in that order (a test checks it).
// The number forms follow the member types: counts unsigned, rectangle coordinates signed,
// 32-bit floats widened to doubles when they are stored here (a 32-bit 0.1 is written
// 0.10000000149011612). Written with JsonUnwritable::Substitute: a float that is not finite
// is null and text that is not UTF-8 is in its lossy form. A JsonValue member is null
// unless set: the keys of state this program does not have, and values made elsewhere (the
// dialog keys, records in their saved form).
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_value.h"

namespace orvane {

using SnapshotRect = std::array<int64_t, 4>;  // x, y, width, height
using SnapshotRgb = std::array<double, 3>;
using SnapshotPoint = std::array<double, 2>;

// StateSnapshot holds this by value, so the object is there even when nothing has filled it:
// current null, open false and two empty lists.
struct SnapshotBrushPicker {
    JsonValue current;
    bool open = false;
    std::vector<std::string> recent;
    std::vector<std::string> saved;
};

// Left unset, this is an object with two nulls, not a null in place of the object, so a reader can
// go straight to its keys.
struct SnapshotPen {
    JsonValue selected;
    JsonValue sub;
};

struct SnapshotUpdate {
    std::string channel;
    bool check_at_start = false;
    // last and offer start as null, which a reader can tell from an empty string or object that
    // was set on purpose.
    JsonValue last;
    JsonValue offer;
    bool release = false;
};

// The snapshot without a document.
struct BareSnapshot {
    // These three keys also stand in StateSnapshot with the same types, so a reader can ask for
    // them without knowing which form it has. A type changed in one place should change in the
    // other.
    std::vector<std::string> alerts;
    uint64_t documents = 0;
    std::string status;
};

// The snapshot with an active document: the application's keys and the document's.
struct StateSnapshot {
    bool about = false;
    // A list of pairs and not a map, so the order given is kept and two actions of the same name
    // both stay.
    std::vector<std::pair<std::string, uint64_t>> actions;  // [name, step count]
    bool actions_recording = false;
    // An empty optional keeps its key and is written as null, unless its entry in the field list
    // adds skip_if_default.
    std::optional<std::string> active;
    // Signed coordinates keep a rectangle that starts left of or above the origin: x = -5 stays
    // -5, where an unsigned type would wrap to a huge number.
    std::optional<SnapshotRect> active_bounds;
    uint64_t active_path = 0;
    std::vector<std::string> alerts;
    bool aligned = false;
    std::string arch;
    std::string arrange;
    // The braces set all three parts to 0. Without them, a snapshot declared with no initializer
    // would hold indeterminate numbers here. The same holds for brush, foreground, groups_shown
    // and paint.
    SnapshotRgb background{};
    uint64_t background_io = 0;
    uint64_t bit_depth = 0;
    SnapshotPoint brush{};  // size, hardness
    SnapshotBrushPicker brush_picker;
    std::vector<std::string> brush_sections;
    JsonValue brush_tip;
    std::string build;
    std::vector<std::string> channels;
    uint64_t character_styles = 0;
    uint64_t color_tab = 0;
    std::vector<std::string> comps;
    // Follows comps because a key that is the beginning of another sorts before it.
    std::vector<uint64_t> comps_picked;  // the Layer Comps flyout's picked rows
    uint64_t count = 0;
    JsonValue crop;
    JsonValue cursor;
    std::vector<std::string> custom_shapes;
    std::vector<std::string> custom_swatches;
    JsonValue dialog;
    JsonValue dialog_values;
    bool dirty = false;
    std::string doc_note;
    std::string document;
    // Starts as an empty array instead of null, so a reader may loop over it even when nothing was
    // set. floating, floating_window_rects, notes, patterns, recent_filters and type_ot start the
    // same way.
    JsonValue document_tab_rects = JsonValue::array();
    // Comes after document_tab_rects because the underscore (0x5F) sorts before the small letters:
    // past the shared "document" the bytes compared are _ and s (0x73).
    uint64_t documents = 0;
    bool exiting = false;
    JsonValue export_visible_only;
    // std::map walks its keys in ascending byte order, as std::string compares them, so this
    // nested object keeps the snapshot's key order without a sort and cannot hold a key twice.
    std::map<std::string, std::string> file_info;
    // Null and 0 are different answers: 0 is a real fill of zero percent, null means that no fill
    // was given.
    std::optional<double> fill;  // percent
    std::optional<std::string> filter_mask_target;
    JsonValue filter_pane;
    JsonValue floating = JsonValue::array();
    JsonValue floating_window_rects = JsonValue::array();
    std::optional<std::string> flyout;
    std::string font_preview;
    SnapshotRgb foreground{};
    std::vector<double> frame_ms;
    JsonValue gallery;
    JsonValue gradient;
    JsonValue gradient_editor;
    uint64_t gradient_mode = 0;
    uint64_t gradients = 0;
    std::array<bool, 3> groups_shown{};
    // A vertical guide at 120.5 is {true, 120.5}; the position is a double, so a fraction is kept.
    std::vector<std::pair<bool, double>> guide_lines;  // [vertical, position]
    uint64_t guides = 0;
    uint64_t height = 0;
    // Three states: null when it was not set, otherwise false or true. A reader that treats null
    // as false loses that difference.
    std::optional<bool> hidden_by_tab;
    std::vector<std::string> hidden_tool_groups;
    bool home = false;
    JsonValue isolated;
    std::string language;
    std::optional<std::string> layer_blend;  // left out without a layer
    uint64_t layer_filter = 0;
    std::optional<double> layer_opacity;  // left out without a layer
    // Unlike layer_blend and layer_opacity beside it, this key stays and reads null when empty, so
    // a reader meets both forms among the layer keys.
    std::optional<bool> layer_style;
    uint64_t layers = 0;
    std::string layers_tab;
    JsonValue lens_correction;
    JsonValue liquify;
    bool liquify_freeze = false;
    // One optional around the whole array: either all four flags are there or the value is null,
    // never a part of them.
    std::optional<std::array<bool, 4>> locks;  // transparency, pixels, position, all
    JsonValue match_fonts;
    JsonValue measure;
    uint64_t measurements = 0;
    std::vector<double> menu_title_x;
    std::vector<std::string> menu_titles;
    JsonValue move_preview;
    bool note_dialog = false;
    JsonValue notes = JsonValue::array();
    std::optional<uint64_t> overlay_channel;
    uint64_t own_shortcuts = 0;
    SnapshotPoint paint{};  // opacity, flow
    JsonValue pane_held_middle;
    JsonValue pane_held_renders;
    bool panels_collapsed = false;
    uint64_t panes = 0;
    uint64_t paragraph_styles = 0;
    // path_anchors[0][1][2] is the third anchor of the first path's second subpath. One path with
    // one subpath through (1, 2) and (3, 4) has the shape [[[[1, 2], [3, 4]]]]. An empty subpath
    // still takes its place as [], so the indices of those after it do not shift.
    std::vector<std::vector<std::vector<SnapshotPoint>>> path_anchors;  // path, subpath, anchor
    std::vector<std::string> paths;
    JsonValue patterns = JsonValue::array();
    JsonValue pcrop;
    SnapshotPen pen;
    std::optional<uint64_t> picked_channel;
    JsonValue plugins_menu;
    JsonValue pointer;
    JsonValue pointer_rgb;
    JsonValue printed;
    std::optional<double> properties_height;
    std::string props_tab;
    std::string quick_export;
    bool quick_mask = false;
    std::string quick_select_mode;
    bool raw_available = false;
    JsonValue recent_filters = JsonValue::array();
    std::vector<std::string> recent_swatches;
    // The colour-region options the wand, the bucket and the magic eraser share.
    JsonValue region;
    JsonValue renaming;
    // Each part is an optional so that an array of fixed length can carry the null in its last
    // place: {10, 20, nullopt} has the shape [10, 20, null].
    std::vector<std::array<std::optional<double>, 3>> samplers;  // [x, y, null]
    std::string screen_mode;
    std::vector<std::string> selected_layers;
    std::optional<SnapshotRect> selection;
    std::optional<std::string> session_end;
    JsonValue smart_filters;  // a smart object's filters by op id, [] without any
    JsonValue spelling;
    std::string status;
    JsonValue style_dialog;
    // Null means that no list was set; [] is a list that was set and holds no effects.
    std::optional<std::vector<std::string>> style_effects;
    JsonValue style_list;
    // The optional covers the flag and the list together. One effect named "a" switched off, with
    // the rest showing, has the shape [false, ["a"]].
    std::optional<std::pair<bool, std::vector<std::string>>> style_off;  // [all hidden, effects off]
    std::vector<std::string> styles;
    bool styles_docked = false;
    std::vector<std::string> swatch_libraries;
    // Both numbers or neither: the optional wraps the pair, so one of them cannot be missing
    // alone.
    std::optional<std::array<uint64_t, 2>> system_clipboard;
    JsonValue task_bar;
    JsonValue task_bar_rect;
    JsonValue text;
    std::string tool;
    std::optional<std::string> tool_flyout;
    std::vector<std::string> tool_presets;
    bool tools_two_columns = false;
    JsonValue transform;
    bool transform_guides = false;
    JsonValue type_controls;
    JsonValue type_edit;
    std::string type_font;
    JsonValue type_ot = JsonValue::array();
    std::vector<std::string> undo;
    SnapshotUpdate update;
    std::vector<std::string> variables;
    std::vector<std::string> view;
    double view_angle = 0.0;
    uint64_t view_channel = 0;
    uint64_t width = 0;
    std::string workspace;
    double zoom = 0.0;
};

// One name gives both the key text and the pointer to the member, so the two cannot drift apart
// and a misspelt name does not compile: (SnapshotPen, sub) becomes json::required("sub",
// &SnapshotPen::sub). Renaming a member therefore renames its key for everything that reads the
// snapshot.
#define ORVANE_SNAPSHOT_FIELD(Record, key) json::required(#key, &Record::key)

ORVANE_JSON_RECORD(SnapshotBrushPicker,
                   ORVANE_SNAPSHOT_FIELD(SnapshotBrushPicker, current),
                   ORVANE_SNAPSHOT_FIELD(SnapshotBrushPicker, open),
                   ORVANE_SNAPSHOT_FIELD(SnapshotBrushPicker, recent),
                   ORVANE_SNAPSHOT_FIELD(SnapshotBrushPicker, saved));

ORVANE_JSON_RECORD(SnapshotPen, ORVANE_SNAPSHOT_FIELD(SnapshotPen, selected), ORVANE_SNAPSHOT_FIELD(SnapshotPen, sub));

// channel stands before check_at_start: after the shared "ch" the bytes compared are a and e.
ORVANE_JSON_RECORD(SnapshotUpdate,
                   ORVANE_SNAPSHOT_FIELD(SnapshotUpdate, channel),
                   ORVANE_SNAPSHOT_FIELD(SnapshotUpdate, check_at_start),
                   ORVANE_SNAPSHOT_FIELD(SnapshotUpdate, last),
                   ORVANE_SNAPSHOT_FIELD(SnapshotUpdate, offer),
                   ORVANE_SNAPSHOT_FIELD(SnapshotUpdate, release));

ORVANE_JSON_RECORD(BareSnapshot,
                   ORVANE_SNAPSHOT_FIELD(BareSnapshot, alerts),
                   ORVANE_SNAPSHOT_FIELD(BareSnapshot, documents),
                   ORVANE_SNAPSHOT_FIELD(BareSnapshot, status));

// Fixes the record, so that the long list below names only keys. It still yields what
// json::required returns, which is why skip_if_default() can be chained to an entry. Both macros
// are undefined after the last list and do not reach the files that include this header.
#define ORVANE_SNAPSHOT_KEY(key) ORVANE_SNAPSHOT_FIELD(StateSnapshot, key)

// A new key goes in at its place in byte order, not at the end: layer_tint would stand between
// layer_style and layers, since t follows s and the underscore precedes the s of layers. Only
// layer_blend and layer_opacity add skip_if_default, which drops the key when the optional is
// empty; an opacity of 0 is a value, not an empty optional, and is still written.
ORVANE_JSON_RECORD(StateSnapshot,
    ORVANE_SNAPSHOT_KEY(about), ORVANE_SNAPSHOT_KEY(actions), ORVANE_SNAPSHOT_KEY(actions_recording),
    ORVANE_SNAPSHOT_KEY(active), ORVANE_SNAPSHOT_KEY(active_bounds), ORVANE_SNAPSHOT_KEY(active_path),
    ORVANE_SNAPSHOT_KEY(alerts), ORVANE_SNAPSHOT_KEY(aligned), ORVANE_SNAPSHOT_KEY(arch),
    ORVANE_SNAPSHOT_KEY(arrange), ORVANE_SNAPSHOT_KEY(background), ORVANE_SNAPSHOT_KEY(background_io),
    ORVANE_SNAPSHOT_KEY(bit_depth), ORVANE_SNAPSHOT_KEY(brush), ORVANE_SNAPSHOT_KEY(brush_picker),
    ORVANE_SNAPSHOT_KEY(brush_sections), ORVANE_SNAPSHOT_KEY(brush_tip), ORVANE_SNAPSHOT_KEY(build),
    ORVANE_SNAPSHOT_KEY(channels), ORVANE_SNAPSHOT_KEY(character_styles), ORVANE_SNAPSHOT_KEY(color_tab),
    ORVANE_SNAPSHOT_KEY(comps), ORVANE_SNAPSHOT_KEY(comps_picked), ORVANE_SNAPSHOT_KEY(count), ORVANE_SNAPSHOT_KEY(crop),
    ORVANE_SNAPSHOT_KEY(cursor), ORVANE_SNAPSHOT_KEY(custom_shapes), ORVANE_SNAPSHOT_KEY(custom_swatches),
    ORVANE_SNAPSHOT_KEY(dialog), ORVANE_SNAPSHOT_KEY(dialog_values), ORVANE_SNAPSHOT_KEY(dirty),
    ORVANE_SNAPSHOT_KEY(doc_note), ORVANE_SNAPSHOT_KEY(document), ORVANE_SNAPSHOT_KEY(document_tab_rects),
    ORVANE_SNAPSHOT_KEY(documents),
    ORVANE_SNAPSHOT_KEY(exiting), ORVANE_SNAPSHOT_KEY(export_visible_only), ORVANE_SNAPSHOT_KEY(file_info),
    ORVANE_SNAPSHOT_KEY(fill), ORVANE_SNAPSHOT_KEY(filter_mask_target), ORVANE_SNAPSHOT_KEY(filter_pane),
    ORVANE_SNAPSHOT_KEY(floating), ORVANE_SNAPSHOT_KEY(floating_window_rects), ORVANE_SNAPSHOT_KEY(flyout), ORVANE_SNAPSHOT_KEY(font_preview),
    ORVANE_SNAPSHOT_KEY(foreground), ORVANE_SNAPSHOT_KEY(frame_ms), ORVANE_SNAPSHOT_KEY(gallery),
    ORVANE_SNAPSHOT_KEY(gradient), ORVANE_SNAPSHOT_KEY(gradient_editor), ORVANE_SNAPSHOT_KEY(gradient_mode),
    ORVANE_SNAPSHOT_KEY(gradients), ORVANE_SNAPSHOT_KEY(groups_shown), ORVANE_SNAPSHOT_KEY(guide_lines),
    ORVANE_SNAPSHOT_KEY(guides), ORVANE_SNAPSHOT_KEY(height), ORVANE_SNAPSHOT_KEY(hidden_by_tab),
    ORVANE_SNAPSHOT_KEY(hidden_tool_groups), ORVANE_SNAPSHOT_KEY(home), ORVANE_SNAPSHOT_KEY(isolated),
    ORVANE_SNAPSHOT_KEY(language), ORVANE_SNAPSHOT_KEY(layer_blend).skip_if_default(),
    ORVANE_SNAPSHOT_KEY(layer_filter), ORVANE_SNAPSHOT_KEY(layer_opacity).skip_if_default(),
    ORVANE_SNAPSHOT_KEY(layer_style), ORVANE_SNAPSHOT_KEY(layers), ORVANE_SNAPSHOT_KEY(layers_tab),
    ORVANE_SNAPSHOT_KEY(lens_correction), ORVANE_SNAPSHOT_KEY(liquify), ORVANE_SNAPSHOT_KEY(liquify_freeze),
    ORVANE_SNAPSHOT_KEY(locks), ORVANE_SNAPSHOT_KEY(match_fonts), ORVANE_SNAPSHOT_KEY(measure),
    ORVANE_SNAPSHOT_KEY(measurements), ORVANE_SNAPSHOT_KEY(menu_title_x), ORVANE_SNAPSHOT_KEY(menu_titles),
    ORVANE_SNAPSHOT_KEY(move_preview), ORVANE_SNAPSHOT_KEY(note_dialog), ORVANE_SNAPSHOT_KEY(notes),
    ORVANE_SNAPSHOT_KEY(overlay_channel), ORVANE_SNAPSHOT_KEY(own_shortcuts), ORVANE_SNAPSHOT_KEY(paint),
    ORVANE_SNAPSHOT_KEY(pane_held_middle), ORVANE_SNAPSHOT_KEY(pane_held_renders),
    ORVANE_SNAPSHOT_KEY(panels_collapsed), ORVANE_SNAPSHOT_KEY(panes), ORVANE_SNAPSHOT_KEY(paragraph_styles),
    ORVANE_SNAPSHOT_KEY(path_anchors), ORVANE_SNAPSHOT_KEY(paths), ORVANE_SNAPSHOT_KEY(patterns),
    ORVANE_SNAPSHOT_KEY(pcrop), ORVANE_SNAPSHOT_KEY(pen), ORVANE_SNAPSHOT_KEY(picked_channel),
    ORVANE_SNAPSHOT_KEY(plugins_menu), ORVANE_SNAPSHOT_KEY(pointer), ORVANE_SNAPSHOT_KEY(pointer_rgb),
    ORVANE_SNAPSHOT_KEY(printed), ORVANE_SNAPSHOT_KEY(properties_height), ORVANE_SNAPSHOT_KEY(props_tab),
    ORVANE_SNAPSHOT_KEY(quick_export), ORVANE_SNAPSHOT_KEY(quick_mask), ORVANE_SNAPSHOT_KEY(quick_select_mode),
    ORVANE_SNAPSHOT_KEY(raw_available), ORVANE_SNAPSHOT_KEY(recent_filters), ORVANE_SNAPSHOT_KEY(recent_swatches),
    ORVANE_SNAPSHOT_KEY(region), ORVANE_SNAPSHOT_KEY(renaming), ORVANE_SNAPSHOT_KEY(samplers), ORVANE_SNAPSHOT_KEY(screen_mode),
    ORVANE_SNAPSHOT_KEY(selected_layers), ORVANE_SNAPSHOT_KEY(selection), ORVANE_SNAPSHOT_KEY(session_end),
    ORVANE_SNAPSHOT_KEY(smart_filters), ORVANE_SNAPSHOT_KEY(spelling), ORVANE_SNAPSHOT_KEY(status),
    ORVANE_SNAPSHOT_KEY(style_dialog), ORVANE_SNAPSHOT_KEY(style_effects), ORVANE_SNAPSHOT_KEY(style_list),
    ORVANE_SNAPSHOT_KEY(style_off), ORVANE_SNAPSHOT_KEY(styles), ORVANE_SNAPSHOT_KEY(styles_docked),
    ORVANE_SNAPSHOT_KEY(swatch_libraries), ORVANE_SNAPSHOT_KEY(system_clipboard), ORVANE_SNAPSHOT_KEY(task_bar),
    ORVANE_SNAPSHOT_KEY(task_bar_rect), ORVANE_SNAPSHOT_KEY(text), ORVANE_SNAPSHOT_KEY(tool),
    ORVANE_SNAPSHOT_KEY(tool_flyout), ORVANE_SNAPSHOT_KEY(tool_presets), ORVANE_SNAPSHOT_KEY(tools_two_columns),
    ORVANE_SNAPSHOT_KEY(transform), ORVANE_SNAPSHOT_KEY(transform_guides), ORVANE_SNAPSHOT_KEY(type_controls), ORVANE_SNAPSHOT_KEY(type_edit),
    ORVANE_SNAPSHOT_KEY(type_font), ORVANE_SNAPSHOT_KEY(type_ot), ORVANE_SNAPSHOT_KEY(undo),
    ORVANE_SNAPSHOT_KEY(update), ORVANE_SNAPSHOT_KEY(variables), ORVANE_SNAPSHOT_KEY(view),
    ORVANE_SNAPSHOT_KEY(view_angle), ORVANE_SNAPSHOT_KEY(view_channel), ORVANE_SNAPSHOT_KEY(width),
    ORVANE_SNAPSHOT_KEY(workspace), ORVANE_SNAPSHOT_KEY(zoom));

#undef ORVANE_SNAPSHOT_KEY
#undef ORVANE_SNAPSHOT_FIELD

}  // namespace orvane
