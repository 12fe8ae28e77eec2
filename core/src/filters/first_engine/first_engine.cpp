/*
 * Binds operation ids to the kernel functions of this filter family in one table and serves
 * everything else from it. The id list, the lookup by id and the attachment at start-up all go
 * through first_engine_filters(), so they cannot disagree about which filters exist. The table and
 * the id list are built on first use and then stay unchanged for the rest of the program, which
 * lets callers keep references to them.
 */
#include "filters/first_engine/first_engine.h"

#include "filters/first_engine/camera_raw.h"
#include "filters/first_engine/cell_pixelate.h"
#include "filters/first_engine/color_halftone.h"
#include "filters/first_engine/facet_fragment.h"
#include "filters/first_engine/fibers.h"
#include "filters/first_engine/hsb_hsl.h"
#include "filters/first_engine/lens_flare.h"
#include "filters/first_engine/mezzotint.h"
#include "filters/first_engine/oil_paint.h"
#include "filters/first_engine/radial_blur.h"
#include "filters/first_engine/reduce_noise.h"
#include "filters/first_engine/replace_color.h"
#include "filters/first_engine/selective_color.h"
#include "filters/first_engine/smart_blur.h"
#include "filters/first_engine/stylize_cells.h"
#include "filters/first_engine/surface_blur.h"
#include "filters/first_engine/wind.h"
#include "filters/first_engine/zigzag.h"

namespace orvane {

// Every id of the family in the registry's order.
const std::vector<OpKernelRow>& first_engine_filters() {
    // A new filter needs its row here and its header included above. The position matters, because
    // first_engine_ids() hands out the ids in row order. Initialisation of a local static is
    // thread-safe, so the first call may come from any thread.
    static const std::vector<OpKernelRow> rows = {
        {"image.adjust.selective_color", selective_color_tiles},
        {"image.adjust.replace_color", replace_color_tiles},
        {"filter.camera_raw", camera_raw_tiles},
        {"filter.blur.radial", radial_blur_tiles},
        {"filter.blur.surface", surface_blur_tiles},
        {"filter.blur.smart", smart_blur_tiles},
        {"filter.distort.zigzag", zigzag_tiles},
        {"filter.noise.reduce", reduce_noise_tiles},
        {"filter.pixelate.color_halftone", color_halftone_tiles},
        {"filter.pixelate.crystallize", crystallize_tiles},
        {"filter.pixelate.facet", facet_tiles},
        {"filter.pixelate.fragment", fragment_tiles},
        {"filter.pixelate.mezzotint", mezzotint_tiles},
        {"filter.pixelate.pointillize", pointillize_tiles},
        {"filter.render.fibers", fibers_tiles},
        {"filter.render.lens_flare", lens_flare_tiles},
        {"filter.stylize.diffuse", diffuse_tiles},
        {"filter.stylize.oil_paint", oil_paint_tiles},
        {"filter.stylize.tiles", tiles_filter_tiles},
        {"filter.stylize.trace_contour", trace_contour_tiles},
        {"filter.stylize.wind", wind_tiles},
        {"filter.other.hsb_hsl", hsb_hsl_tiles},
    };
    return rows;
}

const std::vector<std::string_view>& first_engine_ids() {
    // Derived from the rows rather than written out again, so ids and order follow the table. The
    // views remain valid because the rows they come from are static too.
    static const std::vector<std::string_view> ids = [] {
        std::vector<std::string_view> out;
        for (const OpKernelRow& row : first_engine_filters()) out.push_back(row.id);
        return out;
    }();
    return ids;
}

// The returned pointer may be null, so a caller must test it before calling the kernel.
const TileMapKernel* find_first_engine_filter(std::string_view id) {
    return find_op_kernel_row(first_engine_filters(), id);
}

void attach_first_engine_kernels() { attach_op_kernels(first_engine_filters()); }

}  // namespace orvane
