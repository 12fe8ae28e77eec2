#include "io/flat/bmp_rle.h"

#include <algorithm>
#include <cstddef>

namespace orvane {

BmpRleEnd walk_bmp_rle(std::span<const uint8_t> data, uint32_t width, uint32_t height, bool four_bit,
                       std::span<uint8_t> indices) {
    const bool store = !indices.empty();
    uint64_t x = 0, row = 0;
    size_t pos = 0;
    // The picture is whole once the cursor has left the last row or stands at its end.
    const auto whole = [&] { return row >= height || (row + 1 == height && x >= width); };
    // Pixel `i` of a packet whose bytes start at `p`: two to a byte in RLE4, high nibble first.
    const auto nibble = [&](const uint8_t* p, uint64_t i) -> uint8_t {
        if (!four_bit) return p[i];
        const uint8_t b = p[i / 2];
        return i % 2 == 0 ? uint8_t(b >> 4) : uint8_t(b & 0x0F);
    };
    while (!whole()) {
        if (data.size() - pos < 2) return BmpRleEnd::DataRanOut;
        const uint8_t count = data[pos], code = data[pos + 1];
        pos += 2;
        if (count > 0) {
            // A run repeats the byte (RLE4: its two nibbles in turn).
            const uint64_t n = x < width ? std::min<uint64_t>(count, width - x) : 0;
            if (store) {
                uint8_t* out = indices.data() + row * width + x;
                for (uint64_t i = 0; i < n; ++i) out[i] = nibble(&code, four_bit ? i % 2 : 0);
            }
            x += n;
            continue;
        }
        if (code == 0) {  // end of line
            x = 0;
            ++row;
        } else if (code == 1) {  // end of bitmap
            return whole() ? BmpRleEnd::Complete : BmpRleEnd::EndedEarly;
        } else if (code == 2) {  // delta: right and down (up the picture) by the next two bytes
            if (data.size() - pos < 2) return BmpRleEnd::DataRanOut;
            x += data[pos];
            row += data[pos + 1];
            pos += 2;
        } else {  // `code` pixels stored as they are, padded to a whole 16-bit word
            const size_t stored = four_bit ? (size_t(code) + 1) / 2 : code;
            if (data.size() - pos < stored) return BmpRleEnd::DataRanOut;
            const uint64_t n = x < width && row < height ? std::min<uint64_t>(code, width - x) : 0;
            if (store) {
                uint8_t* out = indices.data() + row * width + x;
                for (uint64_t i = 0; i < n; ++i) out[i] = nibble(data.data() + pos, i);
            }
            x += code;
            pos += std::min(data.size() - pos, stored + stored % 2);
        }
    }
    return BmpRleEnd::Complete;
}

}  // namespace orvane
