/*
 * Reduces the parameters to a match record and a colour shift once per call, then mixes each pixel
 * it is handed toward its shifted colour by the weight the record gives it. The record is filled
 * from a colour range box and turned back into one for the weighing, so the two field orders have
 * to stay in step.
 */
#include "filters/first_engine/replace_color.h"

#include <algorithm>
#include <cmath>

#include "filters/filter_region.h"
#include "pixels/hue_saturation.h"
#include "pixels/tile_pixel_walk.h"

namespace orvane {

ReplaceColorSettings replace_color_settings(const ParamMap& params, const OpContext& context) {
    Rgb3 sample;
    const auto sample_r = params.find("sample_r");
    // The sign test needs the key to be present, since an absent key reads as 0 and would mean a
    // black sample, not the foreground.
    if (sample_r != params.end() && sample_r->second < 0.f) {
        sample = {context.foreground.r, context.foreground.g, context.foreground.b};
    } else {
        sample = {std::max(0.f, param_or_zero(params, "sample_r")), std::max(0.f, param_or_zero(params, "sample_g")),
                  std::max(0.f, param_or_zero(params, "sample_b"))};
    }
    const float fuzziness = param_or_zero(params, "fuzziness");
    const ColorRangeSpec box = color_range_around(fuzziness, rounded_lab_of_color(sample[0], sample[1], sample[2]));
    ReplaceColorSettings s;
    s.record.fuzziness = box.fuzz_l;
    s.record.fuzziness_third = box.fuzz_ab;
    s.record.low = box.low;
    s.record.high = box.high;
    // Degrees become turns, so 90 gives 0.25.
    s.hue = param_or_zero(params, "hue") / 360.f;
    s.saturation = param_or_zero(params, "saturation") / 100.f;
    s.lightness = param_or_zero(params, "lightness") / 100.f;
    return s;
}

float color_range_strength(const ColorMatchRecord& record, const Rgba& pixel) {
    return color_range_weight(ColorRangeSpec{record.fuzziness, record.fuzziness_third, record.low, record.high},
                              pixel);
}

ApplyOpResult replace_color_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                  const OpContext& context) {
    const ReplaceColorSettings s = replace_color_settings(params, context);
    const float factor = saturation_factor_from_percent(s.saturation);
    return map_layer_pixels_in_selection(tiles, selection, [&s, factor](float* rgba, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            float* p = rgba + 4 * i;
            const Rgba old{p[0], p[1], p[2], p[3]};
            const float q = color_range_strength(s.record, old);
            // Written as a negation so that a NaN weight is skipped along with zero.
            if (!(q > 0.f)) continue;
            const Rgba shifted = hue_saturation_pixel(old, s.hue, 0.f, s.lightness, factor);
            // With q 0.25, an old value of 0.4 and a shifted one of 0.8 give 0.5; alpha is not
            // written.
            p[0] = old.r + q * (shifted.r - old.r);
            p[1] = old.g + q * (shifted.g - old.g);
            p[2] = old.b + q * (shifted.b - old.b);
        }
    });
}

}  // namespace orvane
