#pragma once
// The one command table of the application and the rooms' parts of it: each file of this
// room adds the ids it serves; app_commands() (shell/dispatcher.cpp) builds the table on
// first use.
#include <string>

#include "app/command_table.h"

namespace orvane {

const CommandTable& app_commands();

// file., home., help., app. and the families not built yet (shell/dispatcher.cpp).
// actions. (action_commands.cpp).
void add_action_commands(CommandTable& table);
// The workspace menu's own ids (custom_workspaces.cpp).
void add_workspace_commands(CommandTable& table);
// The Layer Comps panel's ids the core serves (layer_comp_commands.cpp).
void add_layer_comp_commands(CommandTable& table);
// "edit.define_pattern", "edit.define_brush" (library_commands.cpp).
void add_library_commands(CommandTable& table);
// The Swatches and Color panels' "panel.swatches.*" and "panel.copy_hex"
// (swatch_library_commands.cpp); the style, pattern and gradient files and the panel
// menus' Close entries, the rest of "panel." (resource_library_commands.cpp).
void add_swatch_library_commands(CommandTable& table);
void add_resource_library_commands(CommandTable& table);
// The View menu's zooms and screen modes, the Window menu's bars, groups and panels,
// "window.workspace.new", "window.workspace.delete", "toolbar.columns", "edit.search",
// "edit.menus", "edit.keyboard_shortcuts", "edit.toolbar" (view_window_commands.cpp).
void add_view_window_commands(CommandTable& table);
// "tool.reset", the Analysis menu's tools, quick selection modes, transform guides,
// "sampler.clear", "count.clear" (tool_commands.cpp).
void add_tool_commands(CommandTable& table);
// The History panel's "history.state.<position>" (history_commands.cpp).
void add_history_commands(CommandTable& table);
// The Properties panel's "properties.transform." edits (properties_commands.cpp).
void add_properties_commands(CommandTable& table);
// "select.modify.feather" (selection_commands.cpp).
void add_selection_commands(CommandTable& table);
// "type.preview.*" and "type.match_font" (type_commands.cpp).
void add_type_commands(CommandTable& table);
// "type.field.*" and "type.insert_glyph.*", the type panels' edits (text_field_commands.cpp).
void add_text_field_commands(CommandTable& table);
// "view.proof.custom", "view.new_guide", "view.new_guide_layout": the View dialogs, in
// place of the View table's entries for them (view_dialog_commands.cpp).
void add_view_dialog_commands(CommandTable& table);
// The Layers tab's "layers.row.", "layers.targets.fill." and "layers.drop." ids
// (layers_panel_commands.cpp).
void add_layers_panel_commands(CommandTable& table);
// "layer.new.layer", "layer.new.quick", "layer.duplicate", "layer.rename",
// "layer.edit_adjustment" (layer_commands.cpp).
void add_layer_commands(CommandTable& table);
// "filter.gallery", the 42 gallery filters and the "gallery." actions
// (filter_gallery_commands.cpp).
void add_filter_gallery_commands(CommandTable& table);
// "lens.": the open Lens Correction dialog's page (lens_page_commands.cpp).
void add_lens_page_commands(CommandTable& table);
// "style.fx." actions of the open Layer Style dialog (layer_style_dialog_commands.cpp).
void add_layer_style_dialog_commands(CommandTable& table);
// "gradient.edit", the Gradient Editor (gradient_editor_commands.cpp).
void add_gradient_editor_commands(CommandTable& table);
// Window > Arrange and the built-in workspaces (window_arrangements.cpp).
void add_arrange_commands(CommandTable& table);
// "layer.smart.export", "layer.smart.convert_to_linked", "layer.smart.relink",
// "layer.smart.replace": the smart-object commands that ask for a file; the Layers
// panel's "layer.smart_filter.edit.<n>" and ".blending.<n>", which open the filter's
// dialog again; "layer.smart.edit_contents" and "layer.smart.reveal"
// (smart_object_commands.cpp).
void add_smart_object_commands(CommandTable& table);
// "file.print", "file.print_one" (print_commands.cpp).
void add_print_commands(CommandTable& table);
// "select.find_layers", "select.isolate_layers", "edit.find_replace_text"
// (layer_search_commands.cpp).
void add_layer_search_commands(CommandTable& table);
// "edit.define_shape" (define_shape_command.cpp); "edit.color_settings"
// (color_settings_command.cpp).
void add_define_shape_command(CommandTable& table);
void add_color_settings_command(CommandTable& table);
// "plugins.panel", "plugins.browse" (plugin_commands.cpp).
void add_plugin_commands(CommandTable& table);
// "layer.copy_css", "layer.copy_svg" (web_copy_commands.cpp).
void add_web_copy_commands(CommandTable& table);
// "file.open_smart", "file.place_embedded", "file.place_linked",
// "layer.new_layer_based_slice", "layer.content_options" (file_place_commands.cpp).
void add_file_place_commands(CommandTable& table);
// "image.variables.define", "image.apply_data_set" (variables_commands.cpp).
void add_variables_commands(CommandTable& table);
// The free transform's modes, the warps, Vanishing Point, Liquify and its commands,
// "transform.commit", "transform.cancel"; and `finish_sessions_before_command`, which
// commits a running transform, warp or Liquify before any other command
// (transform_commands.cpp).
void add_transform_commands(CommandTable& table);
void finish_sessions_before_command(App& app, const std::string& id);
// "crop.commit", "crop.cancel", "pcrop.commit" (crop_commands.cpp).
void add_crop_commands(CommandTable& table);
// The Paths panel's "path." ids on the active view's current path: "path.new",
// "path.delete", "path.fill", "path.stroke", "path.mask", "path.selection",
// "path.from_selection" (path_commands.cpp).
void add_path_commands(CommandTable& table);
// "help.updates": a check asked for by the person (update_commands.cpp).
void add_update_commands(CommandTable& table);
// "file.import.video_frames": Import Video To Layers (video_import_command.cpp).
void add_video_import_command(CommandTable& table);
// "file.export.quick_png", "file.export.preferences", "file.export.comps_to_files",
// "file.export.comps_to_pdf", "file.import.notes" (export_commands.cpp).
void add_export_commands(CommandTable& table);
// "file.automate.batch", "file.scripts.image_processor", "file.automate.contact_sheet",
// "file.automate.photomerge" (automation_commands.cpp).
void add_automation_commands(CommandTable& table);
// "window.shapes.add.<n>": a built-in shape as a new layer (shape_layer_commands.cpp).
void add_shape_layer_commands(CommandTable& table);
// "panel.styles.apply.<n>", "panel.styles.delete.<n>": the Styles panel's cells
// (style_panel_commands.cpp).
void add_style_panel_commands(CommandTable& table);

}  // namespace orvane
