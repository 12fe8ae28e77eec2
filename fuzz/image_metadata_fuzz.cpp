// libFuzzer entry for the metadata readers of flat image files: the embedded ICC profile
// (JPEG APP2 chunks, PNG iCCP, TIFF, WebP ICCP), the EXIF block and its orientation, and
// the resolution. Any bytes end in an answer or none; a profile stays within its cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "io/flat/image_decode_metadata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    const std::span<const uint8_t> bytes(data, size);
    if (auto icc = find_embedded_icc_profile(bytes); icc && icc->size() > kMaxInflatedIccBytes) std::abort();
    if (auto exif = extract_exif_block(bytes)) (void)exif_orientation(*exif);
    (void)exif_orientation(bytes);
    (void)image_resolution_dpi(bytes);
    return 0;
}
