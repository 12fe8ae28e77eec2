#pragma once
// Rows of the document command runner, one registration per family, called by start_core.

namespace orvane {

// "edit.undo", "edit.redo", "edit.toggle_last_state", "edit.purge.undo", "edit.purge.all".
void register_history_commands();
// "select.all", "select.deselect", "select.reselect", "select.inverse",
// "select.deselect_layers".
void register_selection_commands();
// "select.subject", "select.sky": the selections made from the picture's content.
void register_select_content_commands();
// "image.rotate.*", "edit.transform.flip_h" … "rotate_90_ccw", "edit.transform.again",
// "image.crop".
void register_canvas_commands();
// "edit.clear".
void register_edit_commands();
// "image.mode.rgb", "image.mode.8bit", "image.mode.16bit", "image.mode.32bit".
void register_image_mode_commands();
// "image.mode.grayscale", "cmyk", "lab", "multichannel", "layer.matting.decontaminate",
// "remove_black", "remove_white"; and the dialog commands of the colour modes, the
// profiles, Measurement Scale, Trap and Defringe.
void register_colour_mode_commands();
// The dialog commands of the colour operations and finishing passes: "image.apply_image",
// "image.calculations", "image.adjust.match_color", "edit.sky_replacement",
// "edit.auto_blend", "filter.neural".
void register_image_colour_commands();
// "edit.copy", "edit.copy_merged", "edit.cut", "edit.paste", "edit.paste_in_place",
// "edit.paste_into", "edit.paste_outside", "layer.new.via_copy", "layer.new.via_cut".
void register_clipboard_commands();
// "layer.vector_mask.reveal_all", "hide_all", "current_path", "delete",
// "layer.rasterize.vector_mask", "layer.rasterize.shape".
void register_path_commands();
// "layer.smart.convert", "filter.convert_smart", "layer.smart.rasterize", "layer.smart.to_layers",
// "layer.smart.stack.*" and the rasterize ids "type.rasterize", "layer.rasterize.type",
// ".layer", ".smart_object", ".all".
void register_smart_object_commands();
// "layer.align.*", "layer.distribute.*", "edit.auto_align"; the dialog commands
// "edit.free_transform", "edit.transform.scale", "edit.transform.rotate"; "image.reveal_all"
// and the dialog commands "image.trim", "image.rotate.arbitrary", "edit.content_aware_scale",
// "type.warp".
void register_transform_commands();

}  // namespace orvane
