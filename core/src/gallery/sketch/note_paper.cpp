/*
 * Splits the pixels into dark and light by a threshold, builds a grained height plane from the two
 * classes, and shades each pixel by the difference between the rows above and below it. The shade
 * becomes the HSV value of the foreground colour on dark pixels and of the background colour
 * elsewhere. The height plane has to be complete before the shading starts, since that reads
 * neighbours across rows.
 */
#include "gallery/sketch/note_paper.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/numeric.h"
#include "base/parallel.h"
#include "gallery/gallery_channel_planes.h"
#include "gallery/gallery_colour.h"
#include "gallery/gallery_hash.h"
#include "pixels/gallery_levels.h"

namespace orvane {
namespace {

constexpr std::array<double, 26> kReliefFactors = {0.0,   15.2,  30.4,  38.0,  45.6,  53.5,  60.8,  68.6,  76.0,
                                                   83.8,  91.0,  99.0,  106.4, 114.0, 130.0, 152.0, 190.0, 228.0,
                                                   266.1, 304.0, 380.0, 456.0, 532.0, 608.0, 684.0, 760.0};
constexpr uint32_t kGrainSeed = 0x3723B73Bu;

Rgb8i colour_bytes(const Rgb& c) {
    const auto byte = [](float v) { return std::clamp(round_to_i32(double(v) * 255.0), 0, 255); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

}  // namespace

GalleryPixels apply_note_paper(const GalleryBuffer& buffer, float balance, float graininess, uint32_t relief,
                               const OpContext& context) {
    const Rect& rect = buffer.rect;
    const int32_t w = rect.width, h = rect.height;
    // Signed because a balance of 0 gives −1; 25 gives floor(127.5) − 1 = 126.
    const int64_t threshold = int64_t(std::floor(double(balance) * 5.1)) - 1;
    const std::vector<uint8_t> dark = note_paper_dark_flags(buffer.pixels, threshold);

    // The paper: two levels, grained by the position hash so tiles join without seams.
    std::vector<double> paper(dark.size());
    const double k = double(graininess) / 100.0;
    stoppable_for_index(size_t(h), [&](size_t row) {
        for (int32_t x = 0; x < w; ++x) {
            const size_t i = row * size_t(w) + size_t(x);
            double p = dark[i] ? 179.0 : 255.0;
            if (graininess > 0.f) {
                const float n = std::floor(coord_hash_unit(rect.x + x, rect.y + int32_t(row), kGrainSeed) * 256.f);
                // The tiny subtraction rounds exact halves down here while the grain term rounds
                // them up: at graininess 10 with p and n both 255 the sum is 26 + 229 = 255 rather
                // than 256.
                p = std::floor(std::min(double(n), 255.0) * k + 0.5) + std::floor(p * (1.0 - k) + 0.5 - 0.000000001);
            }
            paper[i] = p;
        }
    });

    const double factor = kReliefFactors[std::min<uint32_t>(relief, 25)];
    const Rgb8i ink = colour_bytes(context.foreground), sheet = colour_bytes(context.background);
    GalleryPixels out = copy_gallery_pixels(buffer);
    const auto depth = [&](int32_t x, int32_t y) {
        // Scaled so that ungrained dark paper (179) has depth 1 and light paper (255) depth 0;
        // coordinates past the buffer repeat its edge.
        return (255.0 - paper[size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(std::clamp(x, 0, w - 1))]) / 76.0;
    };
    stoppable_for_index(size_t(h), [&](size_t row) {
        const int32_t y = int32_t(row);
        for (int32_t x = 0; x < w; ++x) {
            const size_t i = row * size_t(w) + size_t(x);
            // The sheet rises below a pressed edge and sinks above it.
            const int32_t above =
                saturate_cast<int32_t>(std::nearbyint((depth(x - 1, y - 1) + depth(x, y - 1) + depth(x + 1, y - 1)) * factor));
            const int32_t below =
                saturate_cast<int32_t>(std::nearbyint((depth(x - 1, y + 1) + depth(x, y + 1) + depth(x + 1, y + 1)) * factor));
            // At relief 1, without grain, three dark neighbours above add round(3 × 15.2) = 46 and
            // three below take 46 away, so light paper just over a dark row falls from 255 to 209.
            const int64_t v = std::clamp<int64_t>(int64_t(above) + int64_t(paper[i]) - int64_t(below), 0, 255);
            const Rgb8i c = replace_hsv_value(dark[i] ? ink : sheet, uint32_t(v));
            float* p = out.data() + 4 * i;
            const float a = p[3];
            // The colour is stored multiplied by the pixel's alpha, which itself stays unchanged.
            for (int ch = 0; ch < 3; ++ch) p[ch] = float(c[size_t(ch)]) / 255.f * a;
        }
    });
    return out;
}

}  // namespace orvane
