/*
 * Reduces dense RGBA to one brightness float per pixel, ignoring alpha and any incomplete last
 * pixel.
 */
#include "pixels/luma_plane.h"

namespace orvane {

std::vector<float> luma_plane(std::span<const float> rgba) {
    std::vector<float> out(rgba.size() / 4);
    for (size_t i = 0; i < out.size(); ++i) out[i] = luma_of_rgb(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]);
    return out;
}

}  // namespace orvane
