// Dark Strokes: inside the work rectangle every channel mixes the minimum along a short
// falling diagonal with the lower median of a rising two-pixel band, by the dark share
// of the 3 × 3 neighbourhood; the value is then stretched between two shares of the
// stroked values.
#include <array>
#include <cmath>

#include "base/parallel.h"
#include "gallery/diagonal_rank.h"
#include "gallery/gallery_channel_planes.h"
#include "gallery/strokes/stroke_filters.h"
#include "gallery/strokes/stroke_kernels.h"

namespace orvane {
namespace {

// Two columns of kBandSamples / 2 = 15 steps make up the 30 samples the rank picks from, so
// changing one of these constants means changing the other and the band's start offsets with it.
constexpr int32_t kBandSamples = 30, kBandRank = 15;

}  // namespace

std::vector<float> apply_dark_strokes(const GalleryBuffer& buffer, const Rect& work, uint32_t balance,
                                      uint32_t black, uint32_t white) {
    const Rect& r = buffer.rect;
    const int32_t w = r.width, h = r.height;
    // The work rectangle in buffer coordinates.
    const int64_t wx0 = std::clamp<int64_t>(int64_t(work.x) - r.x, 0, w), wy0 = std::clamp<int64_t>(int64_t(work.y) - r.y, 0, h);
    // Taking the start as lower bound makes a rectangle that misses the buffer come out empty
    // instead of negative, so N below is 0 rather than a huge unsigned number.
    const int64_t wx1 = std::clamp<int64_t>(int64_t(work.x) - r.x + work.width, wx0, w);
    const int64_t wy1 = std::clamp<int64_t>(int64_t(work.y) - r.y + work.height, wy0, h);
    const auto inside = [&](int64_t x, int64_t y) { return x >= wx0 && x < wx1 && y >= wy0 && y < wy1; };
    const uint64_t N = uint64_t(wx1 - wx0) * uint64_t(wy1 - wy0);
    const auto each_work_pixel = [&](auto&& f) {
        for (int64_t y = wy0; y < wy1; ++y)
            for (int64_t x = wx0; x < wx1; ++x) f(size_t(y) * size_t(w) + size_t(x));
    };

    const auto planes = channel_planes_i32(buffer.pixels);
    std::vector<int32_t> luma(buffer.pixel_count());
    for (size_t i = 0; i < luma.size(); ++i) luma[i] = (planes[0][i] + planes[1][i] + planes[2][i]) / 3;

    // Stays at 255 for a balance of 10 or more or an empty work rectangle; every pixel whose mean
    // is below 255 then counts as dark.
    int32_t dark_level = 255;
    if (balance <= 9 && N > 0) {
        std::array<uint64_t, 256> histogram{};
        each_work_pixel([&](size_t i) { ++histogram[size_t(luma[i])]; });
        // With N = 100 and balance 5, k is 50 and the loop stops at the level of the 51st darkest
        // pixel. Since balance is at most 9 here, k is below N and some level is bound to exceed
        // it.
        const uint64_t k = N * balance / 10;
        uint64_t run = 0;
        for (int32_t b = 0; b < 256; ++b) {
            run += histogram[size_t(b)];
            if (run > k) {
                // The mask test below is strict, so a level of 0 would mark nothing; at least 1
                // keeps pure black pixels dark.
                dark_level = std::max(1, b);
                break;
            }
        }
    }
    // Built over the whole buffer, not just the work rectangle, so neighbourhoods on the
    // rectangle's edge count the real pixels beyond it.
    std::vector<int32_t> mask(luma.size());
    for (size_t i = 0; i < luma.size(); ++i) mask[i] = luma[i] < dark_level;

    std::vector<uint8_t> dark_share(buffer.pixel_count());
    stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < w; ++x) {
                int32_t n = 0;
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx) n += clamped_at<int32_t>(mask, w, h, x + dx, y + dy);
                // Ninths of 255 rounded up: one dark pixel gives 263 / 9 = 29, three give 85 and
                // nine give exactly 255, which still fits a byte.
                dark_share[size_t(y) * size_t(w) + size_t(x)] = uint8_t((255 * n + 8) / 9);
            }
    });
    // The rising band: 15 steps up and to the right from (x − 8, y + 7), two columns wide.
    const DiagonalBand band{-8, 7, -1, kBandSamples / 2, 2, 1};
    std::array<std::vector<int32_t>, 3> stroked;
    for (size_t c = 0; c < 3 && !stop_raised(); ++c) {
        stroked[c] = diagonal_rank_plane(planes[c], w, h, band, kBandRank);
        const std::span<const int32_t> p = planes[c];
        stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
            for (int32_t y = y0; y < y1; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    const size_t i = size_t(y) * size_t(w) + size_t(x);
                    // Outside pixels get a placeholder that no histogram counts and the final copy
                    // overwrites.
                    if (!inside(x, y)) {
                        stroked[c][i] = 0;
                        continue;
                    }
                    // The minimum reads the untouched input plane, while stroked[c] is read and
                    // written at index i alone, so mixing in place is independent of the order of
                    // rows.
                    int32_t least = 255;
                    for (int32_t k = -2; k <= 2; ++k) least = std::min(least, clamped_at(p, w, h, x + k, y + k));
                    const int32_t a = dark_share[i];
                    // The darker the surroundings, the more the minimum wins. With a = 85, least =
                    // 30 and a band value of 90 the sum is 17850 + 127, and division by 255 gives
                    // 70.
                    stroked[c][i] = (a * least + (255 - a) * stroked[c][i] + 127) / 255;
                }
        });
    }
    // Has to come before stroked_value is used: a stop can leave later channels as empty vectors,
    // which it would index.
    if (stop_raised()) return {};
    const auto stroked_value = [&](size_t i) { return std::max({stroked[0][i], stroked[1][i], stroked[2][i]}); };

    std::array<uint64_t, 256> histogram{};
    each_work_pixel([&](size_t i) { ++histogram[size_t(stroked_value(i))]; });
    // Both shares are pixel counts: black = 2 with N = 1000 gives about 98.04, so lo is the level
    // holding the 99th darkest stroked value. If no level exceeds a share, lo stays 0 or hi stays
    // 255.
    const double low_share = double(black) * double(N) * 25.0 / 510.0;
    const double high_share = double(white) * double(N) * 25.0 / 510.0;
    int32_t lo = 0, hi = 255;
    uint64_t run = 0;
    for (int32_t b = 0; b < 256; ++b)
        if ((run += histogram[size_t(b)]) > low_share) {
            lo = b;
            break;
        }
    run = 0;
    for (int32_t b = 255; b >= 0; --b)
        if ((run += histogram[size_t(b)]) > high_share) {
            hi = b;
            break;
        }

    std::vector<float> out = write_straight_colours(buffer, [&](size_t i) {
        const int64_t x = int64_t(i % size_t(w)), y = int64_t(i / size_t(w));
        if (!inside(x, y)) return Rgb8i{};  // replaced by the input below
        int32_t t = 0;
        // A flat area, or shares so large that the two ends meet or cross, leaves t at 0 and
        // avoids dividing by zero.
        if (lo < hi) {
            // Integer form of 255 × (value − lo) / (hi − lo) rounded to nearest: lo = 50, hi = 150
            // and value 100 give 25600 / 200 = 128. Values beyond either end land outside 0 … 255
            // and are cut by the next line.
            t = (510 * (stroked_value(i) - lo) + (hi - lo)) / (2 * (hi - lo));
            t = t < 1 ? 0 : t > 254 ? 255 : t;
        }
        return replace_hsv_value({stroked[0][i], stroked[1][i], stroked[2][i]}, uint32_t(t));
    });
    // Outside the work rectangle the input pixels stay exactly as they were.
    for (int64_t y = 0; y < h; ++y)
        for (int64_t x = 0; x < w; ++x)
            if (!inside(x, y)) std::copy_n(buffer.pixels.data() + 4 * (size_t(y) * size_t(w) + size_t(x)), 4,
                                           out.data() + 4 * (size_t(y) * size_t(w) + size_t(x)));
    return out;
}

}  // namespace orvane
