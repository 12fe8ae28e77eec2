/*
 * Resamples the operation rectangle backwards: for an output pixel it computes where in the source
 * its colour lies, once per colour channel, and reads that point bilinearly. The parameters are
 * first turned into a mapping shared read-only by the rows. A row undoes zoom, rotation and
 * perspective for the pixel, then applies the manual barrel term and the profile's corrections per
 * channel, and finally the gains. The source stays unmodified while rows are written to a separate
 * output, which is what lets them run in parallel.
 */
#include "filters/extended/lens_correction_op.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "base/parallel.h"
#include "filters/extended/extended_frames.h"
#include "filters/extended/extended_params.h"
#include "filters/filter_region.h"
#include "filters/lens/lens_settings.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/blur/buffer_sampling.h"

namespace orvane {

namespace {

// Everything the per-pixel mapping needs, computed once per run.
struct LensMapping {
    // The size is that of the operation rectangle, and the optical centre is its middle.
    int32_t width = 0, height = 0;
    // Manual terms are identities at these defaults: no barrel term and equal channel scales.
    float dk = 0, red_scale = 1, blue_scale = 1;
    float vignette = 0, vignette_start = 0;
    float pv = 0, ph = 0;
    float cos_t = 1, sin_t = 0;
    // radius is half the diagonal in pixels, the unit of the normalised coordinates: 2500 for 4000
    // × 3000, which puts the corners at distance 1.
    float zoom = 1, radius = 1;
    // Empty when the parameters yield no profile; the row code then skips the whole profile block.
    std::optional<LensCorrection> profile;
};

LensMapping lens_mapping(const ParamMap& params, int32_t w, int32_t h) {
    LensMapping m;
    m.width = w;
    m.height = h;
    // A distortion of 100 gives -0.5, so a corner samples from half its distance and the edges are
    // stretched outward; -100 gives +0.5.
    m.dk = param_or(params, "distortion", 0.f) / -100.f * 0.5f;
    m.red_scale = 1.f + param_or(params, "ca_rc", 0.f) / 100.f * 0.01f;
    m.blue_scale = 1.f + param_or(params, "ca_by", 0.f) / 100.f * 0.01f;
    m.vignette = param_or(params, "vignette", 0.f) / 100.f;
    // The start runs from 0.12 at midpoint 0 to 0.6 at 100, which keeps the later divisor 1 -
    // start at 0.4 or more over that range.
    m.vignette_start = 0.6f * (param_or(params, "midpoint", 0.f) / 100.f * 0.8f + 0.2f);
    m.pv = param_or(params, "vertical", 0.f) / 100.f * 0.5f;
    m.ph = param_or(params, "horizontal", 0.f) / 100.f * 0.5f;
    const float theta = param_or(params, "angle", 0.f) * 0.017453292f;
    m.cos_t = std::cos(theta);
    m.sin_t = std::sin(theta);
    // At least 1 percent, as the row code divides by the zoom.
    m.zoom = std::max(param_or(params, "scale", 100.f), 1.f) / 100.f;
    const float hw = float(w) / 2.f, hh = float(h) / 2.f;
    m.radius = std::max(std::sqrt(hw * hw + hh * hh), 1.f);
    m.profile = lens_correction_params_from_map(params, uint32_t(std::max(w, 1)), uint32_t(std::max(h, 1)));
    return m;
}

float length(float x, float y) { return std::sqrt(x * x + y * y); }

// One output row: every pixel samples its three colour channels along its own offset.
void lens_correction_row(const LensMapping& m, std::span<const float> source, int32_t y, float* row) {
    const float hw = float(m.width) / 2.f, hh = float(m.height) / 2.f;
    // Dividing by the zoom shrinks the sampled area, so a scale above 100 magnifies.
    const float yc = (float(y) + 0.5f - hh) / m.radius / m.zoom;
    const LensCorrection* p = m.profile ? &*m.profile : nullptr;
    for (int32_t x = 0; x < m.width; ++x) {
        const float xc = (float(x) + 0.5f - hw) / m.radius / m.zoom;
        const float u = xc * m.cos_t + yc * m.sin_t;
        const float v = yc * m.cos_t - xc * m.sin_t;
        // The perspective divisor is taken after rotation, so the tilt follows the rotated axes.
        const float d = 1.f + m.ph * u + m.pv * v;
        const float px = u / d, py = v / d;
        const float r2 = px * px + py * py;
        const float mk = 1.f + m.dk * r2;
        float gain = 1.f;
        std::array<float, 4> samples[3];
        // Green is the reference at scale 1; red and blue are moved radially against it to close
        // colour fringes.
        const float lambdas[3] = {m.red_scale, 1.f, m.blue_scale};
        for (int c = 0; c < 3; ++c) {
            float qx = px * (lambdas[c] * mk) * m.radius;
            float qy = py * (lambdas[c] * mk) * m.radius;
            if (p) {
                // The profile works in pixels from the centre, in this order: auto scale,
                // distortion, then fringes. The fringe radius is measured again after the
                // distortion has moved the point.
                qx /= p->scale;
                qy /= p->scale;
                if (p->distortion_on != 0) {
                    const float r = length(qx, qy) / p->distortion_radius;
                    const auto& P = p->distortion;
                    const float f = P[0] + P[1] * r + P[2] * r * r + P[3] * r * r * r + P[4] * r * r * r * r;
                    qx *= f;
                    qy *= f;
                }
                if (c != 1 && p->tca_on != 0) {
                    const float r = length(qx, qy) / p->distortion_radius;
                    // Three coefficients for red come first, then three for blue.
                    const float* T = p->tca.data() + (c == 0 ? 0 : 3);
                    const float f = T[0] + T[1] * r + T[2] * r * r;
                    qx *= f;
                    qy *= f;
                }
                // Evaluated once, at green's final position, and applied to the three channels
                // after the loop so that red, sampled earlier, gets it too. The floor of 0.05
                // limits the gain to 20.
                if (c == 1 && p->vignetting_on != 0) {
                    const float rho = (qx * qx + qy * qy) / (p->vignetting_radius * p->vignetting_radius);
                    const auto& k = p->vignetting;
                    gain = 1.f / std::max(1.f + k[0] * rho + k[1] * rho * rho + k[2] * rho * rho * rho, 0.05f);
                }
            }
            samples[c] = sample_bilinear_buffer(source, m.width, m.height, hw + qx, hh + qy);
        }
        float* out = row + size_t(x) * 4;
        const float a = samples[1][3];
        out[3] = a;
        // Red and blue come from other positions than the alpha, which is green's; the cap keeps
        // the premultiplied rule that colour does not exceed alpha.
        for (int c = 0; c < 3; ++c) out[c] = std::min(samples[c][size_t(c)] * gain, a);
        if (m.vignette != 0.f) {
            // Uses the distance before the barrel term and profile. With midpoint 50 the start is
            // 0.36, so a distance of 0.68 gives t = 0.5, and a vignette of -100 leaves a factor of
            // 0.75.
            const float t = std::clamp((std::sqrt(r2) - m.vignette_start) / (1.f - m.vignette_start), 0.f, 1.f);
            const float f = 1.f + m.vignette * t * t;
            for (int c = 0; c < 3; ++c) out[c] = std::min(out[c] * f, a);
        }
    }
}

}  // namespace

ApplyOpResult lens_correction_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                    const OpContext& context) {
    const Rect& rect = context.rect;
    // An empty operation rectangle returns the layer unchanged.
    if (rect.empty()) return tiles;
    // The source buffer and the output, both before either is allocated.
    if (Status s = check_working_area(rect, 8); !s.ok()) return s.error();
    Result<std::vector<float>> source = read_tiles_to_buffer(tiles, rect);
    if (!source.ok()) return source.error();
    const LensMapping m = lens_mapping(params, rect.width, rect.height);
    std::vector<float> output(size_t(rect.width) * size_t(rect.height) * 4, 0.f);
    const size_t row_floats = size_t(rect.width) * 4;
    // Rows share the source and write disjoint slices of the output.
    parallel_for_index(size_t(rect.height), [&](size_t y) {
        lens_correction_row(m, source.value(), int32_t(y), output.data() + y * row_floats);
    });
    return merge_filtered_rect(tiles, rect, output, selection);
}

}  // namespace orvane
