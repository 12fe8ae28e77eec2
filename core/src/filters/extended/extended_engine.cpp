/*
 * Lists the extended filters' kernels by operation id in a single table, used both to find a
 * kernel and to attach the kernels to the operation table. Each kernel here takes tiles,
 * selection, parameters and context itself, so rows need no adapter. Ids under image.adjust stand
 * beside the filter ones and are handled in the same way.
 */
#include "filters/extended/extended_engine.h"

#include "filters/extended/blur_gallery_ops.h"
#include "filters/extended/custom_op.h"
#include "filters/extended/displace_op.h"
#include "filters/extended/extrude_op.h"
#include "filters/extended/flame_op.h"
#include "filters/extended/gradient_map_op.h"
#include "filters/extended/hdr_toning_op.h"
#include "filters/extended/lens_blur_op.h"
#include "filters/extended/lens_correction_op.h"
#include "filters/extended/lighting_op.h"
#include "filters/extended/ntsc_colors_op.h"
#include "filters/extended/picture_frame_op.h"
#include "filters/extended/shadow_highlight_op.h"
#include "filters/extended/shape_blur_op.h"
#include "filters/extended/shake_reduction_op.h"
#include "filters/extended/shear_op.h"
#include "filters/extended/tree_op.h"
#include "filters/extended/wide_angle_op.h"

namespace orvane {

// The table is created on first use and never changes afterwards, so callers may keep the
// reference. A new filter needs its kernel's header above and one row here, placed by the length
// of its id.
const std::vector<OpKernelRow>& extended_filters() {
    // By id length, then in this order within a length.
    static const std::vector<OpKernelRow> filters = {
        {"filter.blur.lens", lens_blur_tiles},
        {"filter.blur.shape", shape_blur_tiles},
        {"filter.render.tree", tree_tiles},
        {"filter.render.flame", flame_tiles},
        {"filter.other.custom", custom_tiles},
        {"filter.distort.shear", shear_tiles},
        {"filter.lens_correction", lens_correction_tiles},
        {"filter.render.lighting", lighting_tiles},
        {"filter.stylize.extrude", extrude_tiles},
        {"filter.distort.displace", displace_tiles},
        {"image.adjust.hdr_toning", hdr_toning_tiles},
        {"filter.blur_gallery.iris", iris_blur_tiles},
        {"filter.blur_gallery.path", path_blur_tiles},
        {"filter.blur_gallery.spin", spin_blur_tiles},
        {"filter.video.ntsc_colors", ntsc_colors_tiles},
        {"filter.blur_gallery.field", field_blur_tiles},
        {"image.adjust.gradient_map", gradient_map_tiles},
        {"filter.adaptive_wide_angle", wide_angle_tiles},
        {"filter.render.picture_frame", picture_frame_tiles},
        {"filter.blur_gallery.tilt_shift", tilt_shift_blur_tiles},
        {"filter.sharpen.shake_reduction", shake_reduction_tiles},
        {"image.adjust.shadows_highlights", shadow_highlight_tiles},
    };
    return filters;
}

// Reads the table directly, so it works before the kernels have been attached.
const TileMapKernel* find_extended_filter(std::string_view id) { return find_op_kernel_row(extended_filters(), id); }

// Needs the operations' descriptions in place first, because kernels are attached to existing
// entries.
void attach_extended_filter_kernels() { attach_op_kernels(extended_filters()); }

}  // namespace orvane
