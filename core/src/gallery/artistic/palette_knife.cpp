#include "gallery/artistic/palette_knife.h"

#include <algorithm>
#include <array>

#include "base/parallel.h"
#include "gallery/artistic/artistic_pixels.h"
#include "gallery/gallery_planes.h"

namespace orvane {
namespace {

int32_t clamp_index(int64_t i, int32_t n) { return int32_t(std::clamp<int64_t>(i, 0, int64_t(n) - 1)); }

// The smallest value among those with the highest count.
int32_t full_mode_scan(const std::array<uint32_t, 256>& count) {
    int32_t mode = 0;
    for (int32_t v = 1; v < 256; ++v)
        if (count[size_t(v)] > count[size_t(mode)]) mode = v;
    return mode;
}

// One row: the first window's histogram, then slid a column at a time; the mode is
// rescanned only when a leaving value was the mode.
void mode_row(std::span<const uint8_t> plane, int32_t w, int32_t h, int32_t n, int32_t y, uint8_t* out) {
    const int32_t half = n / 2;
    std::vector<size_t> rows(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) rows[size_t(k)] = size_t(clamp_index(int64_t(y) + k - half, h)) * size_t(w);
    std::array<uint32_t, 256> count{};
    for (int32_t i = -half; i < n - half; ++i)
        for (size_t row : rows) ++count[plane[row + size_t(clamp_index(i, w))]];
    int32_t mode = full_mode_scan(count);
    out[0] = uint8_t(mode);
    for (int32_t x = 1; x < w; ++x) {
        const size_t leaving = size_t(clamp_index(int64_t(x) - 1 - half, w));
        const size_t entering = size_t(clamp_index(int64_t(x) - half + n - 1, w));
        bool mode_left = false;
        for (size_t row : rows) {
            const uint8_t v = plane[row + leaving];
            --count[v];
            mode_left = mode_left || v == mode;
        }
        for (size_t row : rows) ++count[plane[row + entering]];
        if (mode_left) {
            mode = full_mode_scan(count);
        } else {
            for (size_t row : rows) {
                const int32_t v = plane[row + entering];
                if (count[size_t(v)] > count[size_t(mode)] || (count[size_t(v)] == count[size_t(mode)] && v < mode))
                    mode = v;
            }
        }
        out[x] = uint8_t(mode);
    }
}

}  // namespace

std::vector<uint8_t> mode_filter_u8(std::span<const uint8_t> plane, int32_t width, int32_t height, int32_t n) {
    std::vector<uint8_t> out(plane.size(), 0);
    if (width <= 0 || height <= 0) return out;
    stoppable_for_index(size_t(height), [&](size_t y) {
        mode_row(plane, width, height, std::max(n, 1), int32_t(y), out.data() + y * size_t(width));
    });
    return out;
}

uint32_t palette_knife_passes(uint32_t detail) { return detail == 0 ? 3 : 4 - std::min<uint32_t>(detail, 3); }

std::vector<float> apply_palette_knife(const GalleryBuffer& buffer, uint32_t size, uint32_t detail,
                                       uint32_t softness) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height;
    if (w <= 0 || h <= 0) return {buffer.pixels.begin(), buffer.pixels.end()};
    const std::vector<Rgb8i> colours = straight_colours(buffer);
    std::vector<uint8_t> value(colours.size());
    for (size_t i = 0; i < colours.size(); ++i) value[i] = uint8_t(std::max({colours[i][0], colours[i][1], colours[i][2]}));
    for (uint32_t pass = 0; pass < palette_knife_passes(detail); ++pass) {
        value = mode_filter_u8(value, w, h, int32_t(size));
        if (stop_raised()) return {};
    }

    const uint32_t before = size / 2, after = size - 1 - size / 2;
    std::array<std::vector<uint32_t>, 3> mean;
    for (size_t c = 0; c < 3; ++c) {
        std::vector<uint32_t> channel(colours.size());
        for (size_t i = 0; i < colours.size(); ++i) channel[i] = uint32_t(colours[i][c]);
        mean[c] = box_mean_u32(channel, w, h, before, after);
    }
    std::vector<Rgb8i> paint(colours.size());
    if (!stoppable_for_index(size_t(h), [&](size_t y) {
            for (size_t i = y * size_t(w); i < (y + 1) * size_t(w); ++i)
                paint[i] = replace_hsv_value({int32_t(mean[0][i]), int32_t(mean[1][i]), int32_t(mean[2][i])}, value[i]);
        }))
        return {};
    if (softness > 0) {
        const std::vector<Rgb8i> copy = paint;
        const uint32_t centre = 11 - softness, divisor = 15 - softness;
        stoppable_for_index(size_t(h), [&](size_t yi) {
            const int32_t y = int32_t(yi);
            const auto at = [&](int32_t x, int32_t yy) -> const Rgb8i& {
                return copy[size_t(clamp_index(yy, h)) * size_t(w) + size_t(clamp_index(x, w))];
            };
            for (int32_t x = 0; x < w; ++x)
                for (size_t c = 0; c < 3; ++c) {
                    const uint32_t sum = uint32_t(at(x - 1, y)[c] + at(x + 1, y)[c] + at(x, y - 1)[c] + at(x, y + 1)[c]) +
                                         centre * uint32_t(at(x, y)[c]);
                    paint[yi * size_t(w) + size_t(x)][c] = int32_t(sum / divisor);
                }
        });
    }
    return write_straight_colours(buffer, paint);
}

}  // namespace orvane
