/*
 * Draws streaks by giving every pixel a brightness from a noisy grey plane and a hue from a
 * blurred copy of the picture. The colours are read once as byte-scale triples; one path reduces
 * them to grey and adds noise, the other runs the box mean twice. grain_streaks then walks the
 * lines along the streak direction, averages small blocks of the grey, and puts that value into
 * the smoothed colour. Both planes are complete before this walk starts, since it reads
 * neighbouring lines.
 */
#include "gallery/grain_streaks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/parallel.h"
#include "gallery/gallery_colour.h"
#include "gallery/gallery_hash.h"
#include "gallery/gallery_params.h"

namespace orvane {
namespace {

using Triples = std::vector<std::array<double, 3>>;

int32_t clamp_index(int64_t i, int32_t n) { return int32_t(std::clamp<int64_t>(i, 0, int64_t(n) - 1)); }

Triples rgb8_triples_f64(const GalleryBuffer& buffer) {
    Triples out(buffer.pixel_count());
    for (size_t i = 0; i < out.size(); ++i) {
        const float* p = buffer.pixels.data() + 4 * i;
        for (int c = 0; c < 3; ++c) out[i][size_t(c)] = straight_byte(p[c], p[3]);
    }
    return out;
}

// The noise of one word on the 0 … 255 scale, as a signed step of intensity I.
double noise_step(uint32_t word, double intensity) {
    // The min keeps k at 255 should the hash reach 1. Subtracting 127.5 centres the noise: at
    // intensity 40, k = 255 gives 51 and k = 0 gives −51.
    const double k = std::min(std::floor(256.0 * double(hash_unit(word))), 255.0);
    return std::trunc(intensity * (k - 127.5) / 100.0);
}

std::vector<double> grain_streak_grey(const Triples& colours, const Rect& r, bool vertical, double intensity) {
    std::vector<double> grey(colours.size());
    stoppable_row_chunks(r.height, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < r.width; ++x) {
                const size_t i = size_t(y) * size_t(r.width) + size_t(x);
                const auto& c = colours[i];
                // Adding 2 before the floor rounds the mean up: 10, 10, 11 gives 11.
                double v = std::floor((c[0] + c[1] + c[2] + 2.0) / 3.0);
                if (intensity > 0.0) {
                    // Hashing document coordinates ties the noise to the picture, not to where the
                    // buffer starts.
                    const uint32_t X = uint32_t(r.x + x), Y = uint32_t(r.y + y);
                    const uint32_t pixel = (Y * 0xD8163841u) ^ (X * 0x8DA6B343u) ^ 0xA187663Eu;
                    // This word depends on the column or row alone, so a whole line shares one
                    // step; that is what forms the streaks.
                    const uint32_t line = ((vertical ? X : Y) * 0x8DA6B343u) ^ 0xD66CB31Fu;
                    // Clamping after each step makes their order matter: 250 + 20 − 30 ends at
                    // 225, not 240.
                    v = std::clamp(v + noise_step(pixel, intensity), 0.0, 255.0);
                    v = std::clamp(v + noise_step(line, intensity), 0.0, 255.0);
                }
                grey[i] = v;
            }
    });
    return grey;
}

// The 9 × 9 box mean of the triples, floored: row sums, then column sums of them / 81.
Triples box_mean_9x9_rgb(const Triples& in, int32_t width, int32_t height) {
    Triples rows(in.size()), out(in.size());
    // The first pass stores undivided sums, so the floor happens once, after the division by 81.
    // It must finish before the column pass, which reads up to four rows away.
    stoppable_for_index(size_t(height), [&](size_t yi) {
        const size_t base = yi * size_t(width);
        for (int32_t x = 0; x < width; ++x)
            for (size_t c = 0; c < 3; ++c) {
                double sum = 0.0;
                // Beyond the border the edge pixel is repeated, so the divisor stays 81
                // everywhere.
                for (int32_t i = -4; i <= 4; ++i) sum += in[base + size_t(clamp_index(x + i, width))][c];
                rows[base + size_t(x)][c] = sum;
            }
    });
    stoppable_for_index(size_t(height), [&](size_t yi) {
        const int32_t y = int32_t(yi);
        for (int32_t x = 0; x < width; ++x)
            for (size_t c = 0; c < 3; ++c) {
                double sum = 0.0;
                for (int32_t j = -4; j <= 4; ++j) sum += rows[size_t(clamp_index(y + j, height)) * size_t(width) + size_t(x)][c];
                out[size_t(y) * size_t(width) + size_t(x)][c] = std::floor(sum / 81.0);
            }
    });
    return out;
}

}  // namespace

std::vector<float> grain_streaks(const GalleryBuffer& buffer, bool vertical, double intensity, double gain) {
    const Rect& r = buffer.rect;
    const Triples colours = rgb8_triples_f64(buffer);
    const std::vector<double> grey = grain_streak_grey(colours, r, vertical, intensity);
    const Triples smooth = box_mean_9x9_rgb(box_mean_9x9_rgb(colours, r.width, r.height), r.width, r.height);
    std::vector<float> out(buffer.pixels.size(), 0.f);

    const int32_t lines = vertical ? r.width : r.height;
    const int32_t length = vertical ? r.height : r.width;
    // Maps a position along the streak and a line number to a pixel, so the code below serves both
    // directions.
    const auto index = [&](int32_t j, int32_t line) {
        return vertical ? size_t(j) * size_t(r.width) + size_t(line) : size_t(line) * size_t(r.width) + size_t(j);
    };
    // grain_block_value: the contrast-stretched mean of a 2 × 2 block of lines a and b.
    const auto block = [&](int32_t a, int32_t b, int32_t j) {
        const int32_t prev = std::max(j - 1, 0);
        const double m = std::floor((grey[index(prev, a)] + grey[index(j, a)] + grey[index(prev, b)] + grey[index(j, b)]) / 4.0);
        // ceil(v − 0.5) rounds halves down: 100.5 gives 100. With gain 2, a mean of 140 becomes
        // 152.
        return std::ceil(std::clamp((m - 128.0) * gain + 128.0, 0.0, 255.0) - 0.5);
    };
    stoppable_for_index(size_t(lines), [&](size_t li) {
        const int32_t l = int32_t(li);
        std::vector<float> line(size_t(length) * 4);
        for (int32_t j = 0; j < length; ++j) {
            const double v = std::floor((block(std::max(l - 2, 0), std::max(l - 1, 0), j) + block(std::max(l - 1, 0), l, j)) / 2.0);
            const uint32_t value = uint32_t(v);
            const size_t i = index(j, l);
            const Rgb8i base = {int32_t(gallery_unsigned(smooth[i][0])), int32_t(gallery_unsigned(smooth[i][1])),
                                int32_t(gallery_unsigned(smooth[i][2]))};
            // A black base has no hue to keep, so it becomes plain grey of the new value.
            const Rgb8i colour = (base[0] | base[1] | base[2]) != 0
                                     ? replace_hsv_value(base, value)
                                     : Rgb8i{int32_t(value), int32_t(value), int32_t(value)};
            const float a = buffer.pixels[4 * i + 3];
            float* p = line.data() + 4 * size_t(j);
            // Such a pixel keeps the zeros its line was created with, colour and alpha alike.
            if (!(a > 0.f)) continue;
            // Colour is scaled by alpha again, from the byte scale to 0 … 1.
            for (int c = 0; c < 3; ++c) p[c] = float(colour[size_t(c)]) * a / 255.f;
            p[3] = a;
        }
        // Each pixel belongs to exactly one line, so parallel lines never write the same element.
        for (int32_t j = 0; j < length; ++j) std::copy_n(line.data() + 4 * size_t(j), 4, out.data() + 4 * index(j, l));
    });
    return out;
}

}  // namespace orvane
