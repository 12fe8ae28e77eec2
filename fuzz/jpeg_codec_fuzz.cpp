// libFuzzer entry for the JPEG files the own decoder leaves to libjpeg-turbo: the codec's
// picture, the ICC profile joined from its APP2 chunks and the EXIF orientation applied
// as the open applies it. A picture must hold its samples, turned or not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "io/flat/image_decode_metadata.h"
#include "io/jpeg/image_decode_jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    // The open hands over only files that begin with FF D8.
    std::vector<uint8_t> file = {0xFF, 0xD8};
    file.insert(file.end(), data, data + size);
    (void)jpeg_icc_profile(file);
    Result<DecodedImage> image = decode_jpeg_with_codec(file);
    if (!image) return 0;
    if (image->u8.size() != image->sample_count()) std::abort();
    const uint64_t pixels = uint64_t(image->width) * image->height;
    if (const std::optional<std::vector<uint8_t>> exif = extract_exif_block(file))
        if (const std::optional<uint16_t> orientation = exif_orientation(*exif))
            orient_decoded_image(*image, *orientation);
    if (uint64_t(image->width) * image->height != pixels || image->u8.size() != image->sample_count()) std::abort();
    return 0;
}
