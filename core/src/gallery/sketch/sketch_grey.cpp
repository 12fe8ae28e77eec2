#include "gallery/sketch/sketch_grey.h"

#include "gallery/gallery_channel_planes.h"
#include "gallery/gallery_planes.h"
#include "pixels/gallery_levels.h"

namespace orvane {

std::vector<float> floored_grey_plane(const GalleryBuffer& buffer) {
    // The factor is 0.333, not a third: white comes to 254.
    std::vector<float> grey = grey_mean_333(buffer.pixels);
    floor_plane(grey);
    return grey;
}

}  // namespace orvane
