/*
 * Builds a JSON description of the running editor and prints it on standard output, exporting the
 * active document on the way when a path is given. print_state_snapshot and state_snapshot_text
 * both go through build_snapshot_text, which writes a short record when no document is active and
 * otherwise fills a StateSnapshot in two passes, interface keys first and document keys second.
 * The small functions above them each turn one part of App into a JSON value, with null standing
 * for a part that is absent. snapshot_text then serialises the record and puts the keys in order,
 * so the order in which they are added carries no meaning. App is read through const references
 * throughout, and export errors go to standard error, apart from the JSON.
 */
#include "scripted/state_snapshot.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

#include "canvas/core_session.h"
#include "canvas/cursor_kind.h"
#include "commands/tool_catalogue.h"
#include "image/recent_filters.h"
#include "pixels/blend/blend_mode.h"
#include "ops/layer_style/style_effect_list.h"
#include "io/raw/camera_raw.h"
#include "layers/brush_library.h"
#include "model/records/gradient_records.h"
#include "model/records/text_records.h"
#include "base/json/json_record.h"
#include "base/json/json_tree.h"
#include "base/json/json_writer.h"
#include "base/numeric.h"
#include "base/text/text_lookup.h"
#include "platform/system.h"
#include "model/gradient_library.h"
#include "model/gradient_record.h"
#include "model/pattern_library.h"
#include "model/smart_object.h"
#include "app/app.h"
#include "app/view_commands.h"
#include "dialogs/filter_gallery_dialog.h"
#include "base/json/json_number.h"
#include "dialogs/lens_page.h"
#include "dialogs/gradient_editor_dialog.h"
#include "dialogs/layer_style_dialog.h"
#include "dialogs/operation_dialog.h"
#include "panels/brush_settings_sections.h"
#include "panels/info_panel.h"
#include "panels/notes_panel.h"
#include "platform/build_info.h"
#include "scripted/snapshot_export.h"
#include "scripted/snapshot_order.h"
#include "scripted/snapshot_record.h"
#include "settings/plugins_folder.h"
#include "tools/free_transform_session.h"
#include "tools/liquify_session.h"
#include "type/type_options.h"
#include "ui/control_rects.h"
#include "ui/font_family_list.h"

namespace orvane {

namespace {

JsonValue null() { return JsonValue(); }
// Names and messages may hold bytes that are not valid UTF-8, so they are made valid here before
// they become JSON strings.
JsonValue s(std::string_view v) { return JsonValue::string(platform::lossy_utf8(v)); }

// Keeps "no value" apart from zero: an empty optional stays empty, while a channel index of 0
// comes out as 0.
template <class T>
std::optional<uint64_t> opt_u(const std::optional<T>& v) {
    return v ? std::optional<uint64_t>(uint64_t(*v)) : std::nullopt;
}
// 32-bit floats widened to 64 bits.
SnapshotRgb rgb(const std::array<float, 3>& c) { return {c[0], c[1], c[2]}; }
SnapshotPoint point(float x, float y) { return {x, y}; }
SnapshotRect rect(const Rect& r) { return {r.x, r.y, r.width, r.height}; }
// The name of each record of a list.
template <class R>
std::vector<std::string> record_names(const std::vector<R>& list) {
    // Order and duplicates are kept, so a position in the result is also the position in the
    // source list.
    std::vector<std::string> names;
    for (const R& r : list) names.push_back(r.name);
    return names;
}

// Turns a stored number into its name. An index past the end gives the last name instead of
// reading outside the list: with three names, index 7 gives the third. The list must not be empty,
// because size() - 1 would wrap round.
std::string pick(uint64_t index, std::initializer_list<std::string_view> list) {
    const size_t last = list.size() - 1;
    return std::string(*(list.begin() + (index > last ? last : index)));
}

// Indexed by app.layout.flyout, so the order here must follow the numbering of the panels. A title
// put in the middle would shift the name reported for those after it.
constexpr std::array<const char*, 19> kPanelTitles = {
    "History", "Navigator", "Histogram", "Info", "Styles", "Character", "Paragraph", "Glyphs",
    "Character Styles", "Paragraph Styles", "Brushes", "Brush Settings", "Shapes", "Actions", "Tool Presets",
    "Clone Source", "Layer Comps", "Notes", "Measurement Log"};

// The dialog the snapshot names: a save's options first, then the save-changes
// question, then the top-most named dialog of the stack; then New Document and the
// file dialog; last the Edit menu's frame windows (not modal, drawn under any dialog),
// by the command that opens each, the one drawn last first, so that no open window goes
// unnamed.
const Dialog* save_options_dialog(const App& app) {
    // TIFF is looked up first and so wins if both are open. dialog_name and dialog_values share
    // this function so that they agree on which of the two is meant.
    if (const Dialog* d = app.dialogs.find("tiff_options")) return d;
    return app.dialogs.find("jpeg_options");
}

// The order of these tests is the order of precedence. dialog_values repeats it down to the file
// dialog, and the two must be changed together, or the snapshot would pair one dialog's name with
// another's values.
JsonValue dialog_name(const App& app) {
    if (const Dialog* d = save_options_dialog(app)) return s(d->id());
    // The save-changes question is recognised by documents waiting in the close queue, not by a
    // dialog id, which is why its name is spelled out here.
    if (!app.docs.close_queue.empty()) return s("save_changes");
    if (const Dialog* d = app.dialogs.top_in_snapshot()) return s(d->id());
    for (const char* unlisted : {"new_document", "file"})
        if (app.dialogs.find(unlisted)) return s(unlisted);
    if (app.menu.customize_toolbar_open) return s("edit.toolbar");
    if (app.menu.shortcuts_window) return s("edit.keyboard_shortcuts");
    if (app.menu.search_open) return s("edit.search");
    return null();
}

// A float written as a float, however whole it is; null when not finite.
JsonValue float_json(double v) {
    // JSON has no notation for infinity or NaN, so those become null.
    if (!std::isfinite(v)) return null();
    JsonNumber n = JsonNumber::from_f64(v);
    // Set by hand so that a whole number such as 2 is still marked as a float, whichever kind
    // from_f64 chose. Readers then see the same type for a key whatever its value.
    n.kind = JsonNumber::Kind::Float;
    return JsonValue::number(std::move(n));
}

// The running free transform (mode and box) or else the warp (its mesh); null without.
JsonValue transform_snapshot(const App& app) {
    // Generic so that one lambda serves both the quad of a free transform and the mesh of a warp.
    const auto points = [](const auto& list) {
        JsonValue::Array out;
        for (const ViewPoint& p : list) out.push_back(JsonValue::array({float_json(double(p.x)), float_json(double(p.y))}));
        return JsonValue::array(std::move(out));
    };
    JsonValue::Object o;
    // The free transform is tested first, so it is the one reported if a warp session exists as
    // well.
    if (const auto& t = app.free_transform) {
        std::string mode = transform_mode_name(t->mode);
        // The cast to uint8_t matters: std::tolower is undefined for a negative char other than
        // EOF.
        for (char& c : mode) c = char(std::tolower(uint8_t(c)));
        o.emplace_back("mode", s(mode));
        o.emplace_back("quad", points(t->quad));
    } else if (const auto& w = app.warp_session) {
        o.emplace_back("mode", s("warp"));
        o.emplace_back("grid", points(w->mesh));
        // Gives the number of elements in the preview, not their content. The key is left out
        // while the preview is empty.
        if (!w->preview.empty()) o.emplace_back("preview", JsonValue::number(JsonNumber::from_i64(int64_t(w->preview.size()))));
    } else {
        return null();
    }
    return JsonValue::object(std::move(o));
}

// The crop box while the crop tool is active: [[x, y, w, h], angle]; null without.
JsonValue crop_snapshot(const App& app) {
    const auto& b = app.crop.box;
    // The tool is checked as well as the box, so a box that is still stored while another tool is
    // active is not reported. The stored corners become a size: x0 = 10 and x1 = 110 give a width
    // of 100.
    if (app.tools.tool != "crop" || !b) return null();
    return JsonValue::array({JsonValue::array({float_json(double(b->x0)), float_json(double(b->y0)),
                                               float_json(double(b->x1 - b->x0)), float_json(double(b->y1 - b->y0))}),
                             float_json(double(app.crop.angle))});
}

// The ruler line as [x0, y0, dx, dy, angle, length], each to one decimal (halves away
// from zero); a level line reads 0.0, never -0.0.
JsonValue measure_snapshot(const DocView& v) {
    if (!v.measure) return null();
    const ViewPoint a = (*v.measure)[0], b = (*v.measure)[1];
    const float dx = b.x - a.x, dy = b.y - a.y;
    // The factor is 180/pi with its sign turned, so a line that runs towards smaller y has a
    // positive angle. For dx = 10 and dy = -10, atan2 gives about -0.785, the angle is 45.0 and
    // the length 14.142 is written as 14.1.
    const float angle = std::atan2(dy, dx) * -57.29578f, length = std::hypot(dx, dy);
    JsonValue::Array out;
    for (const float value : {a.x, a.y, dx, dy, angle, length}) {
        const double tenth = std::round(double(value) * 10.0) / 10.0;
        // The negative factor turns the zero angle of a level line into -0.0. Since -0.0 == 0.0 is
        // true, the comparison catches it and writes a plain 0.0.
        out.push_back(float_json(tenth == 0.0 ? 0.0 : tenth));
    }
    return JsonValue::array(std::move(out));
}

// The perspective crop's corners, each coordinate rounded; null without a quadrilateral.
JsonValue perspective_crop_snapshot(const App& app) {
    if (!app.perspective_crop.has_quad) return null();
    JsonValue::Array corners;
    for (const ViewPoint& p : app.perspective_crop.corners)
        corners.push_back(JsonValue::array({float_json(std::round(double(p.x))), float_json(std::round(double(p.y)))}));
    return JsonValue::array(std::move(corners));
}

// The type controls (options bar, Character, Paragraph and Glyphs panels) as the last
// frame drew them: each control's window rectangle in whole pixels, the family search
// text and how many font previews the run has made; null when none was drawn.
JsonValue type_controls_snapshot() {
    const std::vector<NamedControlRect> rects = control_rects();
    // The rectangles are state left behind by drawing, not part of App, which is why this function
    // takes no argument. With no rectangles the sample count and the search text are dropped too.
    if (rects.empty()) return null();
    JsonValue::Object controls;
    for (const NamedControlRect& c : rects) {
        JsonValue::Array rect;
        for (const float v : c.rect) rect.push_back(float_json(std::round(double(v))));
        controls.emplace_back(c.name, JsonValue::array(std::move(rect)));
    }
    JsonValue::Object o;
    o.emplace_back("controls", JsonValue::object(std::move(controls)));
    o.emplace_back("samples", JsonValue::number(JsonNumber::from_u64(uint64_t(font_sample_count()))));
    o.emplace_back("search", s(font_family_search_text()));
    return JsonValue::object(std::move(o));
}

// The preview pane of an open filter dialog: its zoom and its centre in whole pixels.
JsonValue filter_pane(const App& app) {
    // dynamic_cast of a null pointer gives null, so having no dialog open and having a dialog of
    // another type on top take the same exit.
    const auto* d = dynamic_cast<const OperationDialog*>(app.dialogs.top_in_snapshot());
    if (!d || !d->state().preview_pane) return null();
    const PreviewPane& pane = *d->state().preview_pane;
    JsonValue::Object o;
    o.emplace_back("centre", JsonValue::array({float_json(std::round(double(pane.centre[0]))),
                                                float_json(std::round(double(pane.centre[1])))}));
    o.emplace_back("zoom", float_json(double(pane.zoom)));
    return JsonValue::object(std::move(o));
}

// The open Layer Style dialog: [selected command id, [[id, on], …]] and [Show All, ids].
std::pair<JsonValue, JsonValue> style_dialog_lists(const App& app) {
    // Looked up by id, not as the top-most dialog, so the lists stay available while another
    // dialog lies over this one. Both results are read from the same model in one call and so
    // describe the same moment.
    const auto* dialog = dynamic_cast<const LayerStyleDialog*>(app.dialogs.find("layer_style"));
    if (!dialog) return {null(), null()};
    JsonValue::Array entries;
    for (const auto& [id, on] : list_style_effect_entries(dialog->model()))
        entries.push_back(JsonValue::array({JsonValue::string(id), JsonValue::boolean(on)}));
    JsonValue::Array ids;
    for (const std::string& id : style_effect_ids(dialog->model())) ids.push_back(JsonValue::string(id));
    return {JsonValue::array({JsonValue::string(selected_effect_command_id(dialog->model())),
                              JsonValue::array(std::move(entries))}),
            JsonValue::array({JsonValue::boolean(dialog->model().show_all), JsonValue::array(std::move(ids))})};
}

JsonValue dialog_values(const App& app) {
    if (const Dialog* d = save_options_dialog(app)) return d->snapshot_values();
    // dialog_name reports "save_changes" in this case. That question has no values, and the return
    // keeps those of a dialog further down from being reported under its name.
    if (!app.docs.close_queue.empty()) return null();
    if (const Dialog* d = app.dialogs.top_in_snapshot()) return d->snapshot_values();
    // The dialog the snapshot names when no other is open.
    for (const char* unlisted : {"new_document", "file"})
        if (const Dialog* d = app.dialogs.find(unlisted)) return d->snapshot_values();
    // Also reached when dialog_name has named one of the Edit menu's frame windows, which supply
    // no values here.
    return null();
}

// The bounding rectangle of the non-zero selection values inside the document.
std::optional<Rect> selection_bounds(const MaskTiles& mask, uint32_t width, uint32_t height) {
    // The limits start inside out, so the first selected pixel sets all four. They are 64-bit so
    // that multiplying a tile coordinate by the tile size cannot overflow.
    int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    for (const TileCoord& c : mask.sorted_coords()) {
        const float* t = mask.tile(c.tx, c.ty);
        // A listed coordinate without tile data counts as unselected.
        if (!t) continue;
        for (int32_t y = 0; y < kTileSize; ++y) {
            // Tiles may lie partly or wholly outside the document. Rows and columns beyond its
            // edges are skipped here, so the result never reaches past width and height.
            const int64_t dy = int64_t(c.ty) * kTileSize + y;
            if (dy < 0 || dy >= int64_t(height)) continue;
            for (int32_t x = 0; x < kTileSize; ++x) {
                const int64_t dx = int64_t(c.tx) * kTileSize + x;
                if (dx < 0 || dx >= int64_t(width)) continue;
                // Values are stored row by row. Any value other than zero counts, so the faint
                // edge of a feathered selection widens the rectangle as much as a fully selected
                // pixel does.
                if (t[size_t(y) * kTileSize + size_t(x)] != 0.f) {
                    x0 = std::min(x0, dx);
                    y0 = std::min(y0, dy);
                    // The right and lower limits are exclusive. One selected pixel at (5, 7) gives
                    // x0 = 5 and x1 = 6, and so a width of 1.
                    x1 = std::max(x1, dx + 1);
                    y1 = std::max(y1, dy + 1);
                }
            }
        }
    }
    // Still inside out means that no selected pixel was found within the document, which the
    // caller treats like having no selection.
    if (x1 < x0) return std::nullopt;
    return Rect{int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
}

// Counts a group as well as what it holds, at any depth: a group with two layers adds 3. The total
// is added to n, so the caller has to start it at zero.
void count_layers(const std::vector<Layer>& layers, uint64_t& n) {
    for (const Layer& l : layers) {
        ++n;
        if (const auto* c = l.children()) count_layers(*c, n);
    }
}

// The View menu's ids, in the snapshot's order: those checked are listed.
constexpr std::array<const char*, 44> kViewCandidates = {
    "view.extras", "view.show.selection_edges", "view.show.layer_edges", "view.show.target_path",
    "view.show.smart_guides", "view.show.artboard_names", "view.show.brush_preview", "view.show.grid",
    "view.show.guides", "view.show.canvas_guides", "view.show.slices", "view.show.notes", "view.show.pixel_grid",
    "view.show.count", "view.show.all", "view.show.none", "view.rulers", "view.snap", "view.snap_to.guides",
    "view.snap_to.grid", "view.snap_to.layers", "view.snap_to.document_bounds", "view.snap_to.all",
    "view.snap_to.none", "view.lock_guides", "view.clear_guides", "view.guides.clear_canvas", "view.new_guide",
    "view.new_guide_layout", "view.guides.from_shape", "view.lock_slices", "view.clear_slices",
    "view.flip_horizontal", "view.pattern_preview", "view.fit_layers", "view.fit_artboard", "view.proof_colors",
    "view.gamut_warning", "view.proof.cmyk", "view.proof.srgb", "view.proof.monitor", "view.proof.custom",
    "view.proof.protanopia", "view.proof.deuteranopia"};

std::vector<std::string> view_toggles(const App& app) {
    std::vector<std::string> on;
    // Bit 0 of the state is the check mark; the other bits are ignored. Adding 5 drops the leading
    // "view.", so "view.show.grid" is listed as "show.grid". An id in the table without that
    // prefix would lose its first five characters.
    for (const char* id : kViewCandidates)
        if (view_menu_check_state(app, id) & 1) on.emplace_back(id + 5);
    return on;
}

// Keys that describe the application, present with any document.
void add_interface_keys(const App& app, StateSnapshot& o) {
    // The document is not passed in, so what depends on the active view belongs in
    // add_document_keys. Many keys are set only under a condition and otherwise keep the default
    // that StateSnapshot gives them.
    const Settings& st = app.run.settings;
    o.about = app.dialogs.find("about") != nullptr;
    // An action is reported as its name and its number of steps, without the steps themselves.
    for (const Action& act : st.actions) o.actions.emplace_back(act.name, act.steps.size());
    o.actions_recording = app.actions.actions_recording;
    o.aligned = app.tools.aligned;
    o.arch = kArchitecture;
    o.background = rgb(app.tools.background);
    o.background_io = app.files.background_io;
    o.brush = point(app.tool_options.brush[0], app.tool_options.brush[1]);
    o.brush_picker.recent = record_names(st.recent_brushes);
    o.brush_picker.saved = record_names(st.brush_presets);
    o.brush_picker.open = app.brush_picker.open;
    const auto count = [](size_t n) { return JsonValue::number(JsonNumber::from_u64(uint64_t(n))); };
    // Index 0 is a real position and is written as 0; null means that there is none.
    o.pen.sub = app.pen.sub ? count(*app.pen.sub) : null();
    o.pen.selected = app.pen.selected ? JsonValue::array({count(app.pen.selected->first), count(app.pen.selected->second)})
                                      : null();
    o.brush_picker.current = app.brush_picker.current_preset ? s(app.brush_picker.current_preset->name) : null();
    // Stays null both when no sampled tip is chosen and when the chosen one is not found in the
    // brush library.
    o.brush_tip = null();
    if (app.tool_input.sampled_tip)
        if (auto tip = brush_library_get(*app.tool_input.sampled_tip)) o.brush_tip = s(tip->name);
    // Sections without a check box have no on or off state to show and are passed over even if
    // brush_section_on would answer for them.
    for (const BrushSection& section : brush_settings_section_list())
        if (section.has_box && brush_section_on(app.tools, section.id)) o.brush_sections.emplace_back(section.id);
    o.build = kBuildNumber;
    o.character_styles = st.character_styles.size();
    o.color_tab = app.layout.color_tab;
    o.custom_shapes = record_names(st.custom_shapes);
    o.custom_swatches = st.custom_swatches;
    o.dialog = dialog_name(app);
    o.dialog_values = dialog_values(app);
    std::tie(o.style_dialog, o.style_list) = style_dialog_lists(app);
    o.filter_pane = filter_pane(app);
    if (const auto* op = dynamic_cast<const OperationDialog*>(app.dialogs.top_in_snapshot())) {
        o.lens_correction = lens_correction_state_json(op->state());
        if (const auto& pane = op->state().preview_pane) {
            o.pane_held_renders = JsonValue::number(JsonNumber::from_u64(pane->original_renders));
            // The held colour is written only while the pane marks it as valid. Otherwise the key
            // keeps its default, so that an out-of-date colour is not taken for a current one.
            if (pane->probe_valid)
                o.pane_held_middle = JsonValue::array({JsonValue::number(JsonNumber::from_u64(pane->probe_rgb[0])),
                                                       JsonValue::number(JsonNumber::from_u64(pane->probe_rgb[1])),
                                                       JsonValue::number(JsonNumber::from_u64(pane->probe_rgb[2]))});
        }
    }
    o.exiting = app.run.quit_confirmed;
    // The range is checked before the index is used, because unlike pick this lookup has no clamp.
    // An index past the table leaves the key unset.
    if (app.layout.flyout && *app.layout.flyout < kPanelTitles.size()) {
        std::string t = kPanelTitles[*app.layout.flyout];
        // Lower-cases ASCII letters only and keeps spaces, whatever the locale: "Clone Source"
        // becomes "clone source".
        for (char& c : t)
            if (c >= 'A' && c <= 'Z') c = char(c + 32);
        o.flyout = t;
    }
    o.font_preview = pick(st.font_preview, {"none", "small", "medium", "large", "extra_large", "huge"});
    o.foreground = rgb(app.tools.foreground);
    o.gallery = gallery_snapshot(app);
    // Whole milliseconds: 16.6 is written as 17.
    for (float ms : app.timing.frame_ms) o.frame_ms.push_back(std::round(double(ms)));
    o.gradient = to_json_tree(tool_gradient_of(app));
    if (const auto* editor = dynamic_cast<const GradientEditorDialog*>(app.dialogs.find("gradient_editor")))
        o.gradient_editor = JsonValue::number(JsonNumber::from_u64(editor->state().gradient.stops.size()));
    o.gradient_mode = app.tool_options.gradient_mode;
    o.gradients = gradient_library_snapshot().size();
    o.groups_shown = app.layout.groups_shown;
    o.hidden_by_tab = app.layout.hidden_by_tab;
    o.hidden_tool_groups = st.hidden_tool_groups;
    o.home = app.docs.home;
    o.language = is_vietnamese_ui() ? "vi" : "en";
    o.layer_filter = app.layout.layer_filter;
    // Present while a rename is under way. A buffer that has been emptied still gives an empty
    // string, which differs from no rename at all.
    if (app.layers_panel.rename_buffer) o.renaming = s(*app.layers_panel.rename_buffer);
    if (app.printed) o.printed = s(*app.printed);
    // For the value 2 the plug-in files are not listed and the key keeps its default. For other
    // values the array is created before the loop, so a folder without plug-ins shows as an empty
    // list.
    if (app.plugins_menu != 2) {
        o.plugins_menu = JsonValue::array();
        for (const auto& file : list_plugin_files()) o.plugins_menu.as_array().push_back(s(plugin_display_name(file)));
    }
    o.layers_tab = pick(app.layout.layers_tab, {"layers", "channels", "paths"});
    if (app.liquify) o.liquify = JsonValue::number(JsonNumber::from_u64(app.liquify->mode));
    o.liquify_freeze = liquify_has_freeze_mask(app);
    o.transform = transform_snapshot(app);
    o.crop = crop_snapshot(app);
    o.pcrop = perspective_crop_snapshot(app);
    o.measurements = app.tool_input.measurements.size();
    for (float x : app.menu.menu_title_x) o.menu_title_x.push_back(std::round(double(x)));
    for (const CommandMenu& m : app.menu.menus) o.menu_titles.push_back(m.title);
    o.note_dialog = app.dialogs.find("note") != nullptr;
    o.own_shortcuts = st.shortcuts.size();
    o.paint = point(app.tool_options.paint[0], app.tool_options.paint[1]);
    o.panels_collapsed = app.layout.panels_collapsed;
    o.paragraph_styles = st.paragraph_styles.size();
    if (st.properties_height) o.properties_height = *st.properties_height;
    for (const std::string& name : library_pattern_names()) o.patterns.as_array().push_back(JsonValue::string(name));
    o.props_tab = pick(app.layout.props_tab, {"properties", "adjustments", "libraries"});
    o.quick_export = quick_export_label(st.quick_export.format);
    o.quick_select_mode = pick(app.tool_options.quick_select_mode, {"new", "add", "subtract"});
    o.raw_available = libraw_available();
    for (const std::string& id : recent_filters_list()) o.recent_filters.as_array().push_back(JsonValue::string(id));
    o.recent_swatches = st.recent_swatches;
    {
        const ToolOptions& t = app.tool_options;
        o.region = JsonValue::object({{"tolerance", float_json(double(t.tolerance))},
                                      {"anti_alias", JsonValue::boolean(t.anti_alias)},
                                      {"contiguous", JsonValue::boolean(t.contiguous)},
                                      {"sample_all_layers", JsonValue::boolean(t.sample_all_layers)}});
    }
    o.screen_mode = pick(app.layout.screen_mode, {"standard", "full_menu", "full"});
    // Three states: the key is unset until a session end has been answered, then reads "allowed"
    // or "refused".
    if (app.run.session_end) o.session_end = *app.run.session_end ? "allowed" : "refused";
    for (const auto& [name, def] : st.imported_styles) o.styles.push_back(name);
    o.styles_docked = app.layout.styles_docked;
    for (const auto& [name, colours] : st.swatch_libraries) o.swatch_libraries.push_back(name);
    // Written only for the simulated clipboard, so the snapshot says nothing here about the real
    // one of the system.
    if (app.clipboard.simulated && app.clipboard.own_copy)
        o.system_clipboard = std::array<uint64_t, 2>{(*app.clipboard.own_copy)[0], (*app.clipboard.own_copy)[1]};
    // Hidden has to be ruled out first: it has no name in the list, and pick would return one of
    // the three names for it anyway.
    if (app.task_bar.mode != TaskBarMode::Hidden) {
        o.task_bar = JsonValue::string(pick(uint8_t(app.task_bar.mode), {"image", "selection", "crop"}));
        // The stored rectangle is two corners. The size is rounded after the subtraction, not
        // taken from the rounded edges: edges at 10.4 and 20.6 give 10.2 and so a width of 10,
        // although the edges alone round to 10 and 21.
        if (const auto& r = app.task_bar.rect)
            o.task_bar_rect = JsonValue::array({float_json(std::round((*r)[0])), float_json(std::round((*r)[1])),
                                                float_json(std::round((*r)[2] - (*r)[0])),
                                                float_json(std::round((*r)[3] - (*r)[1]))});
    }
    o.tool = app.tools.tool;
    o.tool_flyout = app.tools.tool_flyout;
    o.tool_presets = record_names(st.tool_presets);
    o.tools_two_columns = st.tools_two_columns;
    o.transform_guides = app.tools.transform_guides;
    if (app.type.open()) o.type_edit = JsonValue::string(app.type.session.text);
    // Both the spelling state and its dialog must exist, so a state that outlives the dialog is
    // not reported.
    if (app.type.spell && app.dialogs.find("check_spelling")) {
        // Stays null when there is no current issue. The key "word" is written all the same, which
        // tells an open dialog with nothing to show from a closed one.
        JsonValue word;
        // This name hides the string helper s() up to the end of the if, which is why the strings
        // inside are built with JsonValue::string.
        if (const auto& s = *app.type.spell; s.current && s.working_copy) {
            const SpellIssue& issue = s.current->first;
            JsonValue::Array guesses;
            for (const std::string& g : issue.suggestions) guesses.push_back(JsonValue::string(g));
            JsonValue::Object w;
            w.emplace_back("guesses", JsonValue::array(std::move(guesses)));
            w.emplace_back("layer", JsonValue::string(s.current->second));
            // start and end are offsets into the working copy, with end exclusive: 4 and 8 take
            // four characters. substr throws if start lies beyond the text, so the issue must
            // belong to this very copy.
            w.emplace_back("word", JsonValue::string(s.working_copy->text.substr(issue.start, issue.end - issue.start)));
            word = JsonValue::object(std::move(w));
        }
        JsonValue::Object o_spelling;
        o_spelling.emplace_back("word", std::move(word));
        o.spelling = JsonValue::object(std::move(o_spelling));
    }
    // Families are listed in the order of the candidates, and a search that found none gives an
    // empty list while the dialog is open.
    if (app.type.match_font && app.dialogs.find("match_font")) {
        JsonValue::Array names;
        for (const FontCandidate& c : app.type.match_font->result.candidates) names.push_back(JsonValue::string(c.family));
        o.match_fonts = JsonValue::array(std::move(names));
    }
    o.type_controls = type_controls_snapshot();
    o.type_font = app.tools.type_family;
    for (std::string& feature : current_opentype_features(app)) o.type_ot.as_array().push_back(JsonValue::string(std::move(feature)));
    o.update.channel = "Orvane build channel: release.";
    o.update.check_at_start = st.check_updates;
    o.update.release = true;
    if (app.update.status) o.update.last = JsonValue::string(*app.update.status);
    if (app.update.offer) o.update.offer = JsonValue::number(JsonNumber::from_u64(app.update.offer->build));
    o.workspace = app.layout.workspace;
}

// Works in two stages. The first needs just the view and the window layout; the second needs the
// document model of a CoreDocumentSession and is skipped for other sessions. A new key that reads
// the Document has to go after the early return.
void add_document_keys(const App& app, const DocView& v, StateSnapshot& o) {
    o.documents = app.docs.documents.size();
    // A view may have no session, hence the checks here and below. Its name is then empty.
    o.document = v.session ? v.session->name() : "";
    o.width = v.doc_width();
    o.height = v.doc_height();
    o.active_path = v.active_path;
    o.zoom = v.zoom;
    o.view_angle = v.view_angle;
    o.view_channel = v.view_channel;
    o.overlay_channel = opt_u(v.overlay_channel);
    o.picked_channel = opt_u(v.picked_channel);
    o.count = v.count.size();
    o.measure = measure_snapshot(v);
    for (const Note& note : v.notes) o.notes.as_array().push_back(JsonValue::string(note.text));
    // Floored to the pixel that holds the sampler, so -0.5 belongs to pixel -1 and not to 0. The
    // third field is left empty here.
    for (const ViewPoint& p : v.samplers)
        o.samplers.push_back({double(std::floor(p.x)), double(std::floor(p.y)), std::nullopt});
    o.view = view_toggles(app);
    if (v.isolated_layers) o.isolated = JsonValue::number(JsonNumber::from_i64(int64_t(v.isolated_layers->size())));
    if (const auto& p = app.canvas.pointer) {
        // Converting NaN or an out-of-range float to an integer is undefined, so NaN becomes 0 and
        // the rest is clamped to 32 bits. Flooring gives 12 for 12.7 and -1 for -0.2, so a pointer
        // just left of the edge does not read as being inside.
        auto whole = [](float v) {
            return JsonValue::number(JsonNumber::from_i64(std::isnan(v) ? 0 : saturate_cast<int32_t>(double(std::floor(v)))));
        };
        o.pointer = JsonValue::array({whole(p->x), whole(p->y)});
    }
    if (const auto rgb = info_color_under_pointer(app)) {
        // Scales 0..1 to 0..255 with halves rounded away from zero, so 0.5 gives 127.5 and then
        // 128. Nothing is clamped: a channel brighter than 1, such as 1.2, comes out as 306.
        auto channel = [](float v) { return JsonValue::number(JsonNumber::from_i64(std::llround(double(v) * 255.0))); };
        o.pointer_rgb = JsonValue::array({channel((*rgb)[0]), channel((*rgb)[1]), channel((*rgb)[2])});
    }
    if (const auto& preview = app.canvas.move_preview_state)
        o.move_preview = JsonValue::array({JsonValue::number(JsonNumber::from_i64(preview->offset_x)),
                                           JsonValue::number(JsonNumber::from_i64(preview->offset_y))});
    // The first match wins: a cursor set by the tool input, then the move cursor while a modal
    // dialog is being dragged, then the hand over the document tabs. If none applies the key stays
    // unset.
    if (const auto& cursor = app.tool_input.cursor) o.cursor = JsonValue::string(cursor_kind_text(*cursor));
    else if (app.modal_open() && app.dialog_moving) o.cursor = JsonValue::string("move");
    else if (app.docs.pointer_over_document_tabs) o.cursor = JsonValue::string("pointing_hand");
    o.arrange = arrangement_text(app.layout.arrangement, app.layout.arrangement_count);
    // A floating id that matches no open view is skipped, which keeps the index into documents
    // valid.
    for (uint64_t id : app.layout.floating_views)
        if (const auto index = app.index_of_view(id))
            o.floating.as_array().push_back(JsonValue::string(document_display_name(app.docs.documents[*index])));
    // Rectangles as [x, y, w, h] in whole points: the tabs in tab order, the floating
    // windows' bodies in the order of "floating".
    const auto rect_json = [](const std::array<float, 4>& r) {
        // Turns two corners into a position and a size. As with the task bar, the size is rounded
        // after the subtraction.
        return JsonValue::array({float_json(std::round(r[0])), float_json(std::round(r[1])),
                                 float_json(std::round(r[2] - r[0])), float_json(std::round(r[3] - r[1]))});
    };
    for (const DocumentTabRect& tab : app.docs.document_tab_rects) o.document_tab_rects.as_array().push_back(rect_json(tab.rect));
    for (uint64_t id : app.layout.floating_views)
        if (const auto r = app.layout.floating_window_rects.find(id); r != app.layout.floating_window_rects.end())
            o.floating_window_rects.as_array().push_back(rect_json(r->second));
    o.panes = app.layout.panes;
    o.doc_note = shown_document_note(app, v);
    o.dirty = v.session && v.session->changed();

    auto* core = v.session ? dynamic_cast<const CoreDocumentSession*>(v.session.get()) : nullptr;
    if (!core) {
        // A session without the core's model behind it: the document's own keys.
        o.bit_depth = 8;
        o.layers = v.session ? v.session->root_layer_count() : 0;
        // The keys below stay at their defaults, since they are read from the model that this
        // session does not have.
        return;
    }
    const EditSession& es = core->session();
    const Document& d = es.document;
    o.bit_depth = d.bit_depth;
    {
        uint64_t n = 0;
        count_layers(d.layers, n);
        o.layers = n;
    }
    const std::optional<LayerId> active_id = es.active_layer;
    // Two views of the active id are kept from here on. "direct" is the layer that has this very
    // id; "resolved" below also follows a mask or side layer to its owner. The name, fill, locks
    // and smart filters use direct, while text, opacity, blend mode and style use resolved.
    const Layer* direct = active_id ? d.find_layer(*active_id) : nullptr;
    if (direct) o.active = direct->props.name;
    std::optional<LayerId> resolved_id = active_id;
    std::optional<LayerId> filter_owner;
    if (active_id) {
        // An id that belongs to a mask is replaced by its owner. Only if there is no mask owner is
        // a side layer tried, and only that case sets filter_owner, which later yields
        // filter_mask_target. An ordinary layer matches neither and keeps its own id.
        if (auto owner = d.find_mask_owner(*active_id)) resolved_id = owner;
        else if (auto side = d.side_layer_owner(*active_id)) resolved_id = filter_owner = side;
    }
    const Layer* resolved = resolved_id ? d.find_layer(*resolved_id) : nullptr;
    for (LayerId id : es.target_layer_ids())
        if (const Layer* l = d.find_layer(id)) o.selected_layers.push_back(l->props.name);
    // A selection whose values inside the document are all zero leaves the key unset, just as
    // having no selection does.
    if (d.selection)
        if (auto r = selection_bounds(*d.selection, d.width, d.height)) o.selection = rect(*r);
    {
        // Joins the bounds of the targeted layers into one rectangle. Layers without bounds are
        // passed over, and if none has any the key stays unset.
        std::optional<Rect> joint;
        for (LayerId id : es.target_layer_ids()) {
            auto r = d.layer_bounds(id);
            if (!r) continue;
            if (!joint) {
                joint = r;
                continue;
            }
            // Opposite edges are compared, not sizes: (0, 0, 10, 10) and (20, 5, 10, 10) give the
            // edges 0, 0, 30, 15 and so a size of 30 by 15. The sums are made in 64 bits because x
            // + width may not fit in 32.
            const int64_t x0 = std::min<int64_t>(joint->x, r->x), y0 = std::min<int64_t>(joint->y, r->y);
            const int64_t x1 = std::max<int64_t>(int64_t(joint->x) + joint->width, int64_t(r->x) + r->width);
            const int64_t y1 = std::max<int64_t>(int64_t(joint->y) + joint->height, int64_t(r->y) + r->height);
            // Two layers far apart can span more than a 32-bit size can hold, so width and height
            // stop at the limit instead of wrapping to a negative number.
            joint = Rect{int32_t(x0), int32_t(y0), saturate_cast<int32_t>(double(x1 - x0)),
                         saturate_cast<int32_t>(double(y1 - y0))};
        }
        if (joint) o.active_bounds = rect(*joint);
    }
    for (const auto& c : d.channels) o.channels.push_back(c.name);
    for (const VecPath& p : d.paths) {
        o.paths.push_back(p.name);
        // path_anchors runs parallel to paths: an entry is added even for a path without subpaths,
        // so the same index means the same path in both lists.
        auto& subs = o.path_anchors.emplace_back();
        for (const SubPath& sp : p.subpaths) {
            auto& pts = subs.emplace_back();
            // Only the position p of an anchor is written, in the order in which the subpath
            // stores them.
            for (const Anchor& a : sp.anchors) pts.push_back(point(a.p.x, a.p.y));
        }
    }
    for (const auto& c : d.comps) o.comps.push_back(c.name);
    for (const size_t i : app.layer_comps.picked) o.comps_picked.push_back(uint64_t(i));
    o.guides = d.guides.size();
    for (const Guide& gd : d.guides) o.guide_lines.emplace_back(gd.vertical, gd.pos);
    // An entry without a step adds an empty name instead of being left out, so the list is as long
    // as the undo history.
    for (const UndoEntry& e : es.history.undo_list()) o.undo.push_back(e.step ? e.step->name() : std::string());
    o.quick_mask = d.quick_mask.has_value();
    // Only the names of the variables are listed, without the four characters of the prefix:
    // "var:Title" gives "Title".
    for (const auto& [k, val] : d.info)
        if (k.starts_with("var:")) o.variables.push_back(k.substr(4));
    // Just these fields are copied. One that is present but empty is still written, while a
    // missing one adds no key.
    for (const char* k : {"title", "author", "description", "keywords", "copyright", "url"}) {
        auto it = d.info.find(k);
        if (it != d.info.end()) o.file_info[k] = it->second;
    }
    if (direct && direct->smart) {
        // Created before the loop so that a smart object without filters gives an empty list,
        // unlike a layer that is no smart object.
        o.smart_filters = JsonValue::array();
        for (const SmartFilter& f : direct->smart->filters) o.smart_filters.as_array().push_back(JsonValue::string(f.op));
    }
    if (filter_owner)
        if (const Layer* owner = d.find_layer(*filter_owner)) o.filter_mask_target = owner->props.name;
    if (resolved && resolved->text) o.text = to_json_tree(*resolved->text);
    if (resolved) {
        // Written as the layer stores it, whereas fill below is turned into a whole percentage:
        // 0.5 becomes 50.
        o.layer_opacity = resolved->props.opacity;
        o.layer_blend = std::string(blend_mode_json_name(resolved->props.blend_mode));
    }
    if (direct) {
        o.fill = std::round(double(direct->props.fill) * 100.0);
        o.locks = std::array<bool, 4>{direct->props.lock_transparency, direct->props.lock_pixels,
                                      direct->props.lock_position, direct->props.locked};
    }
    if (resolved) o.layer_style = resolved->style.has_value();
    if (resolved && resolved->style) {
        // The list is created even if it ends up empty, which tells a layer that has a style
        // without effects from one that has no style.
        auto& fx = o.style_effects.emplace();
        for (const StyleEffectEntry& e : list_style_effects(*resolved->style)) fx.emplace_back(e.instance_id);
        o.style_off = std::pair<bool, std::vector<std::string>>{resolved->style->hidden, resolved->style->off};
    }
}

// The compact text: every object's keys in ascending byte order (the records' own and those
// of the values built elsewhere alike), text that is not UTF-8 in its lossy form, floats
// that are not finite as null.
template <class Record>
std::string snapshot_text(const Record& snapshot) {
    // Substitute asks for text even if a value cannot be written as it is. Should that still fail,
    // an empty object is returned, so the caller has valid JSON to print in either case.
    auto text = to_json_text(snapshot, JsonStyle::Compact, JsonUnwritable::Substitute);
    return text ? ordered_snapshot_text(*text) : std::string("{}");
}

// A run that named files to export finds none open: the reason is the files that did
// not open, each with why.
void report_nothing_to_export(const std::vector<std::string>& open_failures) {
    // The failures are joined to one line with "; ", so two of them give the fixed text followed
    // by "; first; second".
    std::string line = "export: Nothing to export: no document is open";
    for (const std::string& failure : open_failures) line += "; " + failure;
    std::fprintf(stderr, "%s\n", line.c_str());
}

// Any export is done before the keys are collected, while alerts and status are copied before it.
// export_failed may be null and is only ever set to true, so the caller has to start it at false.
std::string build_snapshot_text(const App& app, const std::optional<std::string>& export_path,
                                bool* export_failed, bool files_named = false, SnapshotExport* begun = nullptr) {
    std::vector<std::string> alerts(app.messages.alerts.begin(), app.messages.alerts.end());
    const DocView* v = app.active_view();
    if (!v) {
        // Having no document counts as a failed export only when the run named files to open.
        // Otherwise the path is passed over without a message, and the short snapshot is returned.
        if (export_path && files_named) {
            report_nothing_to_export(app.files.open_failures);
            if (export_failed) *export_failed = true;
        }
        return snapshot_text(BareSnapshot{std::move(alerts), 0, app.messages.status});
    }
    StateSnapshot o;
    o.alerts = std::move(alerts);
    o.status = app.messages.status;
    if (export_path) {
        auto* core = v->session ? dynamic_cast<const CoreDocumentSession*>(v->session.get()) : nullptr;
        const std::filesystem::path path(*export_path);
        // An export begun earlier is finished only if it is for this same document, compared by
        // address, and for an equal path. In any other case the document is exported from the
        // start, so the file does not receive the content of another document.
        const bool finishes = core && begun && &begun->document() == &core->session().document && begun->path() == path;
        const std::string error = finishes ? begun->finish()
                                  : core   ? export_document_for_snapshot(core->session().document, path)
                                           : std::string("The file could not be read or written.");
        // An empty string means success. A failure is printed and flagged but does not stop the
        // snapshot, so the state can still be read afterwards.
        if (!error.empty()) {
            std::fprintf(stderr, "export: %s\n", error.c_str());
            if (export_failed) *export_failed = true;
        }
    }
    add_interface_keys(app, o);
    add_document_keys(app, *v, o);
    return snapshot_text(o);
}

}  // namespace

// Also fills the quick_export key of the snapshot, so that key follows the language of the
// interface. A format above 2 reads as GIF, because pick stops at the last name.
std::string quick_export_label(uint64_t format) {
    return translate("Quick Export as") + " " + std::string(pick(format, {"PNG", "JPG", "GIF"}));
}

// Without an export path nothing is written to disk and no failure can be flagged, so the flag
// pointer may be null.
std::string state_snapshot_text(const App& app) { return build_snapshot_text(app, std::nullopt, nullptr); }

// Finds the document by the same route as the export in build_snapshot_text, so an export begun on
// this pointer passes the address check there if the active view stays the same. The document
// still belongs to its session; null means no active view, no session or a session without the
// core's model.
const Document* snapshot_export_document(const App& app) {
    const DocView* v = app.active_view();
    auto* core = v && v->session ? dynamic_cast<const CoreDocumentSession*>(v->session.get()) : nullptr;
    return core ? &core->session().document : nullptr;
}

// The result speaks of the export alone: it is false if that failed and true if none was asked
// for. The snapshot is printed either way.
bool print_state_snapshot(const App& app, const std::optional<std::string>& export_path, bool files_named,
                          SnapshotExport* begun) {
    bool export_failed = false;
    std::string text = build_snapshot_text(app, export_path, &export_failed, files_named, begun);
    text += '\n';
    // The length is passed explicitly, so the output does not depend on a terminating zero.
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Standard output to a pipe or file is usually buffered in blocks. Flushing hands the whole
    // line over now, so a program that waits for it need not wait until the editor exits.
    std::fflush(stdout);
    return !export_failed;
}

}  // namespace orvane
