#pragma once
// TIFF samples of any depth and kind that the decoder reads itself, turned into the layout
// that matches the file: grey (min-is-black or min-is-white), RGB, palette, CMYK and CIE
// L*a*b*, unsigned, signed or floating point, contiguous or one plane per sample.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "io/flat/image_decode.h"

namespace orvane {

struct TiffSampleFormat {
    uint32_t width = 0, height = 0;
    uint16_t bits = 1;      // per sample
    uint16_t samples = 1;   // per pixel, extra samples included
    bool alpha = false;     // the first extra sample is alpha (needs an extra sample)
    uint16_t format = 1;    // SampleFormat: 1 unsigned, 2 signed, 3 floating point
    uint16_t photometric = 1;
    bool separate = false;  // one plane per sample
    std::array<const uint16_t*, 3> colormap{};  // palette: 2^bits entries per channel
};

// The layout the converter delivers, or none for kinds it does not read.
std::optional<PixelLayout> tiff_converted_layout(const TiffSampleFormat& f);

// Bits of one stored pixel in a plane: all samples when contiguous, one when separate.
uint64_t tiff_plane_pixel_bits(const TiffSampleFormat& f);
// The planes the converter reads: the one of a contiguous image, else those of the
// colours and the alpha (planes of further extra samples are never read).
uint32_t tiff_planes_read(const TiffSampleFormat& f);

// Converts the stored planes (rows as read_tiff_plane gives them, tiff_planes_read of
// them) into `out`, an image
// allocated with tiff_converted_layout's layout. Signed samples are mapped by their sign
// (the most negative value to 0, the largest to the top); alpha stays as stored.
void convert_tiff_samples(const TiffSampleFormat& f, const std::vector<std::vector<uint8_t>>& planes,
                          DecodedImage& out);

}  // namespace orvane
