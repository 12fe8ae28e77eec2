/*
 * Decides whether a command id can be used right now, from the active document, the layout and the
 * settings. The work is one chain of early returns: the caller's own flag, the command's
 * registered test, the id lists, the session's verdict, and last a default by id family. The first
 * rule that matches wins, so the order of the tests is part of the result. The app is only read
 * here, through a const reference.
 */
#include <algorithm>
#include <array>
#include <string_view>

#include "app/app.h"
#include "handlers/command_registry.h"

namespace orvane {

namespace {

// Exact, case-sensitive search from the front; N is deduced, so lists of different lengths share
// this one function.
template <size_t N>
bool in(const std::array<std::string_view, N>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Checked only when there is no active view or the view has no session. The size of each list here
// is written by hand: one entry too many does not compile, one too few leaves an empty view at the
// end, which would match an empty id.
constexpr std::array<std::string_view, 21> kWithoutDocument = {
    "file.new", "file.open", "file.open_smart", "file.exit", "file.automate.batch", "file.automate.contact_sheet",
    "file.automate.photomerge", "file.import.video_frames", "file.scripts.image_processor", "edit.preferences",
    "help.help", "help.system_info", "help.tutorials", "help.updates", "help.whats_new", "type.preview.none",
    "type.preview.small", "type.preview.medium", "type.preview.large", "type.preview.extra_large",
    "type.preview.huge"};

// Enabled as soon as a session exists, before its verdict is asked. None of these ids is in
// kLetThrough, so one dropped from here would be refused by the family rule at the end unless the
// verdict allowed it.
constexpr std::array<std::string_view, 38> kViewSettings = {
    "view.extras", "view.show.selection_edges", "view.show.layer_edges", "view.show.target_path",
    "view.show.smart_guides", "view.show.artboard_names", "view.show.brush_preview", "view.show.grid",
    "view.show.guides", "view.show.canvas_guides", "view.show.slices", "view.show.notes", "view.show.pixel_grid",
    "view.show.count", "view.show.all", "view.show.none", "view.rulers", "view.snap", "view.snap_to.guides",
    "view.snap_to.grid", "view.snap_to.layers", "view.snap_to.document_bounds", "view.snap_to.all",
    "view.snap_to.none", "view.lock_guides", "view.new_guide", "view.new_guide_layout", "view.lock_slices",
    "view.flip_horizontal", "view.pattern_preview", "view.proof_colors", "view.gamut_warning", "view.proof.cmyk",
    "view.proof.srgb", "view.proof.monitor", "view.proof.custom", "view.proof.protanopia",
    "view.proof.deuteranopia"};

// Without a document these are refused, except "file.open_smart", which kWithoutDocument holds as
// well.
constexpr std::array<std::string_view, 27> kAlwaysWithDocument = {
    "file.open_smart", "file.print", "file.print_one", "file.place_embedded", "file.place_linked",
    "file.export.layers_to_files", "window.arrange.tile_all", "window.arrange.tile_all_h",
    "window.arrange.two_up_h", "window.arrange.two_up_v", "window.arrange.three_up_h",
    "window.arrange.three_up_v", "window.arrange.three_up_stacked", "window.arrange.four_up",
    "window.arrange.six_up", "window.arrange.tile", "window.arrange.cascade", "window.arrange.consolidate",
    "window.arrange.float", "window.arrange.float_all", "window.arrange.new_window", "window.workspace.essentials",
    "window.workspace.photography", "window.workspace.painting", "window.workspace.graphic_web",
    "window.workspace.reset", "window.workspace.shortcuts"};

constexpr std::array<std::string_view, 4> kMatch = {"window.arrange.match_zoom", "window.arrange.match_location",
                                                    "window.arrange.match_rotation", "window.arrange.match_all"};

// Looked up after the session's verdict, so the selection decides only where the verdict left the
// question open.
constexpr std::array<std::string_view, 14> kNeedSelection = {
    "edit.paste_into", "edit.paste_outside", "image.crop", "select.deselect", "select.inverse", "select.grow",
    "select.similar", "select.transform", "select.save", "select.modify.feather", "select.modify.border",
    "select.modify.smooth", "select.modify.expand", "select.modify.contract"};

// The exceptions to the family rule: a new "file.", "view.", "window." or "help." id that no
// earlier rule answers stays disabled until it is added here.
constexpr std::array<std::string_view, 76> kLetThrough = {
    "file.new", "file.open", "file.close", "file.close_all", "file.close_others", "file.save", "file.save_as",
    "file.save_copy", "file.revert", "file.export.quick_png", "file.export.as", "file.exit", "edit.preferences",
    "view.zoom_in", "view.zoom_out", "view.fit_on_screen", "view.actual_pixels", "view.zoom_200",
    "view.print_size", "view.actual_size", "window.tools", "window.options", "window.layers", "window.channels",
    "window.paths", "window.history", "window.character", "window.paragraph", "window.glyphs",
    "window.character_styles", "window.paragraph_styles", "view.screen.standard", "view.screen.full_menu",
    "view.screen.full", "window.navigator", "window.histogram", "window.info", "window.properties",
    "window.color", "window.swatches", "window.gradients", "window.patterns", "window.styles",
    "window.adjustments", "window.brushes", "window.brush_settings", "window.shapes", "window.workspace.new",
    "window.contextual_task_bar", "window.actions", "file.info", "file.export.preferences",
    "file.export.comps_to_files", "file.export.comps_to_pdf", "file.import.notes", "file.automate.batch",
    "file.automate.contact_sheet", "file.automate.photomerge", "file.scripts.image_processor",
    "file.scripts.browse", "file.import.video_frames", "help.help", "help.tutorials", "help.whats_new",
    "help.system_info", "help.updates", "window.workspace.delete", "window.tool_presets", "window.clone_source",
    "window.layer_comps", "window.notes", "window.measurement_log", "window.minimize",
    "window.application_frame", "layer.new.layer", "image.duplicate"};

// The families that are refused by default. The dot is part of the test, so "viewer.x" does not
// count as a "view." id.
bool has_leading(const std::string& id) {
    return id.starts_with("file.") || id.starts_with("view.") || id.starts_with("window.") || id.starts_with("help.");
}

}  // namespace

bool is_command_enabled(const App& app, const std::string& id, bool listed_available) {
    // A false from the caller is final; not even a registered test can enable the command again.
    if (!listed_available) return false;
    // A registered test replaces all the rules below, including the one for a missing document, so
    // it must cope with having no active view itself.
    if (const CommandEntry* entry = app_commands().find(id); entry && entry->enabled) return entry->enabled(app, id);
    const DocView* view = app.active_view();
    // A view without a session counts as no document; past this block the session can be
    // dereferenced.
    if (!view || !view->session) {
        if (in(kWithoutDocument, id)) return true;
        return id == "file.clear_recent" && !app.run.settings.recent.empty();
    }
    const DocumentSession& s = *view->session;

    // Answered from the application state alone.
    if (in(kViewSettings, id) || in(kAlwaysWithDocument, id)) return true;
    if (id == "view.clear_guides" || id == "view.guides.clear_canvas" || id == "view.clear_slices")
        return s.has_guides();
    // Matching needs a second document: with one open the answer is false, with two it is true.
    if (in(kMatch, id)) return app.docs.documents.size() >= 2;
    if (id == "window.arrange.bring_all_front") return !app.layout.floating_views.empty();
    if (id == "file.clear_recent") return !app.run.settings.recent.empty();
    if (id == "type.aa.mac" || id == "type.aa.mac_lcd") return false;

    // The layer-level verdict: what the active layer is and what the session remembers;
    // "no decision" falls through to the rules below.
    if (const uint8_t verdict = s.layer_command_verdict(id); verdict != 2) return verdict == 1;
    // Reached only on a verdict of 2. A verdict of 0 or 1 has already returned, whatever the undo
    // count is.
    if (id == "edit.undo") return s.undo_count() > 0;
    if (id == "edit.redo") return s.redo_count() > 0;
    if (in(kNeedSelection, id)) return s.has_selection();
    if (id == "select.load") return s.has_channels();
    // Needs both something to go back to (a file or a notes key) and a change; an unchanged
    // document with a file gives false. It must come before the kLetThrough lookup, which holds
    // this id and would allow it regardless.
    if (id == "file.revert") return (revert_file_of(*view) || view->notes_key) && s.changed();
    if (id == "window.workspace.delete") return !app.run.settings.custom_workspaces.empty();
    if (id.starts_with("window.workspace.custom:")) return true;

    // Unlisted ids of the four families end as false, while other ids, such as "edit.copy", end as
    // true when nothing above decided.
    if (has_leading(id)) return in(kLetThrough, id);
    return true;
}

}  // namespace orvane
