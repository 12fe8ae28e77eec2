#include "commands/core_startup.h"

#include <mutex>
#include <utility>

#include "commands/document_command_rows.h"
#include "commands/filter_commands.h"
#include "commands/layer_command_rows.h"
#include "filters/engine_filters.h"
#include "filters/extended/extended_engine.h"
#include "filters/first_engine/first_engine.h"
#include "gallery/gallery_startup.h"
#include "image/color_lookup/color_lookup_op.h"
#include "image/image_size.h"
#include "io/core_file_services.h"
#include "layers/blending_options_command.h"
#include "ops/adjust/adjust_ops.h"
#include "ops/adjust/colour_adjust_ops.h"
#include "ops/adjust/tone_adjustment_ops.h"
#include "ops/blur_sharpen/blur_sharpen_ops.h"
#include "ops/registry/register_operations.h"
#include "selection/selection_dialog_commands.h"

namespace orvane {

void start_core(CoreServices services) {
    static std::once_flag once;
    std::call_once(once, [&] {
        set_core_services(std::move(services));
        // Every operation's description first, in the registry's order; the kernels then
        // attach to their entries in place.
        register_operation_descriptions();
        register_adjust_ops();
        // Kernels attach to the descriptions above, keeping the table's order.
        attach_blur_sharpen_kernels();
        attach_tone_adjustment_kernels();
        attach_colour_adjustment_kernels();
        register_engine_filters();
        // The first engine of the chain, asked for ids whose entries carry no kernel.
        register_first_filter_engine();
        // The Filter Gallery: its engine in the chain and its stacks.
        register_gallery_engine();
        // The second filter engine in its place of apply_op's chain.
        register_extended_filter_engine();
        // Color Lookup: the chain's last engine.
        register_color_lookup_engine();
        // The document-command families.
        register_layer_commands();
        register_history_commands();
        register_selection_commands();
        register_select_content_commands();
        register_selection_dialog_commands();
        register_blending_options_command();
        register_canvas_commands();
        register_image_mode_commands();
        register_colour_mode_commands();
        register_image_colour_commands();
        register_filter_commands();
        register_image_size_commands();
        register_edit_commands();
        install_core_file_services();
    });
}

}  // namespace orvane
