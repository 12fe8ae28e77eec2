/*
 * Decodes PackBits by walking header bytes, either into a full buffer or keeping only every
 * stride-th byte. Stride 1 takes a separate path that copies whole runs. Both paths stop at the
 * wanted output size and ignore the data left over.
 */
#include "io/psd/packbits.h"

#include <algorithm>

namespace orvane {

namespace {

// The whole output (stride 1), runs copied and filled at once.
bool unpack_bits_whole(std::span<const uint8_t> data, size_t count, uint8_t* out) {
    size_t produced = 0;
    size_t i = 0;
    while (i < data.size() && produced < count) {
        const uint8_t n = data[i++];
        // A header below 128 means n + 1 literal bytes, one above 128 means 257 - n copies of the
        // next byte, and 128 itself does nothing: 2 copies three bytes, 254 repeats one three
        // times.
        if (n < 128) {
            // A literal run cut off by the end of the data gives what is there; only a repeat
            // without its value fails.
            const size_t run = std::min<size_t>(size_t(n) + 1, data.size() - i);
            const size_t kept = std::min(run, count - produced);
            std::copy_n(data.data() + i, kept, out + produced);
            produced += kept;
            i += run;
        } else if (n > 128) {
            if (i >= data.size()) return false;
            const size_t kept = std::min<size_t>(size_t(257 - n), count - produced);
            std::fill_n(out + produced, kept, data[i++]);
            produced += kept;
        }
    }
    std::fill(out + produced, out + count, uint8_t(0));
    return true;
}

}  // namespace

bool unpack_bits_sampled(std::span<const uint8_t> data, uint64_t stride, size_t count, uint8_t* out) {
    if (stride == 1) return unpack_bits_whole(data, count, out);
    std::fill(out, out + count, uint8_t(0));
    const uint64_t expected = stride * count;
    uint64_t produced = 0;
    const auto emit = [&](uint8_t v) {
        // With stride 4 and count 2, output bytes 0 and 4 are kept and decoding stops after 8.
        if (produced % stride == 0) out[produced / stride] = v;
        ++produced;
    };
    size_t i = 0;
    while (i < data.size() && produced < expected) {
        const uint8_t n = data[i++];
        if (n < 128) {
            const size_t run = std::min<size_t>(size_t(n) + 1, data.size() - i);
            for (size_t k = 0; k < run && produced < expected; ++k) emit(data[i + k]);
            i += run;
        } else if (n > 128) {
            if (i >= data.size()) return false;
            const uint8_t v = data[i++];
            for (int k = 0; k < 257 - n && produced < expected; ++k) emit(v);
        }
    }
    return true;
}

Result<std::vector<uint8_t>> unpack_bits(std::span<const uint8_t> data, size_t expected) {
    std::vector<uint8_t> out(expected);
    if (!unpack_bits_sampled(data, 1, expected, out.data())) return CoreError::format("PSD: truncated RLE run");
    return out;
}

}  // namespace orvane
