/*
 * Runs a 3x3 edge filter over the part of the context rectangle that filter_content_rect selects,
 * working on a dense float copy and merging the result back through the selection. Both public
 * functions go through edge_filter_tiles and differ only in the filter they pass.
 */
#include "filters/edge_filter_ops.h"

#include "base/cancel_flag.h"
#include "filters/filter_region.h"
#include "pixels/blur/blur_dense_buffer.h"

namespace orvane {

namespace {

ApplyOpResult edge_filter_tiles(const TileMap& tiles, const MaskTiles* selection, const OpContext& context,
                                EdgeFilter filter) {
    const Rect region = filter_content_rect(tiles, context.rect);
    if (region.empty()) return tiles;
    // The one-pixel margin gives border pixels their neighbours: a 10 x 10 region is read as 12 x
    // 12.
    const std::optional<Rect> padded = grow_rect_checked(region, 1);
    if (!padded) return CoreError::message("the area is too large to process");
    Result<std::vector<float>> buffer = read_tiles_to_buffer(tiles, *padded);
    if (!buffer.ok()) return buffer.error();
    // Must precede the filter, which reads this margin.
    pad_buffer_edges_clamped(buffer.value(), *padded, context.rect);
    const std::vector<float> out = edge_filter_3x3(buffer.value(), padded->width, padded->height, filter);
    if (stop_raised()) return CoreError::stopped();
    // The buffer spans the padded rectangle, but only region is merged.
    return merge_filtered_rect(tiles, *padded, out, region, selection);
}

}  // namespace

ApplyOpResult find_edges_tiles(const TileMap& tiles, const MaskTiles* selection, const OpContext& context) {
    return edge_filter_tiles(tiles, selection, context, EdgeFilter::FindEdges);
}

ApplyOpResult edge_aware_tiles(const TileMap& tiles, const MaskTiles* selection, const OpContext& context,
                               EdgeFilter filter) {
    return edge_filter_tiles(tiles, selection, context, filter);
}

}  // namespace orvane
