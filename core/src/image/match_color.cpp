/*
 * Recolours the active layer from colour statistics. With a source, match_color reduces both
 * images to a mean and deviation per component and maps each target pixel from one set to the
 * other. Without one, it measures how far the layer's cone responses sit on average from their own
 * log luminance, then removes that cast or keeps it. Both routes pick the pixels to measure
 * through TargetWalk and build new tiles with recolour_canvas_pixels, and the document changes
 * only in the undo step at the very end.
 */
#include "image/match_color.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "base/parallel.h"
#include "image/canvas_pixel_walk.h"
#include "image/image_sources.h"
#include "model/undo_steps_pixels.h"

namespace orvane {
namespace {

CoreError nothing_to_match() { return CoreError::message("nothing to match"); }

// The differences are plain and unscaled, so red and blue come back by adding the luma, and a grey
// gives practically (Y, 0, 0).
Sample3 luma_chroma(float r, float g, float b) {
    const float y = 0.299f * r + 0.587f * g + 0.114f * b;
    return {y, b - y, r - y};
}

// Sums per component, added in a fixed order whatever the pool does.
struct Sums {
    std::array<double, 3> v{};
    uint64_t n = 0;
    void add(const Sample3& s) {
        for (int c = 0; c < 3; ++c) v[c] += double(s[c]);
        ++n;
    }
    void add(const Sums& o) {
        for (int c = 0; c < 3; ++c) v[c] += o.v[c];
        n += o.n;
    }
};

using SampleFn = std::function<void(const Sample3&)>;
// Visits the samples of one part of the image (a band or a tile) in its own order.
using PartWalk = std::function<void(size_t part, const SampleFn& emit)>;

// Mean and deviation in two passes, each part summed on the pool and the parts folded in
// part order, so the result never depends on the pool.
ChannelStats stats_of_parts(size_t parts, const PartWalk& walk) {
    // Runs one whole pass over the samples. Each part fills its own Sums, so tasks share nothing,
    // and the serial fold avoids the last-bit changes that adding in finishing order would bring.
    // stats_of_parts does two passes, so `walk` must emit the same samples both times and bear
    // being called for several parts at once.
    auto fold = [&](const std::function<Sample3(const Sample3&)>& term) {
        auto partial = parallel_collect(parts, [&](size_t i) {
            Sums s;
            walk(i, [&](const Sample3& x) { s.add(term(x)); });
            return s;
        });
        Sums total;
        for (const Sums& s : partial) total.add(s);
        return total;
    };
    ChannelStats out;
    const Sums sums = fold([](const Sample3& x) { return x; });
    out.count = sums.n;
    // Leaves before dividing by zero; callers tell this case from a black image by the count.
    if (sums.n == 0) return out;
    for (int c = 0; c < 3; ++c) out.mean[c] = float(sums.v[c] / double(sums.n));
    const Sample3 mean = out.mean;
    const Sums squares = fold([&](const Sample3& x) {
        Sample3 d;
        for (int c = 0; c < 3; ++c) d[c] = (x[c] - mean[c]) * (x[c] - mean[c]);
        return d;
    });
    // Divides by n, not n - 1: samples 0.2 and 0.6 have mean 0.4 and squares summing to 0.08, so
    // the deviation is sqrt(0.04) = 0.2. A single sample gives 0.
    for (int c = 0; c < 3; ++c) out.deviation[c] = float(std::sqrt(squares.v[c] / double(sums.n)));
    return out;
}

// The target pixels: in the canvas, alpha above 0.5 and, with a selection, a selection
// value above 0.5; one part per layer tile.
struct TargetWalk {
    // Held by reference, so the layer's tiles must outlive the walk.
    const TileMap& tiles;
    const MaskTiles* selection;
    int32_t width, height;
    std::vector<TileCoord> coords;

    TargetWalk(const TileMap& t, const MaskTiles* sel, int32_t w, int32_t h)
        : tiles(t), selection(sel), width(w), height(h) {
        for (const TileCoord& c : t.sorted_coords()) {
            // Widened first because a tile index times the tile size can pass 32 bits. Dropping
            // tiles off the canvas here also keeps the 32-bit products in visit() in range.
            const int64_t x0 = int64_t(c.tx) * kTileSize, y0 = int64_t(c.ty) * kTileSize;
            if (x0 + kTileSize <= 0 || y0 + kTileSize <= 0 || x0 >= w || y0 >= h) continue;
            // More than a shortcut: visit() takes a null selection tile to mean no selection, so a
            // tile absent from the mask would otherwise count as fully selected.
            if (sel && !sel->has_tile(c.tx, c.ty)) continue;
            coords.push_back(c);
        }
    }
    void visit(size_t part, const std::function<void(const float* rgba)>& f) const {
        const TileCoord c = coords[part];
        const float* px = tiles.tile(c.tx, c.ty);
        const float* sel = selection ? selection->tile(c.tx, c.ty) : nullptr;
        const int32_t x0 = c.tx * kTileSize, y0 = c.ty * kTileSize;
        // Kept tiles start at 0 or later, so it is the upper bounds that cut: the last tile of a
        // canvas that is no multiple of kTileSize gives only the rows and columns inside.
        for (int32_t j = std::max(0, -y0); j < std::min<int64_t>(kTileSize, int64_t(height) - y0); ++j)
            for (int32_t k = std::max(0, -x0); k < std::min<int64_t>(kTileSize, int64_t(width) - x0); ++k) {
                const size_t p = size_t(j) * kTileSize + size_t(k);
                // Written as !(x > 0.5f) so that a NaN alpha or selection value is left out too.
                if (!(px[4 * p + 3] > 0.5f) || (sel && !(sel[p] > 0.5f))) continue;
                f(px + 4 * p);
            }
    }
};

// The sRGB transfer curve and, below it, its inverse. Low values, negative ones included, take the
// straight segment, so pow never sees a negative base.
float linearise(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float encode(float c) { return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.f / 2.4f) - 0.055f; }

// ln of the cone responses of a gamma-encoded colour.
Sample3 log_lms(float r8, float g8, float b8) {
    const float r = linearise(r8), g = linearise(g8), b = linearise(b8);
    // The floor keeps the logarithm finite: black lands at ln 0.0001, about -9.21, instead of
    // minus infinity.
    const float L = std::max(0.3811f * r + 0.5783f * g + 0.0402f * b, 0.0001f);
    const float M = std::max(0.1967f * r + 0.7244f * g + 0.0782f * b, 0.0001f);
    const float S = std::max(0.0241f * r + 0.1288f * g + 0.8444f * b, 0.0001f);
    return {std::log(L), std::log(M), std::log(S)};
}
// The weights add up to 0.9999, so three equal responses give practically that same value and
// offsets near zero.
float log_luminance(const Sample3& lms) { return 0.1525f * lms[0] + 0.5184f * lms[1] + 0.329f * lms[2]; }

float fade_back(float now, float old, float f) { return now + f * (old - now); }

// Each component is centred on the target's mean, scaled by the ratio of deviations and moved to
// the source's mean. With target mean 0.4 and deviation 0.1, source mean 0.6 and deviation 0.2, a
// luma of 0.5 becomes 2 × 0.1 + 0.6 = 0.8. The selection limits the target only; the source is
// measured whole.
Result<TileMap> transfer_from_source(const EditSession& session, const MatchColorParams& p, const TileMap& tiles,
                                     const MaskTiles* selection) {
    Result<DenseBuffer> source = read_image_source(session, p.source, p.source_id);
    if (!source) return source.error();
    const DenseBuffer& src = *source;
    const int32_t w = int32_t(session.document.width), h = int32_t(session.document.height);
    // Source statistics over the whole buffer, one part per row.
    const ChannelStats s = stats_of_parts(size_t(src.rect.height), [&](size_t row, const SampleFn& emit) {
        for (const Rgba& px : src.row(int32_t(row)))
            if (px.a > 0.5f) emit(luma_chroma(px.r, px.g, px.b));
    });
    const TargetWalk target(tiles, selection, w, h);
    const ChannelStats t = stats_of_parts(target.coords.size(), [&](size_t part, const SampleFn& emit) {
        target.visit(part, [&](const float* px) { emit(luma_chroma(px[0], px[1], px[2])); });
    });
    // Statistics of no samples are all zeros and would pass for a flat black image.
    if (s.count == 0 || t.count == 0) return nothing_to_match();
    Sample3 scale;
    // A nearly flat component has no spread to stretch, and dividing by its tiny deviation would
    // blow up noise, so it is only shifted.
    for (int c = 0; c < 3; ++c) scale[c] = t.deviation[c] > 0.0001f ? s.deviation[c] / t.deviation[c] : 1.f;
    const float L = p.luminance / 100.f, I = p.intensity / 100.f, F = p.fade / 100.f;
    // Neutralize leaves out the source's mean colour differences, so the result centres on grey
    // but still takes on the source's spread.
    const float add_cb = p.neutralize ? 0.f : s.mean[1], add_cr = p.neutralize ? 0.f : s.mean[2];
    return recolour_canvas_pixels(tiles, selection, w, h, [&](int32_t, int32_t, const Rgba& old) {
        const Sample3 x = luma_chroma(old.r, old.g, old.b);
        const float y1 = scale[0] * (x[0] - t.mean[0]) + s.mean[0];
        const float cb = scale[1] * (x[1] - t.mean[1]) + add_cb;
        const float cr = scale[2] * (x[2] - t.mean[2]) + add_cr;
        const float y2 = y1 * L;
        // Intensity scales only the differences, as luminance has already scaled the luma. Green
        // is then solved so that the weighted sum is y2: with y2 = 0.5 and zero differences, red
        // and blue are 0.5 and green is (0.5 - 0.1424) / 0.7152 = 0.5.
        const float b = cb * I + y2, r = cr * I + y2;
        const float g = (y2 - 0.2126f * r - 0.0722f * b) / 0.7152f;
        // Clamping comes before the fade, so an old value outside 0 to 1 is mixed back in
        // unclipped.
        return Rgb{fade_back(std::clamp(r, 0.f, 1.f), old.r, F), fade_back(std::clamp(g, 0.f, 1.f), old.g, F),
                   fade_back(std::clamp(b, 0.f, 1.f), old.b, F)};
    });
}

// In log space a cast is a constant added to each cone response. P is a pixel's log luminance, d a
// cone's distance from it, and mu the mean of those distances over the target pixels, which is the
// cast itself.
Result<TileMap> correct_without_source(const EditSession& session, const MatchColorParams& p, const TileMap& tiles,
                                       const MaskTiles* selection) {
    const int32_t w = int32_t(session.document.width), h = int32_t(session.document.height);
    if (w <= 0 || h <= 0 || tiles.empty()) return nothing_to_match();
    const TargetWalk target(tiles, selection, w, h);
    // The mean offsets of l, m and s from the log luminance.
    auto partial = parallel_collect(target.coords.size(), [&](size_t part) {
        Sums sums;
        target.visit(part, [&](const float* px) {
            const Sample3 lms = log_lms(px[0], px[1], px[2]);
            const float P = log_luminance(lms);
            sums.add(Sample3{lms[0] - P, lms[1] - P, lms[2] - P});
        });
        return sums;
    });
    Sums total;
    for (const Sums& s : partial) total.add(s);
    if (total.n == 0) return nothing_to_match();
    Sample3 mu;
    for (int c = 0; c < 3; ++c) mu[c] = float(total.v[c] / double(total.n));
    // Adding D to a logarithm multiplies linear light: luminance 200 gives 0.58 × ln 2, about
    // 0.40, a factor near 1.49, and 100 gives 0. The percentage must be above 0 for the logarithm
    // to be finite.
    const float D = 0.58f * std::log(p.luminance / 100.f);
    const float a = p.intensity / 100.f;
    // The two pieces meet at k = 1 for intensity 100. Intensity 50 gives (0.368 + 0.264) × 0.5 =
    // 0.316, and 200 gives 1 + (0.99 - 0.26) × 1 = 1.73.
    const float k = a <= 1.f ? (0.736f * a + 0.264f) * a : 1.f + (0.99f - 0.26f * (a - 1.f)) * (a - 1.f);
    const float F = p.fade / 100.f, A = 1.f - F;
    return recolour_canvas_pixels(tiles, selection, w, h, [&](int32_t, int32_t, const Rgba& old) {
        const Sample3 lms = log_lms(old.r, old.g, old.b);
        const float P = log_luminance(lms), C = P + D;
        Sample3 out;
        for (int c = 0; c < 3; ++c) {
            const float d = lms[c] - P;
            // With neutralize, mu is not added back and the fade acts inside the logarithm: at A =
            // 1 this is C + k × (d - mu), at A = 0 it is C + d, the old colour with only the
            // luminance change. Without it, mu returns and k merely stretches distances from the
            // mean.
            out[c] = p.neutralize ? C + d + A * (k * (d - mu[c]) - d) : C + mu[c] + k * (d - mu[c]);
        }
        const Rgb now = log_lms_to_rgb(out[0], out[1], out[2]);
        if (p.neutralize) return now;
        // Without neutralize the fade mixes back toward the old colour.
        return Rgb{fade_back(now.r, old.r, F), fade_back(now.g, old.g, F), fade_back(now.b, old.b, F)};
    });
}

}  // namespace

std::vector<Sample3> collect_luma_chroma_samples(const DenseBuffer& buffer) {
    std::vector<Sample3> out;
    for (const Rgba& px : buffer.pixels)
        if (px.a > 0.5f) out.push_back(luma_chroma(px.r, px.g, px.b));
    return out;
}

// A single part leaves the pool nothing to split, and the formulas stay the same as for whole
// images.
ChannelStats channel_stats(const std::vector<Sample3>& samples) {
    return stats_of_parts(1, [&](size_t, const SampleFn& emit) {
        for (const Sample3& s : samples) emit(s);
    });
}

Rgb log_lms_to_rgb(float l, float m, float s) {
    const float L = std::exp(l), M = std::exp(m), S = std::exp(s);
    float r = 4.46867f * L - 3.588676f * M + 0.119604f * S;
    float g = -1.219717f * L + 2.383088f * M - 0.16263f * S;
    float b = 0.058508f * L - 0.261078f * M + 1.205666f * S;
    auto inside = [](float v) { return v >= 0.f && v <= 1.f; };
    // One component out of range sends the whole colour through XYZ, where it is limited to the
    // D65 white point's values. That box still holds colours outside RGB, hence the second clamp
    // on the way back.
    if (!(inside(r) && inside(g) && inside(b))) {
        const float X = std::clamp(0.4124f * r + 0.3576f * g + 0.1805f * b, 0.f, 0.95047f);
        const float Y = std::clamp(0.2126f * r + 0.7152f * g + 0.0722f * b, 0.f, 1.f);
        const float Z = std::clamp(0.0193f * r + 0.1192f * g + 0.9505f * b, 0.f, 1.08883f);
        r = std::clamp(3.2406f * X - 1.5372f * Y - 0.4986f * Z, 0.f, 1.f);
        g = std::clamp(-0.9689f * X + 1.8758f * Y + 0.0415f * Z, 0.f, 1.f);
        b = std::clamp(0.0557f * X - 0.204f * Y + 1.057f * Z, 0.f, 1.f);
    }
    return Rgb{encode(r), encode(g), encode(b)};
}

Status match_color(EditSession& session, const MatchColorParams& p) {
    Result<LayerId> active = session.active_layer_id();
    if (!active) return active.error();
    Result<const TileMap*> tiles = session.document.layer_tiles(*active);
    if (!tiles) return tiles.error();
    const MaskTiles* selection = session.document.selection ? &*session.document.selection : nullptr;
    // A non-zero layer id counts as a source even when `source` itself says none.
    const bool with_source = p.source != kMatchColorNoSource || p.source_id.value != 0;
    Result<TileMap> result = with_source ? transfer_from_source(session, p, **tiles, selection)
                                         : correct_without_source(session, p, **tiles, selection);
    if (!result) return result.error();
    return session.execute(std::make_unique<ReplaceLayerTiles>(*active, std::move(*result), "Match Color"));
}

}  // namespace orvane
