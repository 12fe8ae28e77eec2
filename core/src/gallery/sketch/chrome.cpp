/*
 * Gives each pixel the blurred grey found at a point set by the slopes of the blurred luminance.
 * The slopes become offset maps ox and oy, which are smoothed, while a second blur prepares the
 * grey plane that the last loop samples. Work rectangle positions are in document coordinates and
 * plane indices in buffer coordinates, so the buffer origin is subtracted before each lookup. A
 * stop noticed between stages returns an empty vector.
 */
#include "gallery/sketch/chrome.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "gallery/gallery_planes.h"
#include "gallery/sketch/bas_relief.h"
#include "gallery/slope_offsets.h"

namespace orvane {
namespace {

// Box means of width n, each followed by a floor; the small lift keeps means that land a
// hair under a whole number on it.
void smooth_twice(std::vector<double>& map, int32_t w, int32_t h, int32_t n, double lift) {
    // A stop can leave the map only partly smoothed, so the caller must check the flag again
    // before using it.
    for (int pass = 0; pass < 2; ++pass) {
        map = box_mean_f64(map, w, h, n);
        floor_lifted_plane_f64(map, lift);
        if (stop_raised()) return;
    }
}

}  // namespace

std::vector<float> apply_chrome(const GalleryBuffer& buffer, uint32_t detail, uint32_t smoothness, const Rect& work) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height;
    const int64_t bx0 = buffer.rect.x, by0 = buffer.rect.y;
    // Sampling bounds in buffer coordinates; W missing the buffer leaves nothing to sample.
    const int64_t x0 = std::max<int64_t>(work.x - bx0, 0), x1 = std::min<int64_t>(work.x - bx0 + work.width - 1, w - 1);
    const int64_t y0 = std::max<int64_t>(work.y - by0, 0), y1 = std::min<int64_t>(work.y - by0 + work.height - 1, h - 1);
    // Past this test W and the buffer overlap, which is what keeps the clamped u and v below
    // inside the plane.
    if (w <= 0 || h <= 0 || work.width <= 0 || work.height <= 0 || x0 > x1 || y0 > y1)
        return {buffer.pixels.begin(), buffer.pixels.end()};

    const std::vector<uint32_t> luma = grey_plane_u32(buffer);
    // Detail 10 gives a window of 5 and detail 0 one of 15. The cap keeps the unsigned subtraction
    // from wrapping.
    const uint32_t k = 15 - std::min<uint32_t>(detail, 15);
    const std::vector<uint32_t> blurred = box_blur_u32_twice(luma, w, h, k);
    if (stop_raised()) return {};

    const int64_t cx = int64_t(work.x) + work.width / 2, cy = int64_t(work.y) + work.height / 2;
    const double qx = double(work.width) * 0.25, qy = double(work.height) * 0.25;
    const int64_t right = int64_t(work.x) + work.width, bottom = int64_t(work.y) + work.height;
    const auto at = [&](int64_t u, int64_t v) { return blurred[size_t(v) * size_t(w) + size_t(u)]; };
    std::vector<double> ox(luma.size()), oy(luma.size());
    stoppable_for_index(size_t(h), [&](size_t yi) {
        const int64_t doc_y = by0 + int64_t(yi);
        // Slopes are read at the nearest point of W. Rows above W take its first row for
        // their offset too; rows below keep their own row there, without vertical slope.
        const int64_t Yw = std::clamp<int64_t>(doc_y, work.y, bottom - 1);
        // For a W covering rows 100 to 199, row 90 uses 100 for both Yw and Y, while row 210 reads
        // at 199 but keeps Y = 210.
        const int64_t Y = doc_y >= bottom ? doc_y : Yw;
        const int64_t v = Yw - by0;
        // The first row of W and the first row of the buffer have no usable row above; without the
        // v != 0 test, at(u, v - 1) would read before the plane.
        const bool sloped_y = doc_y < bottom && Yw > work.y && v != 0;
        for (int32_t x = 0; x < w; ++x) {
            const int64_t doc_x = bx0 + x;
            const int64_t Xw = std::clamp<int64_t>(doc_x, work.x, right - 1);
            const int64_t X = doc_x >= right ? doc_x : Xw;
            const int64_t u = Xw - bx0;
            const bool sloped_x = doc_x < right && Xw > work.x && u != 0;
            const double gx = sloped_x ? luminance_slope(at(u, v), at(u - 1, v)) : 0.0;
            const double gy = sloped_y ? luminance_slope(at(u, v), at(u, v - 1)) : 0.0;
            const size_t i = yi * size_t(w) + size_t(x);
            // The position is passed relative to W's centre, and the last loop adds the offset to
            // that same centre, not to the pixel.
            ox[i] = slope_offset(gx, qx, double(X - cx));
            oy[i] = slope_offset(gy, qy, double(Y - cy));
        }
    });
    if (stop_raised()) return {};
    const int32_t j = int32_t(std::min<uint32_t>(smoothness, 10)) + 5;
    smooth_twice(ox, w, h, j, 1e-9);
    smooth_twice(oy, w, h, j, 1e-9);

    std::vector<double> grey(luma.size());
    stoppable_row_chunks(h, 16, [&](int32_t r0, int32_t r1) {
        std::copy(luma.begin() + ptrdiff_t(r0) * w, luma.begin() + ptrdiff_t(r1) * w, grey.begin() + ptrdiff_t(r0) * w);
    });
    // Windows of 0 and 1 skip the blur, as they do in box_blur_u32_twice, and the plain luma is
    // sampled.
    if (k >= 2 && !stop_raised()) smooth_twice(grey, w, h, int32_t(k), 0.0);
    if (stop_raised()) return {};

    std::vector<float> out(buffer.pixels.size());
    const double ccx = double(cx - bx0), ccy = double(cy - by0);
    stoppable_for_index(size_t(h), [&](size_t y) {
        for (size_t i = y * size_t(w); i < (y + 1) * size_t(w); ++i) {
            // Clamping before the cast matters because a negative double has no valid size_t
            // value. With a centre of 50, an offset of −70 and x0 = 0, the sample comes from
            // column 0.
            const auto px = size_t(std::floor(std::clamp(ccx + ox[i], double(x0), double(x1))));
            const auto py = size_t(std::floor(std::clamp(ccy + oy[i], double(y0), double(y1))));
            const float g = float(std::clamp(grey[py * size_t(w) + px], 0.0, 255.0) / 255.0);
            const float a = buffer.pixels[4 * i + 3];
            // The grey comes from the sampled point but the alpha from the pixel itself, so the
            // image keeps its transparency shape.
            out[4 * i] = out[4 * i + 1] = out[4 * i + 2] = g * a;
            out[4 * i + 3] = a;
        }
    });
    return out;
}

}  // namespace orvane
