/*
 * Adds hashed noise of the chosen kind to straight 0 to 255 levels, applies a contrast gain to the
 * largest channel, scales the others with it and writes premultiplied output. Kinds that need
 * neighbours or a smoothed field get whole-buffer planes first, which the final pass in
 * apply_grain_noise reads; planes a kind does not use stay empty. Random values are hashed from
 * coordinates and a salt, so a pixel's noise does not depend on the order in which chunks run.
 */
#include "gallery/texture/grain_noise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/parallel.h"
#include "gallery/gallery_hash.h"
#include "gallery/gallery_rank.h"

namespace orvane {
namespace {

using Triple = std::array<double, 3>;

constexpr std::array<uint32_t, 3> kChannelSalts = {0xB5C55200u, 0x80E0051Fu, 0x4BFAB83Eu};
constexpr std::array<uint32_t, 3> kSoftAngleSalts = {0x109344E6u, 0xDBADF805u, 0x7A5DDEA8u};
constexpr uint32_t kEnlargedSalt = 0x75E31400u, kSaltStep = 0x34E54CE1u;

uint32_t pixel_seed(int32_t x, int32_t y) { return (uint32_t(y) * 0xD8163841u) ^ (uint32_t(x) * 0x8DA6B343u); }

double uniform_byte(uint32_t word) { return std::min(std::floor(256.0 * double(hash_unit(word))), 255.0); }

// 255 × C / α, the division in single precision; zeros when α ≤ 0.
Triple straight_levels(const float* p) {
    // The negated test sends a NaN alpha here too, before the division.
    if (!(p[3] > 0.f)) return {0.0, 0.0, 0.0};
    return {255.0 * double(p[0] / p[3]), 255.0 * double(p[1] / p[3]), 255.0 * double(p[2] / p[3])};
}

// The contrast of a colour scaled to the new peak v of its largest channel m.
Triple scale_to_peak(const Triple& c, double m, double v) {
    // Black has no ratio between channels to keep, so it becomes a grey of v.
    if (!(m > 0.0)) return {v, v, v};
    Triple out;
    // The 1e-9 keeps a quotient that falls just under a whole number from losing a level in the
    // floor.
    for (size_t ch = 0; ch < 3; ++ch) out[ch] = std::floor(c[ch] * v / m + 1e-9);
    return out;
}

// Contrast step A of Regular, Soft and Clumped (only when the gain is not 1).
Triple contrast_step_a(const Triple& noisy, double gain) {
    // Gain 1 returns the levels unrounded. Gain 1.5 takes a peak of 200 to 1.5 * 72 + 128 = 236,
    // and a channel of 100 follows to 118.
    if (gain == 1.0) return noisy;
    const Triple r = {std::round(noisy[0]), std::round(noisy[1]), std::round(noisy[2])};
    const double mx = std::max({r[0], r[1], r[2]});
    const double v = std::floor(std::clamp(gain * (mx - 128.0) + 128.0, 0.0, 255.0) + 0.5);
    return scale_to_peak(r, mx, v);
}

void write_levels(float* q, const Triple& levels, float a) {
    if (!(a > 0.f)) {
        std::fill(q, q + 4, 0.f);
        return;
    }
    for (size_t ch = 0; ch < 3; ++ch) q[ch] = float(levels[ch]) / 255.f * a;
    q[3] = a;
}

double clumped_offset(double field, double intensity) {
    // The shift is off centre: a field of 0 at intensity 50 gives trunc(-27 * 0.5) = -13, and it
    // turns positive only for a field above about 1.3.
    return std::trunc(std::round(21.3 * field - 27.3) * intensity / 100.0);
}

// E of the Enlarged kind: noisy rounded levels stretched by the contrast, whatever the gain.
std::vector<Triple> enlarged_field(const GalleryBuffer& buffer, double intensity, double gain) {
    const Rect& r = buffer.rect;
    // A whole plane is built first because the final pass also reads the neighbours of each pixel.
    std::vector<Triple> field(buffer.pixel_count());
    stoppable_row_chunks(r.height, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < r.width; ++x) {
                const size_t i = size_t(y) * size_t(r.width) + size_t(x);
                Triple e = straight_levels(buffer.pixels.data() + 4 * i);
                const uint32_t seed = pixel_seed(r.x + x, r.y + y);
                for (size_t ch = 0; ch < 3; ++ch) {
                    e[ch] = std::round(e[ch]);
                    if (intensity != 0.0) {
                        const double k = uniform_byte(seed ^ (kEnlargedSalt - uint32_t(ch) * kSaltStep));
                        e[ch] = std::clamp(e[ch] + std::trunc((k - 128.0) * intensity / 100.0), 0.0, 255.0);
                    }
                }
                const double t = std::max({e[0], e[1], e[2]});
                // ceil(x - 0.5) rounds halves down, 100.5 to 100, where std::round would give 101.
                const double v = std::ceil(std::clamp((t - 128.0) * gain + 128.0, 0.0, 255.0) - 0.5);
                field[i] = scale_to_peak(e, t, v);
            }
    });
    return field;
}

// The 5 × 5 medians of the three byte planes.
std::vector<Triple> contrasty_medians(const GalleryBuffer& buffer) {
    const Rect& r = buffer.rect;
    const size_t n = buffer.pixel_count();
    std::array<std::vector<uint8_t>, 3> planes;
    for (auto& p : planes) p.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const float* p = buffer.pixels.data() + 4 * i;
        for (size_t ch = 0; ch < 3; ++ch)
            planes[ch][i] = p[3] > 0.f ? uint8_t(std::clamp(std::round(255.f * (p[ch] / p[3])), 0.f, 255.f)) : 0;
    }
    std::vector<Triple> medians(n);
    for (size_t ch = 0; ch < 3; ++ch) {
        // Rank 12, counted from 0, is the middle of the 25 samples; transparent pixels take part
        // as 0.
        const std::vector<uint8_t> m = rank_filter_u8(planes[ch], r.width, r.height, 5, 12);
        for (size_t i = 0; i < n; ++i) medians[i][ch] = double(m[i]);
    }
    return medians;
}

}  // namespace

std::vector<Triple> clumped_noise_field(const Rect& rect) {
    // Five extra pixels on each side feed the 11-tap kernel, so pixels at the edge of rect get
    // full sums as well.
    const int32_t w = rect.width, h = rect.height, pw = w + 10, ph = h + 10;
    std::array<double, 11> q{};
    double sum = 0.0;
    for (size_t i = 0; i < q.size(); ++i) {
        const double t = (double(i) - 5.0) / 1.75;
        q[i] = std::exp(-0.5 * t * t);
        sum += q[i];
    }
    double squares = 0.0;
    for (double& v : q) {
        v /= sum;
        squares += v * v;
    }
    // Standard deviation of the final sum for unit noise: the blur has variance squares * squares,
    // the 0.05 share of raw noise adds 0.0025, and their overlap at the centre tap adds 2 * 0.05 *
    // q[5] * q[5]. A change to the 0.05 below has to be carried over here.
    const double nu = std::sqrt(0.1 * q[5] * q[5] + squares * squares + 0.0025);

    std::vector<Triple> field(size_t(w) * size_t(h));
    std::vector<double> noise(size_t(pw) * size_t(ph)), rows(size_t(w) * size_t(ph));
    for (size_t ch = 0; ch < 3; ++ch) {
        stoppable_row_chunks(ph, 16, [&](int32_t j0, int32_t j1) {
            for (int32_t j = j0; j < j1; ++j)
                for (int32_t i = 0; i < pw; ++i) {
                    // The - 5 undoes the padding, so a field value depends on its coordinates and
                    // not on where rect starts.
                    const uint32_t word = pixel_seed(rect.x + i - 5, rect.y + j - 5) ^ kChannelSalts[ch];
                    // For a uniform draw, max(u, 0.32) has the mean 0.32 * 0.32 + (1 - 0.1024) / 2
                    // = 0.5512, so the subtraction centres the noise on 0; the divisor brings it
                    // to unit variance.
                    noise[size_t(j) * size_t(pw) + size_t(i)] =
                        (std::max(double(hash_unit(word)), 0.32) - 0.5512) / 0.2266213287990932;
                }
        });
        // Covers all ph rows, as the column pass needs five rows above and below; it starts after
        // the noise pass because it reads across that plane.
        stoppable_row_chunks(ph, 16, [&](int32_t j0, int32_t j1) {
            for (int32_t j = j0; j < j1; ++j)
                for (int32_t i = 0; i < w; ++i) {
                    double acc = 0.0;
                    for (size_t k = 0; k < q.size(); ++k) acc += q[k] * noise[size_t(j) * size_t(pw) + size_t(i) + k];
                    rows[size_t(j) * size_t(w) + size_t(i)] = acc;
                }
        });
        stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
            for (int32_t y = y0; y < y1; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    double acc = 0.0;
                    for (size_t k = 0; k < q.size(); ++k) acc += q[k] * rows[(size_t(y) + k) * size_t(w) + size_t(x)];
                    // In the padded plane, y + 5 and x + 5 are the pixel itself.
                    acc += 0.05 * noise[size_t(y + 5) * size_t(pw) + size_t(x + 5)];
                    field[size_t(y) * size_t(w) + size_t(x)][ch] = acc / nu;
                }
        });
    }
    return field;
}

std::vector<float> apply_grain_noise(const GalleryBuffer& buffer, uint32_t kind, double intensity, double gain) {
    const Rect& r = buffer.rect;
    std::vector<float> out(buffer.pixels.size(), 0.f);
    // When false, field stays empty, so the reads of field below depend on this flag.
    const bool clumped = (kind == kGrainClumped || kind == kGrainContrasty) && intensity > 0.0;
    const std::vector<Triple> field = clumped ? clumped_noise_field(r) : std::vector<Triple>{};
    const std::vector<Triple> medians = kind == kGrainContrasty ? contrasty_medians(buffer) : std::vector<Triple>{};
    const std::vector<Triple> enlarged =
        kind == kGrainEnlarged ? enlarged_field(buffer, intensity, gain) : std::vector<Triple>{};

    stoppable_row_chunks(r.height, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < r.width; ++x) {
                const size_t i = size_t(y) * size_t(r.width) + size_t(x);
                const float* p = buffer.pixels.data() + 4 * i;
                const uint32_t seed = pixel_seed(r.x + x, r.y + y);
                Triple levels{};
                if (kind == kGrainContrasty) {
                    // Noise lands on the median colour; of the pixel itself only the alpha is
                    // used.
                    Triple c = medians[i];
                    if (clumped)
                        for (size_t ch = 0; ch < 3; ++ch)
                            c[ch] = std::clamp(c[ch] + clumped_offset(field[i][ch], intensity), 0.0, 255.0);
                    const double u = std::max({c[0], c[1], c[2]});
                    double v = std::clamp((u - 128.0) * gain + 128.0, 0.0, 255.0);
                    if (intensity <= 0.0) v = std::ceil(v - 0.5);
                    levels = scale_to_peak(c, u, v);
                    for (double& l : levels) l = std::clamp(l, 0.0, 255.0);
                } else if (kind == kGrainEnlarged) {
                    for (size_t ch = 0; ch < 3; ++ch) {
                        std::array<double, 9> window{};
                        size_t n = 0;
                        for (int32_t dy = -1; dy <= 1; ++dy)
                            for (int32_t dx = -1; dx <= 1; ++dx) {
                                // Edge pixels repeat, so the window holds nine values even in a 1
                                // × 1 buffer.
                                const int32_t sx = std::clamp(x + dx, 0, r.width - 1);
                                const int32_t sy = std::clamp(y + dy, 0, r.height - 1);
                                window[n++] = enlarged[size_t(sy) * size_t(r.width) + size_t(sx)][ch];
                            }
                        // Index 3 is the fourth smallest of nine, one below the median, which
                        // leans the result to the darker side.
                        std::nth_element(window.begin(), window.begin() + 3, window.end());
                        levels[ch] = std::clamp(std::round(window[3]), 0.0, 255.0);
                    }
                } else {
                    Triple c = straight_levels(p);
                    for (size_t ch = 0; ch < 3; ++ch) {
                        double step = 0.0;
                        if (kind == kGrainSoft) {
                            const double angle = 2.0 * std::numbers::pi * double(hash_unit(seed ^ kSoftAngleSalts[ch]));
                            // Box-Muller: an angle and a radius from two separate hashes make a
                            // normal deviate, scaled by intensity / 2. The floor of 1e-7 avoids
                            // log(0) and limits the radius to about 5.68.
                            const double radius = std::sqrt(-2.0 * std::log(std::max(double(hash_unit(seed ^ kChannelSalts[ch])), 1e-7)));
                            step = std::trunc((intensity / 2.0) * std::cos(angle) * radius);
                        } else if (kind == kGrainClumped) {
                            step = clumped ? clumped_offset(field[i][ch], intensity) : 0.0;
                        } else {
                            // At intensity 40, byte 0 gives a step of -51 and byte 255 a step of
                            // 50.
                            step = std::trunc((uniform_byte(seed ^ kChannelSalts[ch]) - 128.0) * intensity / 100.0);
                        }
                        c[ch] = std::clamp(c[ch] + step, 0.0, 255.0);
                    }
                    levels = contrast_step_a(c, gain);
                }
                write_levels(out.data() + 4 * i, levels, p[3]);
            }
    });
    return out;
}

}  // namespace orvane
