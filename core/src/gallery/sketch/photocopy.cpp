/*
 * Subtracts a once-averaged grey from a twice-averaged one and uses the scaled, clamped difference
 * as the amount of foreground mixed over the background colour.
 */
#include "gallery/sketch/photocopy.h"

#include <algorithm>

#include "gallery/gallery_channel_planes.h"
#include "gallery/gallery_planes.h"
#include "gallery/sketch/sketch_mix.h"
#include "pixels/gallery_levels.h"

namespace orvane {

GalleryPixels apply_photocopy(const GalleryBuffer& buffer, uint32_t detail, float darkness,
                              const OpContext& context) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height;
    std::vector<float> grey = grey_mean_333(buffer.pixels);
    // Every mean is floored so the planes stay on whole levels.
    floor_plane(grey);
    std::vector<float> wide = box_mean_f32(grey, w, h, detail);
    floor_plane(wide);
    wide = box_mean_f32(wide, w, h, detail);
    floor_plane(wide);
    std::vector<float> near = box_mean_f32(grey, w, h, 1);
    floor_plane(near);
    // Wide 120, near 100 and darkness 8 give 160 / 255, about 0.63 ink; a pixel lighter than its
    // surroundings goes negative and clamps to plain paper.
    for (size_t i = 0; i < near.size(); ++i) near[i] = std::clamp((wide[i] - near[i]) * darkness / 255.f, 0.f, 1.f);
    return mix_two_colours(buffer, near, context.background, context.foreground);
}

}  // namespace orvane
