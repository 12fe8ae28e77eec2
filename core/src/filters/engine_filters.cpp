/*
 * Binds operation ids to tile kernels in one table, which both the lookup by id and the
 * registration read, so the two cannot disagree. A kernel whose signature matches the row type is
 * listed directly. The others sit behind lambdas without captures that drop the ParamMap they have
 * no use for.
 */
#include "filters/engine_filters.h"

#include "filters/distort_ops.h"
#include "filters/edge_filter_ops.h"
#include "filters/motion_blur_op.h"
#include "filters/rank_filter_ops.h"
#include "filters/render_ops.h"
#include "filters/stylize_ops.h"
#include "ops/op_table.h"

namespace orvane {

const std::vector<OpKernelRow>& engine_filters() {
    // Built on the first call and kept until the program ends, so references to its rows stay
    // valid; later calls return the same vector.
    static const std::vector<OpKernelRow> filters = {
        {"filter.noise.median", median_tiles},
        {"filter.noise.dust", dust_and_scratches_tiles},
        {"filter.other.maximum", maximum_tiles},
        {"filter.other.minimum", minimum_tiles},
        {"filter.stylize.find_edges",
         [](const TileMap& t, const MaskTiles* s, const ParamMap&, const OpContext& c) {
             return find_edges_tiles(t, s, c);
         }},
        {"filter.noise.despeckle",
         [](const TileMap& t, const MaskTiles* s, const ParamMap&, const OpContext& c) {
             // The row type has no place for an EdgeFilter, so the two filters sharing
             // edge_aware_tiles each fix their choice in their own lambda.
             return edge_aware_tiles(t, s, c, EdgeFilter::Despeckle);
         }},
        {"filter.sharpen.edges",
         [](const TileMap& t, const MaskTiles* s, const ParamMap&, const OpContext& c) {
             return edge_aware_tiles(t, s, c, EdgeFilter::SharpenEdges);
         }},
        {"filter.distort.wave", wave_tiles},
        {"filter.distort.polar", polar_tiles},
        {"filter.distort.twirl", twirl_tiles},
        {"filter.distort.pinch", pinch_tiles},
        {"filter.distort.spherize", spherize_tiles},
        {"filter.distort.ripple", ripple_tiles},
        {"filter.blur.motion", motion_blur_tiles},
        {"filter.stylize.emboss", emboss_tiles},
        {"filter.other.offset", offset_tiles},
        {"filter.pixelate.mosaic", mosaic_tiles},
        {"filter.render.clouds",
         [](const TileMap& t, const MaskTiles* s, const ParamMap&, const OpContext& c) {
             return clouds_tiles(t, s, c);
         }},
        {"filter.render.difference_clouds",
         [](const TileMap& t, const MaskTiles* s, const ParamMap&, const OpContext& c) {
             return difference_clouds_tiles(t, s, c);
         }},
    };
    return filters;
}

const TileMapKernel* find_engine_filter(std::string_view id) { return find_op_kernel_row(engine_filters(), id); }

// Descriptions must be in the operation table before this runs, since an id not yet described gets
// no kernel.
void register_engine_filters() { attach_op_kernels(engine_filters()); }

}  // namespace orvane
