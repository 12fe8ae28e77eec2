// libFuzzer entry for a package's stored thumbnail: any bytes as a package, its
// "thumbnail.png" member taken out and decoded as the file browser's thumbnail is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "io/flat/png_file.h"
#include "io/native/native_package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    auto stored = read_native_thumbnail_bytes(std::span<const uint8_t>(data, size));
    if (!stored || !stored->has_value()) return 0;
    Result<DecodedImage> image = decode_png(**stored);
    if (!image) return 0;
    const uint64_t filled = layout_is_8bit(image->layout) ? image->u8.size() : image->u16.size();
    if (filled != image->sample_count()) std::abort();
    return 0;
}
