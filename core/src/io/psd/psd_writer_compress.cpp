/*
 * Packs a plane either row by row with PackBits or as one deflated block of sample differences,
 * the depth choosing which. compress_psd_channel takes the depth from this thread's flag, which
 * PsdDepthGuard sets and restores, while compress_psd_plane gets it as an argument and reads no
 * shared state. The PackBits way splits the rows into bands, packs them in parallel and joins them
 * in order.
 */
#include "io/psd/psd_writer_compress.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/parallel.h"

namespace orvane {
namespace {

thread_local bool t_write_16bit = false;

constexpr size_t kMaxPackRun = 128;
constexpr size_t kPackBandRows = 64;

// Needs at < row.size(). The cap keeps a run's length within what one header byte can state.
size_t equal_run(std::span<const uint8_t> row, size_t at) {
    size_t n = 1;
    while (at + n < row.size() && n < kMaxPackRun && row[at + n] == row[at]) ++n;
    return n;
}

bool three_equal_at(std::span<const uint8_t> row, size_t at) {
    return at + 2 < row.size() && row[at] == row[at + 1] && row[at] == row[at + 2];
}

std::vector<uint8_t> deflate_level6(std::span<const uint8_t> bytes) {
    // compress2 takes size as the room available and sets it to the bytes written, hence the
    // resize after it.
    uLongf size = compressBound(uLong(bytes.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, bytes.data(), uLong(bytes.size()), 6) != Z_OK) {
        // Compressing into a buffer of compressBound bytes cannot fail short of a broken zlib.
        std::fputs("deflate to memory\n", stderr);
        std::abort();
    }
    out.resize(size);
    return out;
}

}  // namespace

bool psd_write_16bit() { return t_write_16bit; }

PsdDepthGuard::PsdDepthGuard(bool sixteen_bit) : previous_(t_write_16bit) { t_write_16bit = sixteen_bit; }
PsdDepthGuard::~PsdDepthGuard() { t_write_16bit = previous_; }

// Appends to out without clearing it, so a band's rows pile up in one buffer. AA AA AA 01 02
// becomes FE AA 01 01 02: a run of three, then a literal of two.
void pack_bits_row(std::span<const uint8_t> row, std::vector<uint8_t>& out) {
    size_t at = 0;
    while (at < row.size()) {
        const size_t run = equal_run(row, at);
        if (run >= 3) {
            // Lengths 3 to 128 give -2 to -127, so the byte 0x80 is not produced.
            out.push_back(uint8_t(int8_t(1 - int(run))));
            out.push_back(row[at]);
            at += run;
            continue;
        }
        // Two equal bytes stay inside a literal; it ends only at 128 bytes or where three equal
        // ones begin.
        size_t end = at + 1;
        while (end < row.size() && end - at < kMaxPackRun && !three_equal_at(row, end)) ++end;
        out.push_back(uint8_t(end - at - 1));
        out.insert(out.end(), row.begin() + std::ptrdiff_t(at), row.begin() + std::ptrdiff_t(end));
        at = end;
    }
}

PsdChannelData compress_psd_channel(std::span<const uint8_t> plane, uint32_t width, uint32_t height) {
    return compress_psd_plane(plane, width, height, psd_write_16bit());
}

PsdChannelData compress_psd_plane(std::span<const uint8_t> plane, uint32_t width, uint32_t height, bool sixteen_bit) {
    PsdChannelData c;
    if (sixteen_bit) {
        c.compression = kPsdRaw;
        if (plane.empty() || width == 0) return c;
        c.compression = kPsdZipPredicted;
        std::vector<uint8_t> diff(plane.size());
        const size_t row_bytes = size_t(width) * 2;
        for (size_t y = 0; y < height; ++y) {
            // Each row starts from 0, so its first sample is stored whole and no row depends on
            // another.
            uint16_t prev = 0;
            for (size_t x = 0; x < width; ++x) {
                const size_t i = y * row_bytes + x * 2;
                const uint16_t v = uint16_t((plane[i] << 8) | plane[i + 1]);
                // The difference wraps modulo 65536: from 65535 to 1 it is 2.
                const uint16_t d = uint16_t(v - prev);
                prev = v;
                diff[i] = uint8_t(d >> 8);
                diff[i + 1] = uint8_t(d);
            }
        }
        c.data = deflate_level6(diff);
        return c;
    }
    c.compression = kPsdPackBits;
    c.row_counts.resize(height);
    // Rounds up: 130 rows make 3 bands, and no rows make none.
    const size_t bands = (size_t(height) + kPackBandRows - 1) / kPackBandRows;
    std::vector<std::vector<uint8_t>> packed(bands);
    // A task writes only its own band's buffer and its own rows' counts, so no lock is needed.
    parallel_for_index(bands, [&](size_t band) {
        const size_t y0 = band * kPackBandRows, y1 = std::min<size_t>(height, y0 + kPackBandRows);
        for (size_t y = y0; y < y1; ++y) {
            const size_t before = packed[band].size();
            if (width > 0) pack_bits_row(plane.subspan(y * width, width), packed[band]);
            c.row_counts[y] = uint32_t(packed[band].size() - before);
        }
    });
    size_t total = 0;
    for (const auto& p : packed) total += p.size();
    c.data.reserve(total);
    for (const auto& p : packed) c.data.insert(c.data.end(), p.begin(), p.end());
    return c;
}

}  // namespace orvane
