/*
 * Takes each pixel's largest channel as its value, replaces that plane by its windowed mode one or
 * more times, and repaints the box-averaged colour with the resulting value. Values and mean
 * colours are computed separately from the same input and meet only in the repaint. The mode of a
 * row comes from one histogram that follows the window along it, and rows share no state, so they
 * can run in parallel. A stop noticed before the repaint is complete gives an empty result.
 */
#include "gallery/artistic/palette_knife.h"

#include <algorithm>
#include <array>
#include <bit>

#include "base/parallel.h"
#include "gallery/artistic/artistic_pixels.h"
#include "gallery/gallery_planes.h"
#include "gallery/square_window_walk.h"

namespace orvane {
namespace {

int32_t clamp_index(int64_t i, int32_t n) { return int32_t(std::clamp<int64_t>(i, 0, int64_t(n) - 1)); }

// The counts of a window's levels and, for every count, the set of levels that have it:
// the mode (the smallest level among those with the highest count) is the lowest level of
// the highest count's set, found without scanning the counts.
class ModeHistogram {
public:
    // One set per possible count, 0 up to samples, so the window may never hold more than that
    // many values at once.
    explicit ModeHistogram(int64_t samples) : sets_(size_t(samples) + 1) {}
    void add(int32_t v) {
        uint32_t& c = count_[size_t(v)];
        flip(c, v);
        flip(++c, v);
        top_ = std::max(top_, c);
    }
    void remove(int32_t v) {
        uint32_t& c = count_[size_t(v)];
        flip(c, v);
        flip(--c, v);
        // If the last level at the top count loses a sample, it now has one less, so the new top
        // is known without a search. With level 7 counted three times and level 9 twice, removing
        // a 7 leaves both at 2 and mode() gives 7.
        if (c + 1 == top_ && empty(top_)) top_ = c;
    }
    int32_t mode() const {
        const std::array<uint64_t, 4>& set = sets_[top_];
        // Level 130 sits in word 2 at bit 2: 64 × 2 + 2.
        for (int32_t word = 0; word < 4; ++word)
            if (set[size_t(word)] != 0) return 64 * word + std::countr_zero(set[size_t(word)]);
        return 0;
    }

private:
    // XOR lets the same call enter a level into a set or take it out. Set 0 starts without bits
    // although all counts are zero, so a bit there means the level is present; mode() reads that
    // set only for an empty window, where it is clear and gives 0.
    void flip(uint32_t c, int32_t v) { sets_[c][size_t(v) >> 6] ^= uint64_t(1) << (v & 63); }
    bool empty(uint32_t c) const { return (sets_[c][0] | sets_[c][1] | sets_[c][2] | sets_[c][3]) == 0; }
    std::array<uint32_t, 256> count_{};
    std::vector<std::array<uint64_t, 4>> sets_;
    uint32_t top_ = 0;
};

// One row: the first window's levels, then slid a column at a time.
void mode_row(std::span<const uint8_t> plane, int32_t w, int32_t h, int32_t n, int32_t y, uint8_t* out) {
    ModeHistogram window(int64_t(n) * n);
    walk_square_window_row(
        plane.data(), w, h, n, y, [&](int32_t v) { window.add(v); }, [&](int32_t v) { window.remove(v); },
        [&](int32_t x) { out[x] = uint8_t(window.mode()); });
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

GalleryPixels apply_palette_knife(const GalleryBuffer& buffer, uint32_t size, uint32_t detail,
                                  uint32_t softness) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height;
    if (w <= 0 || h <= 0) return {buffer.pixels.begin(), buffer.pixels.end()};
    const std::vector<Rgb8i> colours = straight_colours(buffer);
    std::vector<uint8_t> value(colours.size());
    for (size_t i = 0; i < colours.size(); ++i) value[i] = uint8_t(std::max({colours[i][0], colours[i][1], colours[i][2]}));
    for (uint32_t pass = 0; pass < palette_knife_passes(detail); ++pass) {
        // Each pass filters the result of the one before, so the stop flag is read before skipped
        // rows can feed the next pass.
        value = mode_filter_u8(value, w, h, int32_t(size));
        if (stop_raised()) return {};
    }

    // Size 4 takes 2 before and 1 after, the same split as the mode window.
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
        // Neighbours come from the copy, since other rows of paint may already be softened.
        const std::vector<Rgb8i> copy = paint;
        // The divisor is the centre weight plus four neighbours of weight 1, so flat colour is
        // unchanged. Softness 3 weighs the centre 8 in 12.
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
