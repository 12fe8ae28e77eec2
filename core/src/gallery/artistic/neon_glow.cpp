/*
 * Recolours a picture from its brightness using a glow, a foreground and a background colour.
 * apply_neon_glow builds a tone plane and its inverse in whole steps of 255, and glow_plane blurs
 * the inverse into a narrow core and a wide halo. The last loop mixes the colours by tone, core
 * and halo and scales them by the untouched alpha.
 */
#include "gallery/artistic/neon_glow.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "gallery/gallery_params.h"
#include "gallery/gallery_planes.h"

namespace orvane {
namespace {

// Indexed by the whole size, with sizes above 24 using the last entry.
constexpr std::array<uint32_t, 25> kCoreRadius = {0, 0, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7,
                                                  7, 8, 8, 9, 10, 10, 11, 12, 12, 13, 13, 14};

// U blurred `passes` times over −ρ … ρ, as 1 − v / 255.
std::vector<float> glow_plane(std::vector<uint32_t> u, int32_t w, int32_t h, uint32_t radius, int passes) {
    for (int p = 0; p < passes; ++p) u = box_mean_u32(u, w, h, radius, radius);
    std::vector<float> out(u.size());
    for (size_t i = 0; i < u.size(); ++i) out[i] = 1.f - float(u[i]) / 255.f;
    return out;
}

}  // namespace

// The sign and the fraction are dropped: −7.9 gives core 4 and halo 7.
NeonGlowRadii neon_glow_radii(double size) {
    const uint32_t s = gallery_unsigned(std::trunc(std::fabs(size)));
    return {kCoreRadius[std::min<uint32_t>(s, 24)], s};
}

GalleryPixels apply_neon_glow(const GalleryBuffer& buffer, const NeonGlowSettings& s) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height;
    GalleryPixels out = copy_gallery_pixels(buffer);
    if (w <= 0 || h <= 0) return out;
    std::vector<float> tone(buffer.pixel_count());
    std::vector<uint32_t> inverted(tone.size());
    for (size_t i = 0; i < tone.size(); ++i) {
        const float* p = buffer.pixels.data() + 4 * i;
        const float a = p[3];
        // The small offset keeps float error from pushing a whole level up by one: 100.0005 stays
        // 100.
        const float level = a > 0.f ? std::ceil((p[0] / a + p[1] / a + p[2] / a) * 85.f - 0.001f) : -0.f;
        // A negative size inverts the tone, so light and dark areas swap roles.
        tone[i] = s.size >= 0.0 ? level / 255.f : 1.f - level / 255.f;
        inverted[i] = gallery_unsigned(std::round((1.f - tone[i]) * 255.f));
    }
    std::vector<float> core = tone, halo = tone;
    if (s.size != 0.0) {
        const NeonGlowRadii radii = neon_glow_radii(s.size);
        core = glow_plane(inverted, w, h, radii.core, 2);
        // The halo takes over the inverted plane, so the core has to be blurred from it first.
        halo = glow_plane(std::move(inverted), w, h, radii.halo, 3);
    }
    if (stop_raised()) return {};
    // Brightness 10 gives gains of 1 and about 0.87, brightness 20 gives 2 and about 3.48.
    const float core_gain = float(s.brightness / 10.0), halo_gain = float(s.brightness * s.brightness / 115.0);
    const std::array<float, 3> g = {s.glow.r, s.glow.g, s.glow.b}, f = {s.foreground.r, s.foreground.g, s.foreground.b},
                               b = {s.background.r, s.background.g, s.background.b};
    stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
        for (size_t i = size_t(y0) * size_t(w); i < size_t(y1) * size_t(w); ++i) {
            const float k = 1.f - tone[i];
            float d = std::clamp((1.f - core[i]) * core_gain, 0.f, 1.f);
            d = std::round(d * 255.f + 0.001f) / 255.f;
            const float e = std::clamp((1.f - halo[i]) * halo_gain, 0.f, 1.f);
            float* p = out.data() + 4 * i;
            for (size_t c = 0; c < 3; ++c) {
                // With e at 0 this is the foreground; with e at 1 it runs from the glow colour in
                // light tones to the foreground in dark ones. The core share d then fades it
                // towards the plain mix of background and foreground.
                const float glow = (g[c] * (1.f - k) + k * f[c] - f[c]) * e + f[c];
                const float duotone = b[c] * (1.f - k) + k * f[c];
                p[c] = (glow * (1.f - d) + duotone * d) * p[3];
            }
        }
    });
    return out;
}

}  // namespace orvane
