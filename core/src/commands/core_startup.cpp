#include "commands/core_startup.h"

#include <mutex>
#include <utility>

#include "commands/adjustment_layers.h"
#include "commands/document_command_rows.h"
#include "commands/fill_layers.h"
#include "commands/filter_commands.h"
#include "commands/layer_command_rows.h"
#include "commands/fill_layer_content.h"
#include "commands/layer_style_commands.h"
#include "image/flip_rotate_raster.h"
#include "image/initial_op_params.h"
#include "ops/dialog_command_runner.h"
#include "filters/engine_filters.h"
#include "filters/extended/extended_engine.h"
#include "filters/first_engine/first_engine.h"
#include "gallery/gallery_startup.h"
#include "image/color_lookup/color_lookup_op.h"
#include "image/image_size.h"
#include "image/smart_object_quad.h"
#include "io/core_file_services.h"
#include "layers/blending_options_command.h"
#include "layers/fade_last_operation.h"
#include "layers/filter_mask_views.h"
#include "layers/smart_filter_render.h"
#include "layers/smart_object_render.h"
#include "ops/adjust/adjust_ops.h"
#include "ops/adjust/colour_adjust_ops.h"
#include "ops/adjust/tone_adjustment_ops.h"
#include "ops/blur_sharpen/blur_sharpen_ops.h"
#include "ops/registry/register_operations.h"
#include "commands/fill_stroke_dialog_commands.h"
#include "selection/path_commands.h"
#include "selection/selection_dialog_commands.h"

namespace orvane {

void start_core(CoreServices services) {
    static std::once_flag once;
    std::call_once(once, [&] {
        // Smart objects render their contents unless the caller brought a renderer.
        if (!services.layers.smart_render_filtered) services.layers.smart_render_filtered = render_smart_object_filtered;
        if (!services.layers.smart_with_transformed_quad)
            services.layers.smart_with_transformed_quad = smart_with_transformed_quad;
        // Execute and undo keep painted filter masks and their side layers in step.
        if (!services.smart_object_follow_up.follow_filter_masks)
            services.smart_object_follow_up = SmartObjectFollowUp{follow_filter_masks, refresh_filter_mask_views};
        // The warps of layers and smart-object quads unless the caller brought its own.
        install_warp_layer_services(services.layers);
        // The history state follows flips and quarter turns of the canvas.
        if (!services.flip_rotate_tiles) services.flip_rotate_tiles = flip_rotate_raster;
        set_core_services(std::move(services));
        if (!core_services().rebuild_vector_mask) set_vector_mask_rebuilder(rebuild_vector_mask_coverage);
        // Every operation's description first, in the registry's order; the kernels then
        // attach to their entries in place.
        register_operation_descriptions();
        register_adjust_ops();
        // Kernels attach to the descriptions above, keeping the table's order.
        attach_blur_sharpen_kernels();
        attach_tone_adjustment_kernels();
        attach_colour_adjustment_kernels();
        register_engine_filters();
        attach_first_engine_kernels();
        // The Filter Gallery: its kernels and its stacks.
        register_gallery_engine();
        attach_extended_filter_kernels();
        attach_color_lookup_kernel();
        // The document-command families.
        register_layer_commands();
        register_history_commands();
        register_selection_commands();
        register_select_content_commands();
        register_selection_dialog_commands();
        register_fill_and_stroke_commands();
        register_blending_options_command();
        register_canvas_commands();
        register_image_mode_commands();
        register_colour_mode_commands();
        register_image_colour_commands();
        register_filter_commands();
        register_image_size_commands();
        register_edit_commands();
        // Fade, adjustment and fill layers.
        register_fade_command();
        register_adjustment_layer_commands();
        register_fill_layer_commands();
        register_clipboard_commands();
        register_path_commands();
        register_smart_object_commands();
        register_transform_commands();
        // Layer styles: their commands, the Layer Style dialog and Create Layers.
        register_layer_style_commands();
        register_fill_layer_content_commands();
        // The dialog commands' defaults are the document's current values.
        set_dialog_spec_source(initial_op_params);
        install_core_file_services();
    });
}

}  // namespace orvane
