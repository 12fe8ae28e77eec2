/*
 * Smears colour along edges by averaging samples on a short curved path through each pixel.
 * Luminance gradients become a tensor, the tensor is blurred, and its angle gives the direction
 * field that the stroke pass follows; the blur comes before the angle because angles do not
 * average well. Buffers hold the whole padded rectangle in row order, four floats per pixel for
 * colour and tensor, two for directions. A last optional step adds relief from diagonal brightness
 * differences.
 */
#include "filters/first_engine/oil_paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/parallel.h"
#include "filters/filter_region.h"
#include "filters/first_engine/engine_frame.h"
#include "pixels/blur/blur_passes.h"
#include "pixels/blur/buffer_sampling.h"
#include "pixels/luma_plane.h"

namespace orvane {
namespace {

// Walks from the pixel both ways along the field in steps of one pixel and takes a weighted mean.
// The centre is counted once, ahead of the two walks, which is why they start at weight 1. Only
// the given row is written, so rows can run in parallel.
void oil_paint_stroke_pass(std::span<const float> colour, std::span<const float> field, int32_t w, int32_t h,
                           const std::vector<float>& weights, int32_t y, float* out_row) {
    const auto direction_at = [&](float px, float py) {
        // Pixel centres lie at + 0.5, so position 3.5 maps back to index 3.
        const int32_t fx = std::clamp(int32_t(std::round(px - 0.5f)), 0, w - 1);
        const int32_t fy = std::clamp(int32_t(std::round(py - 0.5f)), 0, h - 1);
        const size_t i = (size_t(fy) * size_t(w) + size_t(fx)) * 2;
        return std::pair{field[i], field[i + 1]};
    };
    for (int32_t x = 0; x < w; ++x) {
        const float* centre = &colour[(size_t(y) * size_t(w) + size_t(x)) * 4];
        float acc[4], wsum = weights[0];
        for (size_t c = 0; c < 4; ++c) acc[c] = weights[0] * centre[c];
        const size_t here = (size_t(y) * size_t(w) + size_t(x)) * 2;
        for (float sense : {1.f, -1.f}) {
            float px = float(x) + 0.5f, py = float(y) + 0.5f;
            float dx = field[here] * sense, dy = field[here + 1] * sense;
            for (size_t i = 1; i < weights.size(); ++i) {
                px += dx;
                py += dy;
                const std::array<float, 4> s = sample_bilinear_buffer(colour, w, h, px, py);
                for (size_t c = 0; c < 4; ++c) acc[c] += weights[i] * s[c];
                wsum += weights[i];
                const auto [ex, ey] = direction_at(px, py);
                // A direction and its opposite describe the same stroke, and neighbouring pixels
                // may store either. Taking the sign that agrees with the last step stops the walk
                // from turning back on itself.
                if (dx * ex + dy * ey >= 0.f) {
                    dx = ex;
                    dy = ey;
                } else {
                    dx = -ex;
                    dy = -ey;
                }
            }
        }
        for (size_t c = 0; c < 4; ++c) out_row[size_t(x) * 4 + c] = acc[c] / wsum;
    }
}

}  // namespace

OilPaintSettings oil_paint_settings(const ParamMap& params) {
    OilPaintSettings s;
    const auto clamped = [&](const char* key, float lo, float hi) {
        const float v = param_or_zero(params, key);
        // NaN would pass through std::clamp, so it is sent to the lower limit here.
        return v == v ? std::clamp(v, lo, hi) : lo;
    };
    s.cleanliness = clamped("cleanliness", 0.f, 10.f) + 2.f;
    s.stroke_length = int32_t(std::ceil(2.5f * s.cleanliness));
    s.stylization = clamped("stylization", 0.1f, 10.f) + 0.5f;
    s.shine = param_or_zero(params, "shine") / 10.f;
    return s;
}

std::vector<float> structure_tensor_pass(std::span<const float> plane, int32_t width, int32_t height) {
    std::vector<float> out(size_t(width) * size_t(height) * 4);
    stoppable_row_chunks(height, 1, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const auto p = [&](int32_t i, int32_t j) {
                    return plane[size_t(std::clamp(j, 0, height - 1)) * size_t(width) + size_t(std::clamp(i, 0, width - 1))];
                };
                const float gx = (p(x + 1, y - 1) + 2.f * p(x + 1, y) + p(x + 1, y + 1)) -
                                 (p(x - 1, y - 1) + 2.f * p(x - 1, y) + p(x - 1, y + 1));
                const float gy = (p(x - 1, y + 1) + 2.f * p(x, y + 1) + p(x + 1, y + 1)) -
                                 (p(x - 1, y - 1) + 2.f * p(x, y - 1) + p(x + 1, y - 1));
                float* o = &out[(size_t(y) * size_t(width) + size_t(x)) * 4];
                // Products are stored rather than gradients because the two sides of a thin line
                // have opposite gradients, which would cancel in the blur. A vertical edge from 0
                // to 1 gives gx = 4 and gy = 0, so (16, 0, 0, 1).
                o[0] = gx * gx;
                o[1] = gx * gy;
                o[2] = gy * gy;
                o[3] = 1.f;
            }
    });
    return out;
}

std::vector<float> structure_orientation(std::span<const float> tensor) {
    std::vector<float> out(tensor.size() / 2);
    for (size_t i = 0; i < tensor.size() / 4; ++i) {
        const float a = tensor[i * 4], b = tensor[i * 4 + 1], c = tensor[i * 4 + 2];
        // The first term is the angle across the edge and the quarter turn makes it run along the
        // edge: (16, 0, 0) gives π/2, the direction (0, 1). A flat area gets the same angle, as
        // atan2(0, 0) is 0.
        const float theta = 0.5f * std::atan2(2.f * b, a - c) + std::numbers::pi_v<float> / 2.f;
        out[i * 2] = std::cos(theta);
        out[i * 2 + 1] = std::sin(theta);
    }
    return out;
}

ApplyOpResult oil_paint_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                              const OpContext& context) {
    const OilPaintSettings s = oil_paint_settings(params);
    Result<ContentRead> read = read_content_rect(tiles, context, s.margin());
    if (!read.ok()) return read.error();
    const Rect& p = read->padded;
    // Luminance, tensor, field and the result beside the read.
    ORVANE_TRY(check_buffer_room(p, 11));
    const std::vector<float>& colour = read->pixels;
    const CancelCheck stop;
    // The tensor comes from the luminance as read (no smoothing before it).
    std::vector<float> tensor = structure_tensor_pass(luma_plane(colour), p.width, p.height);
    gaussian_blur_buffer(tensor, p.width, p.height, s.stylization);
    // The tensor pass returns no sign of a stop, so this check keeps a partly filled tensor from
    // being used.
    if (stop()) return CoreError::stopped();
    const std::vector<float> field = structure_orientation(tensor);
    // Half a Gaussian with cleanliness as its sigma. At the lowest setting, 2, there are 6 weights
    // from 1 down to exp(-25 / 8) ≈ 0.04.
    std::vector<float> weights;
    for (int32_t i = 0; i <= s.stroke_length; ++i)
        weights.push_back(std::exp(-float(i * i) / (2.f * s.cleanliness * s.cleanliness)));
    Result<std::vector<float>> out = checked_zero_buffer(p, 4);
    if (!out.ok()) return out.error();
    if (!stoppable_row_chunks(p.height, 1, [&](int32_t y0, int32_t y1) {
            for (int32_t y = y0; y < y1; ++y)
                oil_paint_stroke_pass(colour, field, p.width, p.height, weights, y, &(*out)[size_t(y) * size_t(p.width) * 4]);
        }))
        return CoreError::stopped();
    if (s.shine > 0.f) {
        // The relief compares neighbours, so it reads a copy while rows of the output are being
        // changed.
        const std::vector<float> painted = *out;
        const auto luma_at = [&](int32_t x, int32_t y) {
            const float* q = &painted[(size_t(std::clamp(y, 0, p.height - 1)) * size_t(p.width) +
                                       size_t(std::clamp(x, 0, p.width - 1))) * 4];
            return luma_of_rgb(q[0], q[1], q[2]);
        };
        const bool shone = stoppable_row_chunks(p.height, 8, [&](int32_t y0, int32_t y1) {
            for (int32_t y = y0; y < y1; ++y)
                for (int32_t x = 0; x < p.width; ++x) {
                    float* o = &(*out)[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
                    const float delta = (luma_at(x - 1, y - 1) - luma_at(x + 1, y + 1)) * s.shine;
                    // Colour stays between 0 and alpha, as premultiplied values must. The inner
                    // max keeps the upper limit from falling below the lower one, which std::clamp
                    // does not allow.
                    for (size_t c = 0; c < 3; ++c) o[c] = std::clamp(o[c] + delta, 0.f, std::max(o[3], 0.f));
                }
        });
        if (!shone) return CoreError::stopped();
    }
    return write_content_back(tiles, *read, *out, selection);
}

}  // namespace orvane
