/*
 * Turns a parameter map into tables or constants once per call, then maps the red, green and blue
 * of the selected pixels through them. Kernels that depend on the picture (legacy contrast without
 * a given pivot, Equalize, the automatic corrections) first measure the layer and then walk it
 * again to write. All but Threshold go through map_colour_channels, which hands a channel index
 * and one value to a small function; Threshold needs the three channels together. The kernels are
 * private to this unit and reach the registry through the attach function at the end.
 */
#include "ops/adjust/tone_adjustment_ops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "base/numeric.h"
#include "ops/adjust/auto_color.h"
#include "ops/adjust/auto_levels.h"
#include "ops/adjust/composed_key_params.h"
#include "ops/adjust/selection_histogram.h"
#include "ops/adjust/tone_param_lists.h"
#include "ops/adjust/tone_pixels.h"
#include "ops/adjust/tone_tables.h"
#include "ops/op_table.h"
#include "pixels/tile_pixel_walk.h"

namespace orvane {
namespace {

// Runs fn(channel index, value) over the colour of every selected pixel; alpha is kept.
template <class ChannelFn>
TileMap map_colour_channels(const TileMap& tiles, const MaskTiles* selection, ChannelFn fn) {
    // fn is held by reference, as are the tables inside the kernels' own lambdas, so they must
    // outlive the walk; they do as long as the walk has finished calling when it returns.
    return map_layer_pixels_in_selection(tiles, selection, [&fn](float* rgba, size_t count) {
        for (size_t p = 0; p < count * 4; p += 4)
            for (size_t c = 0; c < 3; ++c) rgba[p + c] = fn(c, rgba[p + c]);
    });
}

// Channel c uses row 1 + c and then row 0, the master. The tables carry their own copy of the
// rows, so nothing refers back to the temporary list.
ApplyOpResult levels(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params, const OpContext&) {
    const LevelsTables tables = levels_tables(levels_channel_rows(params));
    return map_colour_channels(tiles, selection, [&](size_t c, float v) { return levels_channel_value(tables, c, v); });
}

// A point list under the empty prefix wins over the five "p" keys, which count only when that list
// is absent or has fewer than two distinct points.
std::vector<float> master_curve(const ParamMap& params) {
    if (const std::optional<std::vector<CurvePoint>> points = read_curve_points(params, ""))
        return curve_table_from_points(*points);
    const std::array<std::pair<float, const char*>, 5> fixed{
        {{0.f, "p0"}, {0.25f, "p25"}, {0.5f, "p50"}, {0.75f, "p75"}, {1.f, "p100"}}};
    std::vector<CurvePoint> points;
    // The keys hold outputs on the 0 … 255 scale at fixed inputs: p50 = 51 gives the point (0.5,
    // 0.2). The inputs are already ascending and distinct, so the sorting and thinning of
    // read_curve_points is not needed.
    for (const auto& [x, key] : fixed) points.push_back({x, op_param(params, key) / 255.f});
    return curve_table_from_points(points);
}

ApplyOpResult curves(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params, const OpContext&) {
    const std::vector<float> master = master_curve(params);
    // An empty optional means the channel has no curve of its own and goes straight to the master,
    // which saves a lookup through an identity table.
    const std::array<std::optional<std::vector<float>>, 3> channel{
        curve_lut_from_params(params, "r"), curve_lut_from_params(params, "g"), curve_lut_from_params(params, "b")};
    return map_colour_channels(tiles, selection, [&](size_t c, float v) {
        // The channel's curve comes first and the master works on its result; swapping the two
        // would change the picture, since curves do not commute.
        if (channel[c]) v = interpolated_lookup(*channel[c], v);
        return interpolated_lookup(master, v);
    });
}

ApplyOpResult exposure(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params, const OpContext&) {
    // Exposure counts in doublings: 1 gives a gain of 2, -1 a gain of 0.5. Gamma is held to at
    // least 0.01 before the division, so the power stays at or below 100.
    const ExposureSettings s{std::pow(2.f, op_param(params, "exposure")), op_param(params, "offset"),
                             1.f / std::max(op_param(params, "gamma"), 0.01f)};
    return map_colour_channels(tiles, selection, [&](size_t, float v) { return exposure_value(s, v); });
}

ApplyOpResult brightness_contrast(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                  const OpContext&) {
    if (op_param(params, "use_legacy") >= 0.5f) {
        const auto given = params.find("legacy_pivot");
        // A pivot in the map is used as it is and the histogram is not taken at all. Without one
        // it is measured from the tiles passed in, so the result then depends on the layer and the
        // selection.
        const float pivot =
            given != params.end() ? given->second : legacy_contrast_pivot(selection_histogram(tiles, selection));
        // Contrast 50 becomes k = 0.5 and brightness 51 becomes 0.2; the pivot is already on the 0
        // … 1 scale of the pixel values.
        const LegacyContrast s{op_param(params, "contrast") / 100.f, op_param(params, "brightness") / 255.f, pivot};
        return map_colour_channels(tiles, selection,
                                   [&](size_t, float v) { return legacy_brightness_contrast_value(s, v); });
    }
    const std::vector<float> table =
        brightness_contrast_table(op_param(params, "brightness"), op_param(params, "contrast"));
    return map_colour_channels(tiles, selection, [&](size_t, float v) { return interpolated_lookup(table, v); });
}

ApplyOpResult posterize(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params, const OpContext&) {
    // At least 2 levels, because posterize_value divides by n - 1.
    const int n = std::max(round_to_i32(op_param(params, "levels")), 2);
    return map_colour_channels(tiles, selection, [&](size_t, float v) { return posterize_value(n, v); });
}

ApplyOpResult threshold(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params, const OpContext&) {
    const int level = round_to_i32(op_param(params, "level"));
    return map_layer_pixels_in_selection(tiles, selection, [level](float* rgba, size_t count) {
        for (size_t p = 0; p < count * 4; p += 4) {
            // The result is worked out from all three channels before any is overwritten; writing
            // them one by one would feed changed values into the luminance.
            const float v = threshold_value(level, rgba[p], rgba[p + 1], rgba[p + 2]);
            rgba[p] = rgba[p + 1] = rgba[p + 2] = v;
        }
    });
}

ApplyOpResult equalize(const TileMap& tiles, const MaskTiles* selection, const ParamMap&, const OpContext&) {
    // The table is indexed with the same level_of that filled the histogram, so a pixel reads the
    // entry of the bin it was counted in. The output therefore has at most 256 distinct values,
    // even for float input.
    const std::array<float, 256> table = equalize_table(selection_histogram(tiles, selection));
    return map_colour_channels(tiles, selection, [&](size_t, float v) { return table[level_of(v)]; });
}

ApplyOpResult solarize(const TileMap& tiles, const MaskTiles* selection, const ParamMap&, const OpContext&) {
    return map_colour_channels(tiles, selection, [](size_t, float v) { return solarize_value(v); });
}

ApplyOpResult auto_tone(const TileMap& tiles, const MaskTiles* selection, const ParamMap&, const OpContext&) {
    const Histogram h = selection_histogram(tiles, selection);
    // Each channel gets its own end points, so a colour cast can shift; auto_contrast below
    // applies one range to all three channels instead.
    const std::array<LevelRange, 3> ranges{auto_tone_points(h.red), auto_tone_points(h.green),
                                           auto_tone_points(h.blue)};
    return map_colour_channels(tiles, selection, [&](size_t c, float v) { return level_range_value(ranges[c], v); });
}

ApplyOpResult auto_contrast(const TileMap& tiles, const MaskTiles* selection, const ParamMap&, const OpContext&) {
    const LevelRange range = auto_contrast_points(combined_rgb_counts(selection_histogram(tiles, selection)));
    return map_colour_channels(tiles, selection, [&](size_t, float v) { return level_range_value(range, v); });
}

ApplyOpResult auto_color(const TileMap& tiles, const MaskTiles* selection, const ParamMap&, const OpContext&) {
    const AutoColorLevels levels = auto_color_levels(tiles, selection);
    if (levels.identity()) return TileMap(tiles);  // nothing to correct: the pixels stay as they were
    // low and high stay on the 0 … 255 scale here, as color_correction_value scales x up itself.
    return map_colour_channels(tiles, selection, [&](size_t c, float v) {
        return color_correction_value(levels.low[c], levels.high[c], levels.gamma[c], v);
    });
}

}  // namespace

// The flag belongs to the id, not to the settings: Brightness/Contrast goes without it although
// its table branch maps pixels alone. A kernel that starts to measure the layer must lose its
// flag.
void attach_tone_adjustment_kernels() {
    // Marked pointwise: every pixel mapped alone (Brightness/Contrast's legacy pivot,
    // Equalize and the automatic ones measure the whole map first).
    attach_op_kernels({
        {"image.adjust.levels", levels, true},
        {"image.adjust.curves", curves, true},
        {"image.adjust.exposure", exposure, true},
        {"image.adjust.brightness_contrast", brightness_contrast},
        {"image.adjust.posterize", posterize, true},
        {"image.adjust.threshold", threshold, true},
        {"image.adjust.equalize", equalize},
        {"image.auto_tone", auto_tone},
        {"image.auto_contrast", auto_contrast},
        {"image.auto_color", auto_color},
        {"filter.stylize.solarize", solarize, true},
    });
}

}  // namespace orvane
