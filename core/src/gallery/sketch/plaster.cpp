/*
 * Thresholds a smoothed grey into a 0 / 255 mask and derives two planes from it: a blurred relief
 * lit from the given direction, and a soft cover. Their product is the mix from foreground to
 * background. Light from straight left or straight above takes its own path in double precision,
 * the other directions an integer one. A raised stop yields an empty result.
 */
#include "gallery/sketch/plaster.h"

#include <algorithm>
#include <cmath>

#include "base/cancel_flag.h"
#include "base/numeric.h"
#include "gallery/gallery_channel_planes.h"
#include "gallery/gallery_planes.h"
#include "gallery/gallery_relief.h"
#include "gallery/sketch/sketch_mix.h"
#include "pixels/gallery_levels.h"

namespace orvane {

int32_t plaster_threshold(int32_t balance) {
    // The product is rounded to a float before the truncation, which matters: 20 gives 102 and so
    // 100, though 20 times the float 5.1 lies just below 102. Balance 0 is lifted from −2 to 0,
    // and 50 is cut from 253 to 252.
    return std::clamp(saturate_cast<int32_t>(std::trunc(double(float(balance) * 5.1f))) - 2, 0, 252);
}

GalleryPixels apply_plaster(const GalleryBuffer& buffer, int32_t balance, uint32_t smoothness, LightStep light,
                            const Rect& work, const OpContext& context) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height;
    std::vector<float> grey = grey_mean_333(buffer.pixels);
    floor_plane(grey);
    std::vector<uint32_t> level(grey.size());
    for (size_t i = 0; i < grey.size(); ++i) level[i] = saturate_cast<uint32_t>(double(grey[i]));
    // The two reaches add up to smoothness − 1, for example 3 and 2 at 6; at 1 the levels stay as
    // they are.
    if (smoothness >= 2) level = box_mean_u32(level, w, h, smoothness / 2, smoothness - 1 - smoothness / 2);
    if (stop_raised()) return {};

    const uint32_t threshold = uint32_t(plaster_threshold(balance));
    std::vector<uint32_t> mask(level.size());
    for (size_t i = 0; i < level.size(); ++i) mask[i] = level[i] < threshold ? 0u : 255u;

    // The mask's rounded shapes, then their relief towards the light.
    std::vector<uint32_t> shapes = box_mean_u32(mask, w, h, 2, 2);
    for (int pass = 0; pass < 3; ++pass) shapes = box_mean_u32(shapes, w, h, 1, 1);
    if (stop_raised()) return {};
    const bool left = light.dx == -1 && light.dy == 0, top = light.dx == 0 && light.dy == -1;
    std::vector<uint32_t> relief;
    if (left || top) {
        std::vector<double> slope = relief_plane(shapes, w, h, light.dx, light.dy, buffer.rect.x, buffer.rect.y, work);
        slope = box_mean_f64(slope, w, h, 5);
        slope = box_mean_f64(slope, w, h, 6);
        if (stop_raised()) return {};
        const double extent = left ? work.width : work.height;
        // This is 0.5 up to an extent of 256 and shrinks on longer ones, to about 0.13 at 1000.
        const double half_step = 255.0 / std::max(extent - 1.0, 255.0) * 0.5;
        relief.resize(slope.size());
        for (size_t i = 0; i < slope.size(); ++i)
            relief[i] = uint32_t(std::clamp(std::floor(slope[i] - half_step), 0.0, 254.0));
    } else {
        relief = light_relief_u32(shapes, w, h, light.dx, light.dy, work, buffer.rect.x, buffer.rect.y, true);
        relief = box_mean_u32(relief, w, h, 2, 2);
        relief = box_mean_u32(relief, w, h, 3, 2);
    }
    std::vector<uint32_t> cover = box_mean_u32(mask, w, h, 2, 1);
    cover = box_mean_u32(cover, w, h, 1, 2);
    if (stop_raised()) return {};

    std::vector<float> amount(relief.size());
    // Cover fades the relief to 0 inside the dark shapes, leaving them plain foreground; a cover
    // of 60 halves it, and 120 or more leaves it whole.
    for (size_t i = 0; i < relief.size(); ++i)
        amount[i] = (float(relief[i]) / 255.f) * std::min(float(cover[i]) / 120.f, 1.f);
    return mix_two_colours(buffer, amount, context.foreground, context.background);
}

}  // namespace orvane
