#include "filters/first_engine/first_engine.h"

#include <array>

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
namespace {

struct EngineRow {
    std::string_view id;
    TileMapKernel run;
};

// Every id of the engine in the registry's order; ids are 17 to 30 bytes long.
const std::array<EngineRow, 22>& rows() {
    static const std::array<EngineRow, 22> table = {{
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
    }};
    return table;
}

constexpr size_t kShortestId = 17, kLongestId = 30;

}  // namespace

const std::vector<std::string_view>& first_engine_ids() {
    static const std::vector<std::string_view> ids = [] {
        std::vector<std::string_view> out;
        for (const EngineRow& row : rows()) out.push_back(row.id);
        return out;
    }();
    return ids;
}

EngineAnswer run_filters_extra_op(std::string_view id, const TileMap& tiles, const MaskTiles* selection,
                                  const ParamMap& params, const OpContext& context) {
    if (id.size() < kShortestId || id.size() > kLongestId) return NotMine{};
    for (const EngineRow& row : rows()) {
        if (row.id.size() != id.size() || row.id != id) continue;
        return EngineAnswer(row.run(tiles, selection, params, context));
    }
    return NotMine{};
}

void register_first_filter_engine() { set_op_engine(OpEngineSlot::FiltersExtra, run_filters_extra_op); }

}  // namespace orvane
