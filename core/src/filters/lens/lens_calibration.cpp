/*
 * Works out one correction from a lens's calibration entries, and then the zoom that goes with it.
 * Distortion and TCA are interpolated along focal length alone, vignetting by closeness in focal
 * length, aperture and focus distance; each part is switched on only when it finds usable entries.
 * The radii are filled in last, and lens_auto_scale reads the distortion radius, so it needs a
 * finished correction.
 */
#include "filters/lens/lens_calibration.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace orvane {

namespace {

// The diagonal of a 36 × 24 mm frame.
const float kFullFrameDiagonal = std::hypot(36.f, 24.f);

// The total order of 32-bit floats as an integer key.
int32_t total_order_key(float v) {
    const int32_t bits = std::bit_cast<int32_t>(v);
    // The bit patterns of negative floats grow as their values fall; flipping all but the sign bit
    // turns that round, so −2 sorts below −1 and −0 just below +0. NaN gets a fixed place too,
    // which keeps the sort's comparison consistent.
    return bits < 0 ? int32_t(bits ^ 0x7FFFFFFF) : bits;
}

template <class Entry>
std::vector<Entry> same_model_sorted(std::span<const Entry> entries, bool (*same)(const Entry&, const Entry&)) {
    // Needs at least one entry. Only those of the first entry's model are kept, since coefficients
    // of different models cannot be blended; equal focal lengths stay in stored order.
    std::vector<Entry> out;
    for (const Entry& e : entries)
        if (same(e, entries.front())) out.push_back(e);
    std::stable_sort(out.begin(), out.end(),
                     [](const Entry& a, const Entry& b) { return total_order_key(a.focal) < total_order_key(b.focal); });
    return out;
}

// The coefficients at focal length `f`: linear between the entries around it, the nearest
// one beyond the calibrated range, none for a NaN.
template <class Entry, size_t N>
bool interpolate_focal(const std::vector<Entry>& sorted, float f, std::array<float, N>& out) {
    const Entry* lower = nullptr;
    const Entry* upper = nullptr;
    for (const Entry& e : sorted) {
        if (e.focal <= f) lower = &e;
        if (!upper && e.focal >= f) upper = &e;
    }
    if (!lower && !upper) return false;
    // On an exact hit both ends share one focal length, so the division by zero is avoided and the
    // last of any duplicates is used. Between 24 and 70, f = 47 gives t = 0.5.
    if (lower && upper && upper->focal > lower->focal) {
        const float t = (f - lower->focal) / (upper->focal - lower->focal);
        for (size_t i = 0; i < N; ++i) out[i] = lower->c[i] + (upper->c[i] - lower->c[i]) * t;
    } else {
        const Entry* one = lower ? lower : upper;
        for (size_t i = 0; i < N; ++i) out[i] = one->c[i];
    }
    return true;
}

void interpolate_distortion(const LensProfile& lens, float focal, LensCorrection& out) {
    if (lens.distortion.empty()) return;
    const auto sorted = same_model_sorted<DistortionModel>(
        lens.distortion, [](const DistortionModel& a, const DistortionModel& b) { return a.kind == b.kind; });
    std::array<float, 3> c{};
    if (!interpolate_focal(sorted, focal, c)) return;
    out.distortion_on = 1;
    // For Ptlens and Poly3 the constant term makes the polynomial 1 at r = 1; Poly5 is 1 at the
    // centre instead.
    switch (sorted.front().kind) {
        case DistortionKind::Ptlens: out.distortion = {1.f - c[0] - c[1] - c[2], c[2], c[1], c[0], 0.f}; break;
        case DistortionKind::Poly3: out.distortion = {1.f - c[0], 0.f, c[0], 0.f, 0.f}; break;
        case DistortionKind::Poly5: out.distortion = {1.f, 0.f, c[0], 0.f, c[1]}; break;
    }
}

void interpolate_tca(const LensProfile& lens, float focal, LensCorrection& out) {
    if (lens.tca.empty()) return;
    const auto sorted =
        same_model_sorted<TcaModel>(lens.tca, [](const TcaModel& a, const TcaModel& b) { return a.poly3 == b.poly3; });
    if (!interpolate_focal(sorted, focal, out.tca)) return;
    out.tca_on = 1;
}

void interpolate_vignetting(const LensProfile& lens, float focal, float aperture, LensCorrection& out) {
    if (lens.vignetting.empty()) return;
    // With no usable focal length the range comes back inverted and both ends become 50, which
    // turns the focal axis off; u is then not finite and must stay unused.
    const auto [lo, hi] = lens_focal_range(lens);
    const float fmin = hi < lo ? 50.f : lo;
    const float fmax = lo > hi ? 50.f : hi;
    const bool focal_axis = fmax > fmin;
    const float u = (focal - fmin) / (fmax - fmin);
    const float v = 4.f / std::max(aperture, 0.1f);
    float weights = 0, s1 = 0, s2 = 0, s3 = 0;
    float nearest = std::numeric_limits<float>::infinity();
    for (const VignettingCalibration& e : lens.vignetting) {
        const float ve = 4.f / std::max(e.aperture, 0.1f);
        // The distance axis aims at a focus distance of 1000, where this term is about 0; an entry
        // at 10 lies about 0.01 off.
        const float we = 0.1f / std::max(e.distance, 0.01f) - 0.0001f;
        float d;
        if (focal_axis) {
            const float ue = (e.focal - fmin) / (fmax - fmin);
            d = std::sqrt((ue - u) * (ue - u) + (ve - v) * (ve - v) + we * we);
        } else {
            d = std::sqrt((ve - v) * (ve - v) + we * we);
        }
        // A match this close is taken whole, because its weight below would swamp the sums or be
        // infinite.
        if (d < 0.0001f) {
            out.vignetting = {e.k1, e.k2, e.k3};
            out.vignetting_on = 1;
            return;
        }
        const float w = 1.f / std::pow(d, 3.5f);
        weights += w;
        s1 += w * e.k1;
        s2 += w * e.k2;
        s3 += w * e.k3;
        if (d < nearest) nearest = d;
    }
    // With no entry near enough vignetting stays off: aperture 2 against a closest entry at 8 is
    // already 1.5 apart.
    if (nearest > 1.f) return;
    if (weights > 0.f) {
        out.vignetting = {s1 / weights, s2 / weights, s3 / weights};
        out.vignetting_on = 1;
    }
}

// Whether zoom s keeps every border point inside the frame after the distortion.
bool scale_fits(const LensCorrection& c, float hw, float hh, float s) {
    const auto fits = [&](float px, float py) {
        const float qx = px * s, qy = py * s;
        const float r = std::sqrt(qx * qx + qy * qy) / c.distortion_radius;
        const float f = c.distortion[0] + c.distortion[1] * r + c.distortion[2] * r * r +
                        c.distortion[3] * r * r * r + c.distortion[4] * r * r * r * r;
        return std::abs(qx * f) <= hw + 0.5f && std::abs(qy * f) <= hh + 0.5f;
    };
    // Tests 33 points along each side, corners included, since a curved border can leave the frame
    // between the corners.
    for (int i = 0; i <= 32; ++i) {
        const float e = float(i) / 32.f * 2.f - 1.f;
        if (!fits(hw * e, -hh) || !fits(hw * e, hh) || !fits(-hw, hh * e) || !fits(hw, hh * e)) return false;
    }
    return true;
}

}  // namespace

std::pair<float, float> lens_focal_range(std::span<const DistortionModel> distortion, std::span<const TcaModel> tca,
                                         std::span<const VignettingCalibration> vignetting,
                                         std::pair<float, float> start) {
    auto take = [&](float f) {
        if (std::isnan(f)) return;
        start.first = std::min(start.first, f);
        start.second = std::max(start.second, f);
    };
    for (const auto& e : distortion) take(e.focal);
    for (const auto& e : tca) take(e.focal);
    for (const auto& e : vignetting) take(e.focal);
    return start;
}

std::pair<float, float> lens_focal_range(const LensProfile& lens) {
    // Starts inverted so that the first entry sets the low end; without entries it stays inverted,
    // which interpolate_vignetting relies on.
    return lens_focal_range(lens.distortion, lens.tca, lens.vignetting, {kLargestFiniteFloat, 0.f});
}

LensCorrection interpolate_lens_calibration(const LensProfile& lens, float focal, float aperture, float camera_crop,
                                            uint32_t width, uint32_t height) {
    LensCorrection out;
    interpolate_distortion(lens, focal, out);
    interpolate_tca(lens, focal, out);
    interpolate_vignetting(lens, focal, aperture, out);
    const float crop = camera_crop > 0.f ? camera_crop : lens.crop;
    // Pixels per millimetre on the sensor: 6000 × 4000 at crop 1.5 gives 250. With a lens crop and
    // aspect of 1.5 the distortion radius is then 2000, half the picture height, and the
    // vignetting radius about 3606, half the diagonal.
    const float image = std::hypot(float(std::max(width, 1u)), float(std::max(height, 1u))) * crop / kFullFrameDiagonal;
    out.distortion_radius = image * (kFullFrameDiagonal / (lens.crop * std::hypot(lens.aspect, 1.f))) / 2.f;
    out.vignetting_radius = image * (kFullFrameDiagonal / lens.crop) / 2.f;
    return out;
}

float lens_auto_scale(const LensCorrection& correction, uint32_t width, uint32_t height) {
    if (correction.distortion_on == 0) return 1.f;
    const float hw = float(width) / 2.f, hh = float(height) / 2.f;
    // The bisection needs a lower end that fits; from here on lo is always a zoom that passed the
    // test. A final lo of 0.8 returns 1.25.
    if (!scale_fits(correction, hw, hh, 0.3f)) return 1.f;
    float lo = 0.3f, hi = 3.f;
    for (int i = 0; i < 40; ++i) {
        const float m = (hi + lo) * 0.5f;
        if (scale_fits(correction, hw, hh, m))
            lo = m;
        else
            hi = m;
    }
    return 1.f / lo;
}

}  // namespace orvane
