/*
 * Holds two fixed tables of command ids and gives, for each, the whole list or whether an id is in
 * it. The first table is for ids settled before any operation lookup, the second for ids that are
 * tried as operations first, so the table an id stands in decides when it goes back to the
 * application. The two tables share no id. Nothing here changes at run time, and the tests compare
 * whole ids, not prefixes or families.
 */
#include "commands/application_command_ids.h"

#include <algorithm>
#include <array>

namespace orvane {
namespace {

// Answered at once: the application runs them or opens their window (edit, file, filter,
// help and plug-ins, image, layer, select, type, view, window).
constexpr std::array<std::string_view, 95> kApplicationIds{
    "edit.check_spelling", "edit.color_settings", "edit.define_brush", "edit.define_pattern",
    "edit.define_shape", "edit.find_replace_text", "edit.menus", "edit.perspective_warp", "edit.puppet_warp",
    "edit.search", "edit.toolbar", "edit.transform.distort", "edit.transform.perspective",
    "edit.transform.rotate", "edit.transform.scale", "edit.transform.skew", "edit.transform.warp",
    "file.automate.batch", "file.automate.contact_sheet", "file.automate.photomerge",
    "file.export.layers_to_files", "file.export.web", "file.import.notes", "file.import.video_frames",
    "file.info", "file.place_linked", "file.print", "file.print_one", "file.scripts.browse",
    "file.scripts.image_processor", "filter.gallery", "filter.liquify", "filter.vanishing_point",
    "help.tutorials", "help.updates", "help.whats_new", "plugins.browse", "plugins.panel",
    "image.analysis.count", "image.analysis.ruler", "image.apply_data_set", "image.variables.define",
    "layer.content_options", "layer.copy_css", "layer.copy_svg", "layer.export_as", "layer.quick_export_png",
    "layer.smart.convert_to_linked", "layer.smart.edit_contents", "layer.smart.export", "layer.smart.relink",
    "layer.smart.replace", "layer.smart.reveal", "select.find_layers", "select.isolate_layers", "select.load",
    "select.save", "type.aa.crisp", "type.aa.none", "type.aa.sharp", "type.aa.smooth", "type.aa.strong",
    "type.add_fonts", "type.convert_paragraph", "type.convert_to_shape", "type.create_work_path",
    "type.lorem_ipsum", "type.match_font", "type.orientation.horizontal", "type.orientation.vertical",
    "type.panels.character", "type.panels.glyphs", "type.panels.paragraph", "type.replace_missing",
    "type.resolve_missing", "type.update_all", "view.clear_slices", "view.gamut_warning", "view.lock_slices",
    "view.proof.cmyk", "view.proof.custom", "view.proof.monitor", "view.proof.srgb", "view.proof_colors",
    "view.screen.full_menu", "view.show.brush_preview", "view.show.layer_edges", "view.show.notes",
    "view.show.slices", "view.show.smart_guides", "view.show.target_path", "view.snap_to.grid",
    "view.snap_to.layers", "window.workspace.graphic_web", "window.workspace.new",
};

// Answered only after the operation lookups found nothing to run.
constexpr std::array<std::string_view, 8> kLateApplicationIds{
    "layer.rename", "layer.new.layer", "image.duplicate", "filter.blur.box", "filter.blur.gaussian",
    "filter.other.high_pass", "filter.sharpen.unsharp_mask", "select.modify.feather",
};

}  // namespace

// The span views a constant array of static storage, so callers may keep it, and the ids in it,
// for the life of the program.
std::span<const std::string_view> application_command_ids() { return kApplicationIds; }

// A linear search, so the order of the table has no effect on the answer. The array's size is
// written out: one id too many fails to compile, while one too few leaves an empty id at the end
// that this test would then match, so change the count with the list.
bool is_application_command_id(std::string_view id) {
    return std::find(kApplicationIds.begin(), kApplicationIds.end(), id) != kApplicationIds.end();
}

std::span<const std::string_view> late_application_command_ids() { return kLateApplicationIds; }

// Asks the late table alone: "layer.rename" gives true here and false from
// is_application_command_id.
bool is_late_application_command_id(std::string_view id) {
    return std::find(kLateApplicationIds.begin(), kLateApplicationIds.end(), id) != kLateApplicationIds.end();
}

}  // namespace orvane
