/*
 * Builds a selection from the colours of the composited canvas. run_color_range_command reads the
 * parameters and chooses between select_color_range_by_samples and select_tonal_range; each
 * prepares its colour specs once and passes a per-pixel weight function to select_by_weight. That
 * function composites the layers, evaluates the weight for pixels that are not fully transparent
 * and replaces the session's selection with the resulting mask.
 */
#include "selection/color_range_select.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "composite/compositor.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

// Composites the canvas once and gives every pixel k × v: k is 0 where the composite is
// fully transparent, v the weight (1 − weight when inverting). Each pixel is measured
// on its own, so the chunks may run on the pool in any order.
Status select_by_weight(EditSession& session, bool invert,
                        const std::function<float(const Rgba&, int32_t x, int32_t y)>& weight) {
    const Rect canvas{0, 0, int32_t(session.document.width), int32_t(session.document.height)};
    // The composite (four floats a pixel) and the values (one), refused before either is made.
    if (!dense_buffer_floats(canvas, 5)) return CoreError::message("the area is too large to process");
    const DenseBuffer flat = composite_visible_layers(session.document, canvas);
    std::vector<float> values(flat.pixels.size(), 0.f);
    const size_t w = size_t(std::max(canvas.width, 1));
    // weight may run on several threads at once, so it must not change shared state.
    for_buffer_pixels(values.size(), [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            const Rgba& p = flat.pixels[i];
            if (!(p.a > 0.f)) continue;
            const float v = weight(p, int32_t(i % w), int32_t(i / w));
            values[i] = invert ? 1.f - v : v;
        }
    });
    MaskTiles mask = mask_from_buffer(canvas, values);
    // An empty mask clears the current selection instead of leaving it in place.
    if (mask.empty()) return session.set_selection(std::nullopt);
    return session.set_selection(std::move(mask));
}

float read(const ParamMap& m, const std::string& key, float fallback) {
    const auto it = m.find(key);
    return it == m.end() ? fallback : it->second;
}

bool flag(float v) { return v >= 0.5f; }

}  // namespace

Status select_tonal_range(EditSession& session, const std::optional<Rgb>& colour, uint32_t kind, float fuzziness,
                          const ToneLimits& tone, bool invert) {
    const ColorRangeSpec spec = color_range_spec(kind, fuzziness, colour.value_or(session.foreground), tone);
    return select_by_weight(session, invert, [&](const Rgba& p, int32_t, int32_t) { return color_range_weight(spec, p); });
}

Status select_color_range_by_samples(EditSession& session, const std::vector<ColorRangeSample>& samples,
                                     float fuzziness, bool localized, float range_percent, bool invert) {
    // Each of the two lists shares its indices with its own spec list, which strongest relies on.
    std::vector<ColorRangeSample> adding, subtracting;
    for (const ColorRangeSample& s : samples) (s.add ? adding : subtracting).push_back(s);
    // Subtracted samples alone would leave nothing to subtract from.
    if (adding.empty()) return CoreError::message("no colour sampled");
    std::vector<Rgb> colours;
    for (const ColorRangeSample& s : adding) colours.push_back(Rgb{s.r, s.g, s.b});
    const ColorRangeSpec box = color_range_box_from_samples(fuzziness, colours);
    const std::vector<ColorRangeSpec> add_specs = build_lab_sample_records(fuzziness, adding);
    const std::vector<ColorRangeSpec> sub_specs = build_lab_sample_records(fuzziness, subtracting);
    const double W = session.document.width, H = session.document.height;
    // The reach is a share of the canvas diagonal: 300 × 400 at 50 percent gives 250 pixels.
    const float R = float(std::clamp(range_percent, 0.f, 100.f) / 100.f * std::sqrt(W * W + H * H));

    // The largest fall-off over the samples, each weighted by its distance when localized.
    const auto strongest = [&](const std::vector<ColorRangeSample>& list, const std::vector<ColorRangeSpec>& specs,
                               const RoundedLab& lab, int32_t x, int32_t y) {
        float best = 0.f;
        for (size_t i = 0; i < list.size(); ++i) {
            float v = lab_box_falloff(specs[i], lab);
            if (localized) {
                // Distance is taken from the pixel's centre. t is its share of R, and a pixel
                // exactly on the sample keeps the full fall-off.
                const float dx = float(x) + 0.5f - list[i].x, dy = float(y) + 0.5f - list[i].y;
                const float t = std::sqrt(dx * dx + dy * dy) / R;
                v *= t <= 0.f ? 1.f : color_range_curve(t);
            }
            best = std::max(best, v);
        }
        return best;
    };
    return select_by_weight(session, invert, [&](const Rgba& p, int32_t x, int32_t y) {
        // A reach of 0 would divide by zero in strongest, so each pixel weighs 0 instead; with
        // invert, visible pixels then come out as 1.
        if (localized && !(R > 0.f)) return 0.f;
        const RoundedLab lab = rounded_lab_of_color(p.r, p.g, p.b);
        // Localized mode needs the added samples one by one, since each has its own distance;
        // otherwise one box made from all added colours serves. Subtracted samples are taken one
        // by one in both modes. With V = 0.8 and S = 0.3 the weight is 0.5, and without subtracted
        // samples S is 0.
        const float V = localized ? strongest(adding, add_specs, lab, x, y) : lab_box_falloff(box, lab);
        const float S = strongest(subtracting, sub_specs, lab, x, y);
        return std::max(V - S, 0.f);
    });
}

float color_range_sample_param(const ParamMap& given, uint64_t index, std::string_view suffix, float fallback) {
    // Keys look like "s0_r": an index counted from 0, then the suffix.
    std::string key = "s" + std::to_string(index) + "_";
    key += suffix;
    return read(given, key, fallback);
}

std::vector<ColorRangeSample> read_color_range_samples(const ParamMap& given, uint64_t count) {
    // A sample without an "add" key counts as added, and other missing fields read as 0.
    std::vector<ColorRangeSample> samples;
    samples.reserve(size_t(count));
    for (uint64_t i = 0; i < count; ++i)
        samples.push_back(ColorRangeSample{color_range_sample_param(given, i, "r", 0.f),
                                           color_range_sample_param(given, i, "g", 0.f),
                                           color_range_sample_param(given, i, "b", 0.f),
                                           color_range_sample_param(given, i, "x", 0.f),
                                           color_range_sample_param(given, i, "y", 0.f),
                                           uint8_t(flag(color_range_sample_param(given, i, "add", 1.f)))});
    return samples;
}

uint64_t color_range_sample_count(const ParamMap& given) {
    const float n = read(given, "samples", 0.f);
    // A value that is not a number reads as none.
    return n >= 1.f ? uint64_t(std::min(n, 64.f)) : 0;
}

Status run_color_range_command(EditSession& session, const ParamMap& p, const ParamMap& given) {
    // A negative or missing sample_r means that no colour was picked.
    const float sample_r = read(p, "sample_r", -1.f);
    const std::optional<Rgb> picked =
        sample_r >= 0.f ? std::optional<Rgb>(Rgb{sample_r, read(p, "sample_g", 0.f), read(p, "sample_b", 0.f)})
                        : std::nullopt;
    const float fuzziness = read(p, "fuzziness", 40.f);
    const bool invert = flag(read(p, "invert", 0.f)), localized = flag(read(p, "localized", 0.f));
    const uint64_t count = color_range_sample_count(given);
    // Samples come from given, the other settings from p. With source below 0.5 but neither a
    // sample nor localized, the picked colour goes through select_tonal_range instead.
    if (read(p, "source", 0.f) < 0.5f && (count >= 1 || localized)) {
        std::vector<ColorRangeSample> samples = read_color_range_samples(given, count);
        if (std::none_of(samples.begin(), samples.end(), [](const ColorRangeSample& s) { return s.add != 0; })) {
            // With nothing to add, select_color_range_by_samples would return an error, so the
            // picked or foreground colour is put first, placed at the middle of the canvas to give
            // localized mode a position.
            const Rgb c = picked.value_or(session.foreground);
            prepend_color_sample(samples, ColorRangeSample{c.r, c.g, c.b, float(session.document.width) / 2.f,
                                                           float(session.document.height) / 2.f, 1});
        }
        return select_color_range_by_samples(session, samples, fuzziness, localized, read(p, "range", 100.f), invert);
    }
    // The two fuzziness fields arrive as percentages and are passed as fractions, 20 as 0.2; the
    // four limits go through unchanged.
    const ToneLimits tone{read(p, "midtones_low", 105.f),          read(p, "midtones_high", 150.f),
                          read(p, "tone_fuzziness", 20.f) / 100.f, read(p, "midtones_fuzziness", 40.f) / 100.f,
                          read(p, "shadows", 65.f),                read(p, "highlights", 190.f)};
    // An index, as every option list reads it: a fraction is cut, NaN and negatives give 0.
    const float source = read(p, "source", 0.f);
    return select_tonal_range(session, picked, source >= 1.f ? uint32_t(std::min(source, 65535.f)) : 0u,
                              fuzziness, tone, invert);
}

}  // namespace orvane
