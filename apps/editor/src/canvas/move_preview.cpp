/*
 * Makes the picture and the tint that a moved layer is drawn with. The picture comes from a sparse
 * grid of samples over the bounds, sorted into image cells, summed with alpha as the weight and
 * divided back to straight RGBA8. The column cells and row lists are built before the parallel
 * loop and just read inside it, and each task writes its own image row, so no lock is needed.
 */
#include "canvas/move_preview.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/parallel.h"
#include "model/document.h"

namespace orvane {

ImU32 move_preview_tint(float opacity) {
    // NaN is caught first because std::clamp would let it through to the integer conversion.
    const double clamped = std::isnan(opacity) ? 0.0 : std::clamp(double(opacity), 0.0, 1.0);
    // An opacity of 0.5 gives 127.5, rounded to 128, and the alpha below comes out as 128 again.
    const double q = std::round(clamped * 255.0) / 255.0;
    const auto alpha = static_cast<ImU32>(std::clamp(std::floor(q * 255.0 + 0.5), 0.0, 255.0));
    return IM_COL32(255, 255, 255, alpha);
}

}  // namespace orvane

namespace orvane {

std::optional<MovePreviewImage> render_move_preview_image(const Document& doc, LayerId layer, const Rect& bounds,
                                                          uint32_t longest) {
    const Layer* l = doc.find_layer(layer);
    const TileMap* tiles = l ? l->tiles() : nullptr;
    if (!tiles || bounds.empty()) return std::nullopt;
    const double w = bounds.width, h = bounds.height;
    // One scale for both sides keeps the proportions: bounds of 4000 × 1000 with longest 500 give
    // 0.125 and an image of 500 × 125.
    const double s = double(std::max<uint32_t>(longest, 1)) / std::max(w, h);
    const auto side = [](double v) {
        const double r = std::round(v);
        return uint32_t(std::clamp(r, 1.0, double(UINT32_MAX)));
    };
    MovePreviewImage img;
    img.width = side(s * w);
    img.height = side(s * h);
    const double fx = w / img.width, fy = h / img.height;
    // Half the span of an image pixel: at 8 document pixels per image pixel k is 4, so two samples
    // fall in it each way. It never drops below 1, or the loops below would not advance.
    const int32_t k = std::max<int32_t>(1, int32_t(std::floor(std::min(fx, fy) * 0.5)));

    // The image cell of each sample column and the sample rows of each image row,
    // worked out once.
    std::vector<uint32_t> cell_x;
    for (int32_t u = 0; u < bounds.width; u += k)
        cell_x.push_back(std::min(img.width - 1, uint32_t(std::floor(u / fx))));
    std::vector<std::vector<int32_t>> rows_of(img.height);
    for (int32_t v = 0; v < bounds.height; v += k)
        rows_of[std::min(img.height - 1, uint32_t(std::floor(v / fy)))].push_back(v);
    img.rgba.assign(size_t(img.width) * img.height * 4, 0);
    const auto byte = [](double v) { return uint8_t(std::clamp(v * 255.0 + 0.5, 0.0, 255.0)); };
    // One image row per task: its cells sum their samples in the same order on any pool.
    parallel_for_index(img.height, [&](size_t cy) {
        std::vector<double> sums(size_t(img.width) * 4, 0.0);
        std::vector<uint32_t> counts(img.width, 0);
        for (const int32_t v : rows_of[cy]) {
            const int32_t y = bounds.y + v;
            const float* tile = nullptr;
            int32_t tile_x = INT32_MIN;
            for (size_t i = 0; i < cell_x.size(); ++i) {
                const size_t cell = cell_x[i];
                // Counted before the tile and alpha tests, so that clear samples still lower the
                // cell's alpha.
                ++counts[cell];
                const int32_t x = bounds.x + int32_t(i) * k;
                // Looks the tile up again just when the column enters another one; an absent tile
                // stays null until then.
                if (tile_of(x) != tile_x) {
                    tile_x = tile_of(x);
                    tile = tiles->tile(tile_x, tile_of(y));
                }
                if (!tile) continue;
                const float* px = tile + (size_t(in_tile(y)) * kTileSize + size_t(in_tile(x))) * 4;
                const double a = px[3];
                if (!(a > 0.0)) continue;
                double* sum = &sums[cell * 4];
                sum[0] += a * px[0];
                sum[1] += a * px[1];
                sum[2] += a * px[2];
                sum[3] += a;
            }
        }
        uint8_t* out = &img.rgba[cy * img.width * 4];
        for (size_t c = 0; c < img.width; ++c) {
            const double a = sums[c * 4 + 3];
            // Cells without coverage keep their zeros, which also avoids dividing by a zero alpha
            // or count.
            if (!(a > 0.0)) continue;
            // Dividing by the summed alpha restores straight colour: one opaque red sample among
            // four gives full red at alpha 0.25, byte 64.
            for (int ch = 0; ch < 3; ++ch) out[c * 4 + ch] = byte(std::clamp(sums[c * 4 + ch] / a, 0.0, 1.0));
            out[c * 4 + 3] = byte(std::min(a / counts[c], 1.0));
        }
    });
    return img;
}

}  // namespace orvane
