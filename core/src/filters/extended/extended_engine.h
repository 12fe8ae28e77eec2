#pragma once
// The second chained filter engine: the extended filters (the span blurs, the blur
// gallery, Displace, Shear, Custom, Lighting Effects, HDR Toning and the others), served by
// id behind apply_op's own kernels in the FiltersMore place of the chain.
#include <string_view>
#include <vector>

#include "ops/apply_op.h"

namespace orvane {

struct ExtendedFilter {
    std::string_view id;
    TileMapKernel kernel;
};

// The served filters, ordered by id length, then in a fixed order within one length.
const std::vector<ExtendedFilter>& extended_filters();

// The kernel of that id (compared byte for byte), or null.
const TileMapKernel* find_extended_filter(std::string_view id);

// The engine: the filter's tiles or error for a served id, NotMine for any other id.
EngineAnswer run_filters_more_op(std::string_view op_id, const TileMap& tiles, const MaskTiles* selection,
                                 const ParamMap& params, const OpContext& context);

// Puts run_filters_more_op into its place of the chain. Called once by start_core.
void register_extended_filter_engine();

}  // namespace orvane
