#include "filters/first_engine/lens_flare_tables.h"

#include <algorithm>
#include <cmath>

#include "filters/first_engine/engine_frame.h"

namespace orvane {
namespace {

// The glow falls from white at the centre to black at `black_from`, blue and green a
// little faster than red, so the halo warms towards its rim.
std::array<FlareColour, 91> glow_profile(int32_t black_from) {
    std::array<FlareColour, 91> glow{};
    constexpr float kExponent[3] = {1.6f, 1.9f, 2.4f};
    for (int32_t i = 0; i < black_from && i < 91; ++i) {
        const float t = 1.f - float(i) / float(black_from);
        // At least one level until the black step, so the glow ends where its lens says.
        for (size_t c = 0; c < 3; ++c) glow[size_t(i)][c] = std::max(1.f, std::round(255.f * std::pow(t, kExponent[c])));
    }
    return glow;
}

// An element's colour from its centre outwards: `centre` held, then fading to black at
// `black_from` (20 steps in all).
std::array<FlareColour, 20> element_profile(const FlareColour& centre, int32_t black_from, bool ring_like) {
    std::array<FlareColour, 20> profile{};
    for (int32_t j = 0; j < black_from && j < 20; ++j) {
        const float t = float(j) / float(black_from);
        // A ring-like element is brightest near its rim; a disc is flat then fades.
        const float shape = ring_like ? 0.45f + 0.55f * std::sin(t * 3.14159265f) : (t < 0.6f ? 1.f : (1.f - t) / 0.4f);
        for (size_t c = 0; c < 3; ++c) profile[size_t(j)][c] = std::round(centre[c] * (j == 0 && !ring_like ? 1.f : shape));
    }
    return profile;
}

constexpr FlareColour kElementTints[6] = {{18, 30, 12}, {30, 16, 8}, {10, 22, 30}, {26, 26, 10}, {24, 10, 26}, {8, 28, 20}};

std::vector<FlareElement> elements_of(const std::vector<std::pair<float, float>>& placed, uint32_t lens) {
    std::vector<FlareElement> out;
    for (size_t i = 0; i < placed.size(); ++i) {
        FlareElement e;
        e.t = placed[i].first;
        e.size = placed[i].second;
        const FlareColour& tint = kElementTints[(i + lens) % 6];
        e.profile = element_profile(tint, 19, i % 3 == 1);
        out.push_back(e);
    }
    return out;
}

// Rays at hashed angles; `first` rays are given as they are.
FlareRaySet ray_set(uint32_t lens, uint32_t set, size_t count, const std::vector<FlareRay>& first,
                    const std::vector<FlareColour>& first_falloff) {
    FlareRaySet s;
    s.rays = first;
    for (size_t i = s.rays.size(); i < count; ++i) {
        const uint32_t salt = 0x5A17F1A5u ^ (lens * 0x9E3779B9u) ^ (set * 0x85EBCA6Bu);
        FlareRay r;
        r.intensity = 1.f + 5.f * coord_hash_unit(int32_t(i), 0, salt);
        r.angle = 360.f * coord_hash_unit(int32_t(i), 1, salt);
        r.width = 0.4f + 1.f * coord_hash_unit(int32_t(i), 2, salt);
        s.rays.push_back(r);
    }
    std::copy(first_falloff.begin(), first_falloff.end(), s.falloff.begin());
    const FlareColour peak = set == 0 ? FlareColour{14, 120, 160} : FlareColour{60, 60, 90};
    for (size_t k = first_falloff.size(); k < 43; ++k) {
        const float t = float(k) / 42.f;
        const float fade = k == 0 ? 0.f : std::pow(1.f - t, 1.5f) * std::min(1.f, float(k) / 3.f);
        for (size_t c = 0; c < 3; ++c) s.falloff[k][c] = std::round(peak[c] * fade);
    }
    s.falloff[42] = FlareColour{0, 0, 0};
    return s;
}

FlareLensTable make_table(uint32_t lens) {
    FlareLensTable t;
    constexpr int32_t kGlowBlack[4] = {77, 77, 84, 65};
    constexpr size_t kRaysA[4] = {40, 40, 40, 31}, kRaysB[4] = {64, 64, 34, 54};
    t.glow = glow_profile(kGlowBlack[lens]);
    if (lens == 0 || lens == 1) {
        t.has_ring = true;
        t.ring_radius = 54.f;
        t.ring_half_width = 4.f;
        t.ring_red = lens == 0 ? 42.f : 42.5f;
        t.ring_green = 9.f;
    }
    static const std::vector<std::pair<float, float>> kPlaced[4] = {
        {{-0.27f, 190}, {2.26f, 118}, {2, 64}, {1.45f, 44}, {0.55f, 38}, {1.406f, 25}, {-0.3f, 25}, {1.65f, 19},
         {0.5875f, 18}, {0.8f, 12}, {1.475f, 12}, {0.475f, 11}, {1.27f, 5}, {0.99f, 2.5f}},
        {{1.906f, 125}, {2, 45}, {0.67f, 27}, {0.66f, 18}, {-0.95f, 12}, {-0.78f, 10}, {1.7f, 6}, {1.57f, 5}},
        {{-0.5f, 210}, {1.5f, 127}, {-0.5f, 50}, {2.875f, 50}, {2.175f, 25}, {0.77f, 22}, {0.28f, 17}, {1.475f, 12},
         {1.575f, 12}, {2.14f, 8}, {2.375f, 8}, {0.925f, 4}, {0.65f, 3}, {1.54f, 3}},
        {{0.725f, 25}, {0.656f, 18}, {0.78f, 18}},
    };
    t.elements = elements_of(kPlaced[lens], lens);
    if (lens == 3) {
        // The movie lens's first reflection: a cyan disc falling to black at step 17.
        FlareElement& cyan = t.elements[0];
        cyan.profile = {};
        for (int32_t j = 0; j < 17; ++j) {
            const float f = 1.f - float(j) / 17.f;
            cyan.profile[size_t(j)] = {0.f, std::round(27.f * f), std::round(31.f * f)};
        }
    }
    std::vector<FlareRay> first_a;
    std::vector<FlareColour> falloff_a;
    if (lens == 0) {
        first_a = {{6.98f, 161.875f, 0.875f}, {6.f, 15.5f, 1.312f}, {5.59f, 169.125f, 0.75f}};
        falloff_a = {{0, 12, 40}, {0, 91, 130}, {1, 136, 173}, {13, 134, 166}, {19, 105, 110}};
    }
    t.rays_a = ray_set(lens, 0, kRaysA[lens], first_a, falloff_a);
    t.rays_b = ray_set(lens, 1, kRaysB[lens], {}, {});
    return t;
}

}  // namespace

const FlareLensTable& flare_lens_table(uint32_t lens) {
    static const std::array<FlareLensTable, 4> tables = {make_table(0), make_table(1), make_table(2), make_table(3)};
    return tables[std::min<uint32_t>(lens, 3)];
}

}  // namespace orvane
