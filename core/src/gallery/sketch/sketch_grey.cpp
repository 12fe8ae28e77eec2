#include "gallery/sketch/sketch_grey.h"

#include "gallery/gallery_channel_planes.h"
#include "gallery/gallery_planes.h"

namespace orvane {

std::vector<float> floored_grey_plane(const GalleryBuffer& buffer) {
    std::vector<float> grey = channel_plane_rounded(buffer.pixels, 0);
    const std::vector<float> green = channel_plane_rounded(buffer.pixels, 1);
    const std::vector<float> blue = channel_plane_rounded(buffer.pixels, 2);
    // The factor is 0.333, not a third: white comes to 254.
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = (blue[i] + (green[i] + grey[i])) * 0.333f;
    floor_plane(grey);
    return grey;
}

}  // namespace orvane
