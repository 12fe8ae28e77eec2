#include "io/exif/exif_segment.h"

#include "io/exif/exif_writer.h"

namespace orvane {

std::vector<uint8_t> insert_exif_segment(std::span<const uint8_t> jpeg, std::span<const uint8_t> block) {
    std::vector<uint8_t> unchanged(jpeg.begin(), jpeg.end());
    if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return unchanged;
    // A longer block would wrap the 16-bit segment length and corrupt the file.
    if (block.size() > kMaxExifBlockBytes) return unchanged;
    size_t at = 2;
    if (jpeg.size() >= 4 && jpeg[2] == 0xFF && jpeg[3] == 0xE0) {
        if (jpeg.size() < 6) return unchanged;
        const size_t app0_len = size_t(jpeg[4]) << 8 | jpeg[5];
        // The length counts its own two bytes; less would put the segment inside APP0.
        if (app0_len < 2 || 4 + app0_len > jpeg.size()) return unchanged;
        at = 4 + app0_len;
    }
    const size_t seg_len = block.size() + 8;
    std::vector<uint8_t> out;
    out.reserve(jpeg.size() + seg_len + 2);
    out.insert(out.end(), jpeg.begin(), jpeg.begin() + ptrdiff_t(at));
    const uint8_t head[10] = {0xFF, 0xE1, uint8_t(seg_len >> 8), uint8_t(seg_len), 'E', 'x', 'i', 'f', 0, 0};
    out.insert(out.end(), head, head + 10);
    out.insert(out.end(), block.begin(), block.end());
    out.insert(out.end(), jpeg.begin() + ptrdiff_t(at), jpeg.end());
    return out;
}

}  // namespace orvane
