/*
 * Turns one stored PSD channel into a plane of big-endian samples and, in a second step, into
 * 8-bit samples. The stored bytes start with a two-byte compression code, which selects raw,
 * PackBits or ZIP decoding, the last with or without prediction. The claimed plane size is checked
 * against what the stored bytes could expand to before the plane is allocated. Short data is
 * padded with zeros in all forms, while damaged runs or streams are errors.
 */
#include "io/psd/psd_channels.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "base/memory_limits.h"
#include "io/flat/png_file.h"

#include "io/psd/packbits.h"
#include "io/psd/psd_cursor.h"
#include "pixels/byte_conversions.h"
#include "pixels/colour_transfer.h"

namespace orvane {
namespace {

// Inflates a zlib stream into at most `wanted` bytes; false when the stream is damaged
// or ends before its end marker.
bool inflate_into(std::span<const uint8_t> in, uint64_t wanted, std::vector<uint8_t>& out) {
    out.clear();
    // Reserves the full size at once, so the caller must have bounded `wanted` first.
    out.reserve(size_t(wanted));
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    std::vector<uint8_t> buffer(32 * 1024);
    z.next_in = const_cast<Bytef*>(in.data());
    bool good = false;
    uint64_t fed = 0;
    for (;;) {
        if (z.avail_in == 0 && fed < in.size()) {
            const uint64_t chunk = std::min<uint64_t>(in.size() - fed, 1u << 30);
            z.next_in = const_cast<Bytef*>(in.data() + fed);
            z.avail_in = uInt(chunk);
            fed += chunk;
        }
        z.next_out = buffer.data();
        z.avail_out = uInt(buffer.size());
        const int rc = inflate(&z, Z_NO_FLUSH);
        const size_t produced = buffer.size() - z.avail_out;
        // Output past `wanted` is dropped, but inflating goes on to the end marker, so damage
        // further along still fails the channel.
        const size_t keep = size_t(std::min<uint64_t>(produced, wanted - out.size()));
        out.insert(out.end(), buffer.begin(), buffer.begin() + keep);
        if (rc == Z_STREAM_END) {
            good = true;
            break;
        }
        if (rc != Z_OK) break;                              // damaged stream or no progress
        if (z.avail_in == 0 && fed >= in.size() && produced == 0) break;  // ended early
    }
    inflateEnd(&z);
    return good;
}

// Prediction stores differences to the left neighbour and restarts on each row. 16-bit rows are
// summed as whole samples, the other depths byte by byte.
void undo_prediction(std::vector<uint8_t>& plane, uint64_t row_bytes, uint32_t width, uint32_t depth) {
    if (row_bytes == 0) return;
    const uint64_t rows = plane.size() / row_bytes;
    std::vector<uint8_t> regrouped(depth == 32 ? size_t(row_bytes) : 0);
    for (uint64_t r = 0; r < rows; ++r) {
        uint8_t* row = plane.data() + r * row_bytes;
        if (depth == 16) {
            uint16_t sum = 0;
            for (uint64_t i = 0; i + 1 < row_bytes; i += 2) {
                // The sum wraps at 65536, as the differences do: 0x00FF followed by 0x0001 gives
                // 0x00FF, 0x0100.
                sum = uint16_t(sum + ((row[i] << 8) | row[i + 1]));
                row[i] = uint8_t(sum >> 8);
                row[i + 1] = uint8_t(sum);
            }
            continue;
        }
        for (uint64_t i = 1; i < row_bytes; ++i) row[i] = uint8_t(row[i] + row[i - 1]);
        if (depth != 32) continue;
        for (uint64_t k = 0; k < width; ++k) {
            // A 32-bit row holds the first bytes of all samples, then all second bytes and so on.
            // For width 2, sample 0 is gathered from bytes 0, 2, 4 and 6. The separate buffer is
            // needed because the row is still being read.
            for (uint64_t b = 0; b < 4; ++b) regrouped[size_t(k * 4 + b)] = row[b * width + k];
        }
        std::copy(regrouped.begin(), regrouped.end(), row);
    }
}

}  // namespace

// Rows end on a whole byte: 10 pixels take 2 bytes at depth 1 and 20 at depth 16.
uint64_t psd_row_bytes(uint64_t width, uint32_t depth) { return (width * depth + 7) / 8; }

// An upper limit for the decoded size, not an estimate. It lets the reader refuse huge claimed
// dimensions before allocating anything.
uint64_t psd_channel_capacity(std::span<const uint8_t> bytes) {
    if (bytes.size() < 2) return kPsdShortChannelAllowance;
    const uint16_t code = uint16_t(bytes[0] << 8 | bytes[1]);
    const uint64_t data = bytes.size() - 2;
    switch (code) {
    case 0: return data + kPsdShortChannelAllowance;
    // The best PackBits run turns 2 bytes into 128, so 64 per byte; the row counts are included in
    // `data`, which only loosens the limit.
    case 1: return data * 64 + kPsdShortChannelAllowance;
    case 2:
    case 3: return data * kDeflateMaxExpansion + kPsdShortChannelAllowance;
    default: return kPsdShortChannelAllowance;  // decodes to nothing
    }
}

uint64_t psd_plane_memory(uint64_t width, uint64_t height, uint32_t depth) {
    // The decoded plane plus one byte per pixel, or two at depth 16 for the high and low bytes:
    // 100 × 100 at depth 16 comes to 40000.
    return psd_row_bytes(width, depth) * height + width * height * (depth == 16 ? 2 : 1);
}

Result<std::vector<uint8_t>> read_psd_channel_data(std::span<const uint8_t> bytes, uint32_t width, uint32_t height,
                                                   uint32_t depth, bool psb) {
    // An empty channel is valid even without a compression code, so this comes before the length
    // check.
    if (width == 0 || height == 0) return std::vector<uint8_t>{};
    if (bytes.size() < 2) return psd_error("missing channel data");
    const uint16_t code = uint16_t(bytes[0] << 8 | bytes[1]);
    const std::span<const uint8_t> data = bytes.subspan(2);
    const uint64_t row_bytes = psd_row_bytes(width, depth);
    const uint64_t total = row_bytes * height;
    if (total > psd_channel_capacity(bytes))
        return psd_error("a channel claims " + byte_size_text(total) + " for " + std::to_string(width) + " x " +
                         std::to_string(height) + " px and holds " + byte_size_text(bytes.size()));
    if (code == 0) {
        std::vector<uint8_t> plane(size_t(total), 0);
        std::copy_n(data.begin(), size_t(std::min<uint64_t>(data.size(), total)), plane.begin());
        return plane;
    }
    if (code == 1) {
        // Each row's compressed size comes first, in 2 bytes for PSD and 4 for PSB; with 3 PSD
        // rows the row data starts at offset 6.
        const uint64_t entry = psb ? 4 : 2;
        if (data.size() < uint64_t(height) * entry) return psd_error("truncated RLE counts");
        std::vector<uint8_t> plane(size_t(total), 0);
        uint64_t at = uint64_t(height) * entry;
        for (uint32_t r = 0; r < height; ++r) {
            uint64_t count = 0;
            for (uint64_t b = 0; b < entry; ++b) count = (count << 8) | data[size_t(r * entry + b)];
            const uint64_t start = std::min<uint64_t>(at, data.size());
            // Clamped to the data, so a row past the end decodes from nothing and stays zero.
            const uint64_t stop = std::min<uint64_t>(start + count, data.size());
            if (!unpack_bits_sampled(data.subspan(size_t(start), size_t(stop - start)), 1, size_t(row_bytes),
                                     plane.data() + r * row_bytes))
                return psd_error("truncated RLE run");
            at = stop;
        }
        return plane;
    }
    if (code == 2 || code == 3) {
        std::vector<uint8_t> plane;
        if (!inflate_into(data, total, plane)) return psd_error("bad ZIP-compressed channel");
        // Pads before the prediction is undone, so a row cut short there continues with zero
        // differences.
        plane.resize(size_t(total), 0);
        if (code == 3) undo_prediction(plane, row_bytes, width, depth);
        return plane;
    }
    return psd_error("unknown channel compression");
}

std::vector<uint8_t> psd_samples_to_8bit(std::vector<uint8_t> plane, uint32_t width, uint32_t depth) {
    if (depth == 8) return plane;
    std::vector<uint8_t> out;
    if (depth == 1) {
        if (width == 0) return out;
        const uint64_t row = (uint64_t(width) + 7) / 8;
        const uint64_t rows = plane.size() / row;
        out.resize(size_t(rows * width));
        for (uint64_t r = 0; r < rows; ++r) {
            const uint8_t* in = plane.data() + r * row;
            uint8_t* o = out.data() + r * width;
            // Bits run from the highest down and a set bit is black: 0x80 gives 0 followed by
            // seven 255s. Padding bits at the row's end are skipped.
            for (uint32_t x = 0; x < width; ++x) o[x] = (in[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
        }
        return out;
    }
    if (depth == 16) {
        out.resize(plane.size() / 2);
        // Keeps the high byte without rounding, so that together with psd_low_bytes the full value
        // can be restored: 0x80FF splits into 0x80 and 0xFF.
        for (size_t i = 0; i < out.size(); ++i) out[i] = plane[2 * i];
        return out;
    }
    return float32_channel_to_bytes(plane);
}

std::vector<uint8_t> psd_low_bytes(std::span<const uint8_t> plane) {
    std::vector<uint8_t> out(plane.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = plane[2 * i + 1];
    return out;
}

}  // namespace orvane
