/*
 * Computes replacement pixels from a read-only stroke and stores none of them. The healing
 * correction is found first, for the whole dab, and then passed in for its pixels; kinds other
 * than the healing ones ignore it. Most results end in the premultiplied mix, which the smudge
 * code uses too.
 */
#include "paint/source_dabs.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/numeric.h"
#include "paint/brush_stroke.h"
#include "paint/ring_jitter.h"
#include "pixels/blend/pixel_compositing.h"

namespace orvane {
namespace {

// Rounds down and not towards zero, so -0.5 belongs to pixel -1 and the source does not repeat
// pixel 0 across the origin.
int32_t floor_i32(float v) { return saturate_cast<int32_t>(std::floor(double(v))); }

Rgba corrected(Rgba s, const std::array<float, 3>& d) {
    s.r = std::clamp(s.r + d[0], 0.f, 1.f);
    s.g = std::clamp(s.g + d[1], 0.f, 1.f);
    s.b = std::clamp(s.b + d[2], 0.f, 1.f);
    return s;
}

// The ring of the stroke-start layer minus the pattern under the same pixels.
std::array<float, 3> pattern_ring_correction(const BrushStroke& s, const Pattern& pattern, float x, float y, float R) {
    const float d = 1.8f * R + 1.f;
    const float step = std::max(R / 4.f, 1.f);
    const float inner2 = (1.1f * R) * (1.1f * R);
    double layer[3] = {0, 0, 0}, pat[3] = {0, 0, 0};
    uint32_t count = 0;
    // NaN bounds visit nothing.
    for (float oy = -d; oy <= d; oy += step) {
        for (float ox = -d; ox <= d; ox += step) {
            const float r2 = ox * ox + oy * oy;
            if (!(inner2 <= r2 && r2 <= d * d)) continue;
            const int32_t px = saturate_cast<int32_t>(double(x + ox));
            const int32_t py = saturate_cast<int32_t>(double(y + oy));
            const Rgba l = s.start_tiles.read_pixel(px, py);
            // A position is skipped for both sums when the layer is empty there, so the two means
            // cover the same pixels and their difference is a pure colour shift.
            if (!(l.a > 0.f)) continue;
            const Rgba p = pattern_pixel(pattern, px, py);
            layer[0] += l.r, layer[1] += l.g, layer[2] += l.b;
            pat[0] += p.r, pat[1] += p.g, pat[2] += p.b;
            ++count;
        }
    }
    if (count == 0) return {0.f, 0.f, 0.f};
    return {float((layer[0] - pat[0]) / count), float((layer[1] - pat[1]) / count),
            float((layer[2] - pat[2]) / count)};
}

// The alpha-weighted mean of the (2k + 1)² box of the history source around (i, j), k
// from the dab radius; none when the box holds no alpha.
std::optional<Rgba> art_history_mean(const TileMap& history, float R, int32_t i, int32_t j) {
    // A radius of 12 gives h = 4, a 9 × 9 box; the clamp keeps boxes between 3 × 3 and 13 × 13.
    const int32_t h = saturate_cast<int32_t>(double(std::clamp(R / 3.f, 1.f, 6.f)));  // NaN gives 0
    const int32_t side = 2 * h + 1;
    double sa = 0, sr = 0, sg = 0, sb = 0;
    for (int32_t v = -h; v <= h; ++v)
        for (int32_t u = -h; u <= h; ++u) {
            const Rgba p = history.read_pixel(i + u, j + v);
            sa += p.a, sr += double(p.a) * p.r, sg += double(p.a) * p.g, sb += double(p.a) * p.b;
        }
    if (!(sa > 0)) return std::nullopt;
    // Colour is divided by the alpha sum and alpha by the box area: three opaque pixels in a 3 × 3
    // box give their own mean colour at alpha 1/3.
    return Rgba{float(sr / sa), float(sg / sa), float(sb / sa), float(sa / (double(side) * side))};
}

}  // namespace

Rgba mix_toward(const Rgba& o, const Rgba& s, float t) {
    // Alpha moves towards the source as well, so a transparent source erases: o at alpha 1 with t
    // 0.5 ends at 0.5. In the other direction, opaque red over an empty pixel at t 0.25 gives pure
    // red at alpha 0.25, with no dark fringe.
    const float A = o.a + t * (s.a - o.a);
    if (!(A > 0.f)) return Rgba{};
    const float keep = (1.f - t) * o.a, take = t * s.a;
    return Rgba{(keep * o.r + take * s.r) / A, (keep * o.g + take * s.g) / A, (keep * o.b + take * s.b) / A, A};
}

Rgba pattern_pixel(const Pattern& pattern, int64_t i, int64_t j) {
    const int64_t W = std::max<int64_t>(pattern.width, 1), H = std::max<int64_t>(pattern.height, 1);
    // The remainder of a negative number is negative in C++, hence the second step: with W 8, i =
    // -1 gives -1, then 7. Sides of at least 1 rule out a division by zero.
    const int64_t px = ((i % W) + W) % W, py = ((j % H) + H) % H;
    if (px >= int64_t(pattern.width) || py >= int64_t(pattern.height)) return Rgba{};
    const size_t at = (size_t(py) * size_t(pattern.width) + size_t(px)) * 4;
    // Guards against a pixel array shorter than width × height.
    if (at + 3 >= pattern.pixels.size()) return Rgba{};
    return Rgba{pattern.pixels[at], pattern.pixels[at + 1], pattern.pixels[at + 2], pattern.pixels[at + 3]};
}

// These are the same six kinds that source_sampling_pixel handles; a kind added to one switch
// needs adding to the other, or its pixels come back as none.
bool is_source_sampling_kind(BrushToolKind kind) {
    switch (kind) {
        case BrushToolKind::CloneStamp:
        case BrushToolKind::Healing:
        case BrushToolKind::PatternHealing:
        case BrushToolKind::HistoryBrush:
        case BrushToolKind::PatternStamp:
        case BrushToolKind::ArtHistory: return true;
        default: return false;
    }
}

std::array<float, 3> healing_correction(const BrushStroke& s, float x, float y, float R) {
    if (s.params.kind == BrushToolKind::Healing) {
        const auto& off = s.params.source_offset;
        const auto here = ring_mean_color(R, s.source_tiles, x, y, 0.f, 0.f);
        const auto there = ring_mean_color(R, s.source_tiles, x, y, off[0], off[1]);
        // A surround of 0.6 against 0.4 at the sampled point gives +0.2, which later brightens the
        // copied pixels to match their new place.
        return {here[0] - there[0], here[1] - there[1], here[2] - there[2]};
    }
    if (s.params.kind == BrushToolKind::PatternHealing && s.params.pattern)
        return pattern_ring_correction(s, *s.params.pattern, x, y, R);
    return {0.f, 0.f, 0.f};
}

std::optional<Rgba> source_sampling_pixel(const BrushStroke& s, const std::array<float, 3>& correction, float R,
                                          int32_t i, int32_t j, const Rgba& o, float alpha) {
    const BrushParams& p = s.params;
    auto from_source = [&] {
        // The offset is added before flooring, so a fractional offset still picks one whole source
        // pixel, without interpolation.
        return s.source_tiles.read_pixel(floor_i32(float(i) + p.source_offset[0]),
                                         floor_i32(float(j) + p.source_offset[1]));
    };
    switch (p.kind) {
        case BrushToolKind::CloneStamp: return mix_toward(o, from_source(), alpha);
        case BrushToolKind::Healing: return mix_toward(o, corrected(from_source(), correction), alpha);
        case BrushToolKind::PatternHealing: {
            if (!p.pattern) return std::nullopt;
            Rgba src = corrected(pattern_pixel(*p.pattern, i, j), correction);
            // The pattern's own alpha is dropped, so its transparent pixels paint with their
            // stored colour at full weight.
            src.a = 1.f;
            return mix_toward(o, src, alpha);
        }
        case BrushToolKind::HistoryBrush:
            if (!s.history_source) return std::nullopt;
            return mix_toward(o, s.history_source->read_pixel(i, j), alpha);
        case BrushToolKind::PatternStamp: {
            if (!p.pattern) return std::nullopt;
            const Rgba P = pattern_pixel(*p.pattern, i, j);
            Rgba out = o;
            // Composites over the start pixel instead of mixing towards the pattern: a transparent
            // pattern pixel leaves o as it is, where mix_toward would thin it out.
            blend_pixel_over_unit(out, Rgba{P.r, P.g, P.b, alpha * P.a}, BlendMode::Normal);
            return out;
        }
        case BrushToolKind::ArtHistory: {
            if (!s.history_source || s.history_source->tile_count() == 0) return std::nullopt;
            const auto mean = art_history_mean(*s.history_source, R, i, j);
            // With no alpha in the box there is no colour to average, so the pixel keeps its start
            // value instead of fading out.
            if (!mean) return std::nullopt;
            return mix_toward(o, *mean, alpha);
        }
        default: return std::nullopt;
    }
}

}  // namespace orvane
