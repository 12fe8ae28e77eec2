/*
 * Turns the blurred grey plane into a horizontal and a vertical offset per pixel, smooths both
 * maps if asked, and reads the highlight's brightness from the length of the offset pair. Offsets
 * are measured from the work rectangle's centre in document coordinates, which is why the buffer's
 * origin is added to pixel positions. Each stage needs the whole plane of the one before.
 */
#include "gallery/artistic/plastic_wrap.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "gallery/artistic/artistic_pixels.h"
#include "gallery/gallery_planes.h"
#include "gallery/slope_offsets.h"

namespace orvane {
namespace {

// Keeps rounding noise from pushing an exact whole number up by one in ceil or down by one in
// floor.
constexpr double kTiny = 1e-9;

void smooth_and_floor(std::vector<double>& map, int32_t w, int32_t h, int32_t n) {
    map = box_mean_f64(map, w, h, n);
    floor_plane_f64(map);
}

}  // namespace

GalleryPixels apply_plastic_wrap(const GalleryBuffer& buffer, const PlasticWrapSettings& s) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height;
    if (w <= 0 || h <= 0) return {buffer.pixels.begin(), buffer.pixels.end()};
    std::vector<uint32_t> luma = grey_plane_u32(buffer);
    // The window shrinks as detail grows: detail 6 gives 10, split into 5 before and 4 after, and
    // from 15 on there is no blur. Signed, so a large detail goes negative instead of wrapping.
    const int64_t k = 16 - int64_t(s.detail);
    if (k >= 2)
        for (int pass = 0; pass < 2; ++pass) luma = box_mean_u32(luma, w, h, uint32_t(k / 2), uint32_t(k - 1 - k / 2));
    if (stop_raised()) return {};

    const double cx = double(s.work.x) + double(s.work.width / 2), cy = double(s.work.y) + double(s.work.height / 2);
    const double qx = double(s.work.width) * 0.25, qy = double(s.work.height) * 0.25;
    // The lowest offsets allowed: centre plus offset never lies left of or above the target's
    // origin.
    const double floor_x = -(cx - double(s.target.x)), floor_y = -(cy - double(s.target.y));
    std::vector<double> ox(luma.size()), oy(luma.size());
    stoppable_for_index(size_t(h), [&](size_t yi) {
        const int32_t y = int32_t(yi);
        for (int32_t x = 0; x < w; ++x) {
            const size_t i = yi * size_t(w) + size_t(x);
            const double gx = x == 0 ? 0.0 : luminance_slope(luma[i], luma[i - 1]);
            const double gy = y == 0 ? 0.0 : luminance_slope(luma[i], luma[i - size_t(w)]);
            ox[i] = std::max(slope_offset(gx, qx, double(x) + buffer.rect.x - cx), floor_x);
            oy[i] = std::max(slope_offset(gy, qy, double(y) + buffer.rect.y - cy), floor_y);
        }
    });
    if (stop_raised()) return {};
    if (s.smoothness > 1)
        for (int pass = 0; pass < 2; ++pass) {
            smooth_and_floor(ox, w, h, int32_t(s.smoothness));
            smooth_and_floor(oy, w, h, int32_t(s.smoothness));
        }

    const double radius = double(std::min(s.work.width, s.work.height)) * 0.5;
    const double strength = std::floor(s.highlight * 12.75 + 0.5);
    if (stop_raised()) return {};
    std::vector<Rgb8i> colours = straight_colours(buffer);
    stoppable_for_index(size_t(h), [&](size_t y) {
        for (size_t i = y * size_t(w); i < (y + 1) * size_t(w); ++i) {
            const double a = std::fabs(ox[i]), b = std::fabs(oy[i]);
            // The larger plus half the smaller approximates the distance without a root: 30 and 40
            // give 55, where the true length is 50.
            const double d = std::floor(std::max(a, b) + 0.5 * std::min(a, b) + 0.5);
            const double v = std::max(0.0, std::ceil((1.0 - d / radius) * 255.0 - kTiny));
            const double weight = std::floor(strength * v / 255.0 + kTiny);
            // Moves the channel towards v, so one brighter than v gets darker. With strength 128
            // and v = 115 the weight is 57, and a channel of 50 becomes 50 + 14 = 64.
            for (int32_t& c : colours[i])
                c = int32_t(std::clamp(double(c) + std::floor(weight * (v - double(c)) / 255.0 + kTiny), 0.0, 255.0));
        }
    });
    return write_straight_colours(buffer, colours);
}

}  // namespace orvane
