#pragma once
// The body shared by the raster decoder targets (png_decode_fuzz.cpp, …): the bytes are
// decoded as one format, exactly as the open dispatcher hands them over after
// recognising it. Every input must end in an image or an error; an image must hold the
// samples its size and layout say, in the one sample vector of its layout.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "io/flat/image_decode.h"

namespace orvane::fuzz {

inline int decode_as(FlatImageFormat format, const uint8_t* data, size_t size) {
    auto image = decode_image_bytes_as(format, std::span<const uint8_t>(data, size));
    if (!image.ok()) return 0;
    const uint64_t samples = image->sample_count();
    const uint64_t filled = layout_is_8bit(image->layout)    ? image->u8.size()
                            : layout_is_16bit(image->layout) ? image->u16.size()
                                                             : image->f32.size();
    if (image->width == 0 || image->height == 0 || filled != samples) std::abort();
    if (uint64_t(image->width) * image->height > kMaxDecodedPixels) std::abort();
    return 0;
}

}  // namespace orvane::fuzz
