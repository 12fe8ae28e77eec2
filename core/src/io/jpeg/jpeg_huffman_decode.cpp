/*
 * Builds a Huffman decoding table from code counts and symbols, then reads symbols with it: one
 * 8-bit lookup settles the short codes, and longer ones are found by comparing growing prefixes
 * with the largest code of each length.
 */
#include "io/jpeg/jpeg_huffman_decode.h"

namespace orvane {

std::optional<HuffmanDecodeTable> build_huffman_decode_table(std::span<const uint8_t, 16> counts,
                                                             std::span<const uint8_t> symbols) {
    HuffmanDecodeTable t;
    t.symbols.assign(symbols.begin(), symbols.end());
    t.max_code.fill(-1);
    int64_t code = 0;
    int64_t k = 0;
    for (int n = 1; n <= 16; ++n) {
        const int64_t c = counts[size_t(n - 1)];
        if (c > 0) {
            // If length 3 starts at code 6 with three symbols before it, the offset is -3 and code
            // 6 finds symbol 3.
            t.value_offset[size_t(n)] = int32_t(k - code);
            if (n <= 8) {
                const int64_t span = int64_t(1) << (8 - n);
                // Three 1-bit codes would need 384 of the 256 entries, so such counts are refused.
                if ((code + c) * span > 256) return std::nullopt;
                for (int64_t i = 0; i < c; ++i) {
                    // The length in the high byte is at least 1, so an entry of 0 means no short
                    // code.
                    const uint16_t entry = uint16_t(n * 256 + symbols[size_t(k + i)]);
                    for (int64_t e = 0; e < span; ++e) t.fast[size_t((code + i) * span + e)] = entry;
                }
            }
            t.max_code[size_t(n)] = int32_t(code + c - 1);
            k += c;
        }
        code = (code + c) * 2;
    }
    return t;
}

int decode_huffman_symbol(const HuffmanDecodeTable& t, JpegBitReader& r) {
    const uint32_t look = peek_jpeg_bits(r, 8);
    const uint16_t e = t.fast[look];
    if (e != 0) {
        r.bits -= e >> 8;
        return e & 0xFF;
    }
    for (int n = 9; n <= 16; ++n) {
        const int32_t code = int32_t(peek_jpeg_bits(r, n));
        // Lengths without codes hold -1 and never match.
        if (code <= t.max_code[size_t(n)]) {
            const int64_t index = int64_t(code) + t.value_offset[size_t(n)];
            if (index < 0 || index >= int64_t(t.symbols.size())) return -1;
            r.bits -= n;
            return t.symbols[size_t(index)];
        }
    }
    return -1;
}

}  // namespace orvane
