#pragma once
// Underpainting: every channel pushed to a local light or dark percentile (light where the
// neighbourhood's brightness median lies above its mean), softened by a box mean and
// lifted by the texture's relief.
#include <cstdint>
#include <span>
#include <vector>

#include "gallery/gallery_buffer.h"
#include "gallery/gallery_texture.h"

namespace orvane {

// Per pixel 1 where the median of the colour sums in its s × s window lies above their
// mean (over the sums within ±120 of its own, or all when those hold under 0.3 s²).
// Here and below, under a raised stop flag rows may stay zero (the caller checks it).
std::vector<uint8_t> brightness_skew_flags(std::span<const uint16_t> sums, int32_t width, int32_t height, int32_t s);

// Per pixel the high (flag 1) or low (flag 0) percentile of the channel in its s × s
// window, over the values within ±40 of its own (or all when those hold under 0.3 s²).
std::vector<float> picked_channel_percentiles(std::span<const uint8_t> channel, std::span<const uint8_t> flags,
                                              int32_t width, int32_t height, int32_t s);

GalleryPixels apply_underpainting(const GalleryBuffer& buffer, float brush, float coverage,
                                  const GalleryTextureState& texture);

}  // namespace orvane
