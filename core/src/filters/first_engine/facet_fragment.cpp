/*
 * Runs two neighbourhood filters over a padded premultiplied buffer. Facet works in two passes:
 * the first stores sums for the window around each pixel, the second compares the nine windows
 * centred on a pixel and its neighbours and takes a mean from one of them. Fragment needs a single
 * pass that averages four shifted reads. Both check the stop flag after their parallel loops,
 * because skipped rows keep their zeros and must not reach the layer.
 */
#include "filters/first_engine/facet_fragment.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "base/parallel.h"
#include "filters/first_engine/engine_frame.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/blur/buffer_sampling.h"

namespace orvane {

// Reads beyond the border repeat the nearest buffer pixel, so a window has nine samples even in a
// corner; the fixed 9 in facet_window_pass relies on that.
std::vector<double> window_sums_3x3(std::span<const float> buffer, int32_t width, int32_t height) {
    std::vector<double> sums(size_t(width) * size_t(height) * 8, 0.0);
    stoppable_row_chunks(height, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < width; ++x) {
                double* out = &sums[(size_t(y) * size_t(width) + size_t(x)) * 8];
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx) {
                        const std::array<float, 4> p = buffer_pixel_at(buffer, width, height, x + dx, y + dy);
                        for (size_t c = 0; c < 4; ++c) {
                            const double v = 255.0 * double(p[c]);
                            out[2 * c] += v;
                            out[2 * c + 1] += v * v;
                        }
                    }
            }
    });
    return sums;
}

// The channels choose their windows independently, so red may come from the left neighbour's
// window while blue comes from the pixel's own.
void facet_window_pass(std::span<const double> sums, int32_t width, int32_t height, int32_t y, float* out_row) {
    for (int32_t x = 0; x < width; ++x)
        for (size_t c = 0; c < 4; ++c) {
            double best = DBL_MAX, best_distance = DBL_MAX, chosen = 0.0;
            bool found = false;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const int32_t cx = x + dx, cy = y + dy;
                    // Sums exist just for centres inside the buffer, so a corner pixel compares
                    // four windows instead of nine.
                    if (cx < 0 || cy < 0 || cx >= width || cy >= height) continue;
                    const double* w = &sums[(size_t(cy) * size_t(width) + size_t(cx)) * 8];
                    const double s = w[2 * c], q = w[2 * c + 1];
                    // This is a third of the summed squared deviation from the mean, in 8-bit
                    // levels. Eight samples of 0 and one of 30 give S = 30, Q = 900 and floor(7200
                    // / 27) = 266. The tiny addition keeps rounding error from pushing a whole
                    // number down a step.
                    const double spread = std::floor((9.0 * q - s * s) / 27.0 + 0.000001);
                    const double distance = double(std::abs(dx) + std::abs(dy));
                    // Spreads are whole numbers, so the 0.01 margins amount to a test for
                    // equality. In a flat area all spreads are 0 and the pixel's own window wins
                    // with distance 0. The strict distance test keeps the earlier of two equally
                    // near windows.
                    if (spread < best - 0.01 || (spread <= best + 0.01 && distance < best_distance)) {
                        best = spread;
                        best_distance = distance;
                        chosen = s;
                        found = true;
                    }
                }
            // Nothing is found when no spread is a finite number, and the channel becomes 0.
            // Otherwise S = 1147.5 gives the mean level 127.5 and the value 0.5.
            out_row[size_t(x) * 4 + c] = found ? float(chosen / 9.0 / 255.0) : 0.f;
        }
}

ApplyOpResult facet_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap&,
                          const OpContext& context) {
    // The chosen window may be centred one pixel away and reaches one pixel further, which makes
    // the margin 2.
    Result<ContentRead> read = read_content_rect(tiles, context, 2);
    if (!read.ok()) return read.error();
    const Rect& p = read->padded;
    // The window sums take eight doubles, the room of sixteen floats, per pixel.
    if (const Status room = check_buffer_room(p, 16); !room.ok()) return room.error();
    Result<std::vector<float>> out = checked_zero_buffer(p, 4);
    if (!out.ok()) return out.error();
    const std::vector<double> sums = window_sums_3x3(read->pixels, p.width, p.height);
    // Sums left at zero would look like perfectly calm black windows, so the second pass must not
    // start on them.
    if (stop_raised()) return CoreError::stopped();
    stoppable_row_chunks(p.height, 1, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y) facet_window_pass(sums, p.width, p.height, y, &(*out)[size_t(y) * size_t(p.width) * 4]);
    });
    if (stop_raised()) return CoreError::stopped();
    return write_content_back(tiles, *read, *out, selection);
}

ApplyOpResult fragment_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap&,
                             const OpContext& context) {
    // The margin equals the shift, so the four reads for a pixel of the work rectangle stay inside
    // the padded buffer.
    Result<ContentRead> read = read_content_rect(tiles, context, 4);
    if (!read.ok()) return read.error();
    const Rect& p = read->padded;
    Result<std::vector<float>> out = checked_zero_buffer(p, 4);
    if (!out.ok()) return out.error();
    const std::span<const float> in = read->pixels;
    stoppable_row_chunks(p.height, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < p.width; ++x) {
                float* o = &(*out)[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
                for (const auto& [dx, dy] : {std::pair{-4, -4}, std::pair{4, -4}, std::pair{-4, 4}, std::pair{4, 4}}) {
                    const std::array<float, 4> s = buffer_pixel_at(in, p.width, p.height, x + dx, y + dy);
                    // Adding up relies on the buffer starting at zero. Premultiplied input lets
                    // transparent samples add no colour: a lone opaque pixel turns into four
                    // copies with alpha 0.25.
                    for (size_t c = 0; c < 4; ++c) o[c] += 0.25f * s[c];
                }
            }
    });
    if (stop_raised()) return CoreError::stopped();
    return write_content_back(tiles, *read, *out, selection);
}

}  // namespace orvane
