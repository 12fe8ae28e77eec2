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
// "layer.align.*", "layer.distribute.*", "edit.auto_align"; the dialog commands
// "edit.free_transform", "edit.transform.scale", "edit.transform.rotate"; "image.reveal_all"
// and the dialog commands "image.trim", "image.rotate.arbitrary", "edit.content_aware_scale",
// "type.warp".
void register_transform_commands();

}  // namespace orvane
