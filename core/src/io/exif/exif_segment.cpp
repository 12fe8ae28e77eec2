#include "io/exif/exif_segment.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"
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
        const size_t app0_len = ByteReader(jpeg).u16_be_at(4);
        // The length counts its own two bytes; less would put the segment inside APP0.
        if (app0_len < 2 || 4 + app0_len > jpeg.size()) return unchanged;
        at = 4 + app0_len;
    }
    const size_t seg_len = block.size() + 8;
    std::vector<uint8_t> out;
    out.reserve(jpeg.size() + seg_len + 2);
    ByteWriter w(out);
    w.put_bytes(jpeg.first(at));
    w.put_u8(0xFF);
    w.put_u8(0xE1);
    w.put_u16_be(uint16_t(seg_len));
    w.put_text("Exif");
    w.put_zeros(2);
    w.put_bytes(block);
    w.put_bytes(jpeg.subspan(at));
    return out;
}

}  // namespace orvane
