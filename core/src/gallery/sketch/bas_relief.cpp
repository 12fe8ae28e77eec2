/*
 * Blurs the grey plane, derives a relief level from its slopes and uses that level as the mix
 * between the foreground and background colours. Light straight from the left or top at smoothness
 * 2 or more goes through a floating-point slope; every other case goes through the integer relief.
 * Both branches fill the same amount plane.
 */
#include "gallery/sketch/bas_relief.h"

#include <algorithm>
#include <cmath>

#include "gallery/gallery_planes.h"
#include "gallery/gallery_relief.h"
#include "gallery/sketch/sketch_mix.h"

namespace orvane {

std::vector<uint32_t> box_blur_u32_twice(std::vector<uint32_t> plane, int32_t width, int32_t height, uint32_t n) {
    // This return also keeps n = 0 from wrapping in n - 1 - n / 2. A window of 4 takes 2 before
    // and 1 after; a window of 5 takes 2 on each side.
    if (n < 2) return plane;
    for (int pass = 0; pass < 2; ++pass) plane = box_mean_u32(plane, width, height, n / 2, n - 1 - n / 2);
    return plane;
}

GalleryPixels apply_bas_relief(const GalleryBuffer& buffer, uint32_t detail, uint32_t smoothness, LightStep light,
                               const Rect& work, const OpContext& context) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height;
    // Detail 15 gives a window of 1 and so no blur, detail 1 a window of 15. A detail above 16
    // would wrap the unsigned subtraction.
    const std::vector<uint32_t> grey = box_blur_u32_twice(grey_plane_u32(buffer), w, h, 16 - detail);
    std::vector<float> amount(buffer.pixel_count());

    // A light from the left or above is lit from the opposite side and its tones flipped.
    const bool smooth = smoothness >= 2;
    const bool flip = smooth && (light.dx < 0 || (light.dx == 0 && light.dy < 0));
    const int32_t lx = flip ? -light.dx : light.dx, ly = flip ? -light.dy : light.dy;
    const bool left = light.dx == -1 && light.dy == 0, top = light.dx == 0 && light.dy == -1;

    if (smooth && (left || top)) {
        // Straight from the side: the float slope, smoothed, decides every pixel.
        std::vector<double> slope = relief_plane(grey, w, h, light.dx, light.dy, buffer.rect.x, buffer.rect.y, work);
        for (int pass = 0; pass < 2; ++pass) slope = box_mean_f64(slope, w, h, int32_t(smoothness));
        const double extent = top ? work.height : work.width;
        // The lift is 1 for an extent up to 256 and shrinks beyond that: 511 gives 0.5.
        const double step = 255.0 / std::max(extent - 1.0, 255.0);
        for (size_t i = 0; i < slope.size(); ++i)
            amount[i] = float(std::clamp(std::floor(slope[i] + step), 0.0, 254.0)) / 255.f;
    } else {
        const std::vector<uint32_t> height = box_blur_u32_twice(
            light_relief_u32(grey, w, h, lx, ly, work, buffer.rect.x, buffer.rect.y, smoothness > 1), w, h, smoothness);
        for (size_t i = 0; i < height.size(); ++i) {
            // Mirrors the level about 254, so 10 becomes 244; the test stops a level of 255 from
            // wrapping below zero.
            const uint32_t c = flip ? (height[i] < 254 ? 254 - height[i] : 0) : height[i];
            amount[i] = float(c) / 255.f;
        }
    }
    return mix_two_colours(buffer, amount, context.foreground, context.background);
}

}  // namespace orvane
