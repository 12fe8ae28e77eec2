/*
 * Turns pattern records into named images of float RGBA pixels. Two entry points, one for a signed
 * file with a record count and one for a run of length-prefixed blocks, both hand their ByteReader
 * to the same record parser, which moves its cursor along. A record it can read but not convert
 * comes back as an empty optional and is left out, while an error ends the whole parse. Channel
 * data first becomes one byte per pixel in planes, which are merged into pixels once the record's
 * list has been walked.
 */
#include "io/pat/pat_reader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/utf16.h"
#include "base/utf8.h"
#include "io/psd/packbits.h"

namespace orvane {

namespace {

CoreError pat_error(std::string_view reason) { return CoreError::format(std::string(kPatErrorPrefix) + std::string(reason)); }
CoreError ends_early() { return pat_error("file ends early"); }

// Signed 64-bit, since the difference of two 32-bit edges can need 33 bits, and reversed edges
// give a negative size.
struct Rect {
    int64_t width = 0;
    int64_t height = 0;
};

// Consumes 16 bytes without testing the reader, so the caller must check in.ok() before using the
// result.
Rect read_rect(ByteReader& in) {
    const int64_t top = in.i32_be();
    const int64_t left = in.i32_be();
    const int64_t bottom = in.i32_be();
    const int64_t right = in.i32_be();
    return Rect{right - left, bottom - top};
}

bool same_size(const Rect& a, const Rect& b) { return a.width == b.width && a.height == b.height; }

// The samples of one kept channel, width × height bytes.
using Plane = std::vector<uint8_t>;

// Keeps the first byte of each sample: with sample_bytes 2, pixel 3 comes from byte 6. Raw samples
// beyond the data stay 0. The size must not be negative; the caller ensures this by passing only
// rectangles equal to the record's own 16-bit width and height.
Result<Plane> decode_channel(std::span<const uint8_t> data, bool rle, uint64_t sample_bytes, const Rect& r) {
    const size_t w = size_t(r.width), h = size_t(r.height);
    Plane plane(w * h, 0);
    if (!rle) {
        for (size_t k = 0; k < w * h; ++k) {
            const uint64_t at = uint64_t(k) * sample_bytes;
            if (at < data.size()) plane[k] = data[size_t(at)];
        }
        return plane;
    }
    // Row byte counts, then the rows one after the other.
    ByteReader counts(data);
    // Rows start after the table of two-byte counts, at byte 8 for 4 rows. The clamp keeps
    // data.size() - pos from wrapping when the table itself is cut short.
    size_t pos = std::min(data.size(), h * 2);
    for (size_t y = 0; y < h; ++y) {
        const size_t n = counts.fits(y * 2, 2) ? counts.u16_be_at(y * 2) : 0;
        const size_t take = std::min(n, data.size() - pos);
        if (!unpack_bits_sampled(data.subspan(pos, take), sample_bytes, w, plane.data() + y * w))
            return pat_error("truncated RLE run");
        pos += take;
    }
    return plane;
}

}  // namespace

// On success the cursor is left at the end of the channel list (or of the input), even for a
// record that is not converted; read_pat_file relies on this to find the next record.
Result<std::optional<PatternRecord>> parse_pattern_record(ByteReader& in) {
    const uint32_t version = in.u32_be();
    if (!in.ok()) return ends_early();
    if (version != 1) return pat_error("unknown pattern version");
    const uint32_t mode = in.u32_be();
    const uint16_t height = in.u16_be();
    const uint16_t width = in.u16_be();
    const uint32_t name_units = in.u32_be();
    if (!in.ok() || !in.fits(in.position(), size_t(name_units) * 2)) return ends_early();
    std::string name = decode_utf16_be_trimmed(in.bytes(size_t(name_units) * 2), name_units);
    // Only the text after the last '=' is kept, so "a/b=Dots" becomes "Dots".
    if (const size_t eq = name.rfind('='); eq != std::string::npos) name = name.substr(eq + 1);
    const uint8_t id_length = in.u8();
    const auto id_bytes = in.bytes(id_length);
    if (!in.ok()) return ends_early();
    std::string id = lossy_utf8(std::string_view(reinterpret_cast<const char*>(id_bytes.data()), id_bytes.size()));
    std::span<const uint8_t> palette;
    if (mode == 2) {
        palette = in.bytes(768);
        if (!in.ok()) return ends_early();
        // Peeks for the list version 3 checked below; if the next four bytes hold anything else,
        // they are skipped and the version is expected after them.
        if (!(in.fits(in.position(), 4) && in.u32_be_at(in.position()) == 3)) in.skip(4);
        if (!in.ok()) return ends_early();
    }
    const uint32_t list_version = in.u32_be();
    if (!in.ok()) return ends_early();
    if (list_version != 3) return pat_error("unknown pattern data version");
    const uint32_t list_length = in.u32_be();
    if (!in.ok()) return ends_early();
    // Summed in 64 bits so that a huge length cannot wrap. The end may lie beyond the input, which
    // is why data_present is clamped.
    const uint64_t list_end = uint64_t(in.position()) + list_length;
    const uint64_t data_present = std::min<uint64_t>(list_end, in.size()) - in.position();
    const Rect list_rect = read_rect(in);
    in.u32_be();  // the channel count: entries are read while the list has room
    if (!in.ok()) return ends_early();

    const bool convertible = mode == 1 || mode == 2 || mode == 3 || mode == 7;
    const bool sizes_agree = list_rect.width == width && list_rect.height == height && width != 0 && height != 0;
    const bool builds = convertible && sizes_agree;
    if (builds) {
        const uint64_t pixels = uint64_t(width) * height;
        // Bounds the claimed size by the bytes really present before any plane or pixel buffer is
        // allocated.
        if (width > kMaxPatternSide || height > kMaxPatternSide || pixels > kMaxPatternPixels ||
            pixels > kMaxPatternPixelsPerByte * data_present)
            return ends_early();
    }

    std::vector<std::optional<Plane>> planes(3);
    std::optional<Plane> alpha;
    // The number also advances over unwritten slots, so an empty slot 1 leaves the second plane
    // missing and slot 2 still fills the third.
    for (uint32_t number = 0; list_end >= uint64_t(in.position()) + 4; ++number) {
        const uint32_t written = in.u32_be();
        if (!in.ok()) return ends_early();
        if (written == 0) continue;
        const uint32_t length = in.u32_be();
        if (!in.ok()) return ends_early();
        const uint64_t entry_start = in.position();
        const uint32_t depth = in.u32_be();
        const Rect rect = read_rect(in);
        in.u16_be();
        const uint8_t compression = in.u8();
        if (!in.ok()) return ends_early();
        const uint64_t left = list_end > in.position() ? list_end - in.position() : 0;
        // The entry's fields read so far take 4 + 16 + 2 + 1 = 23 bytes, all counted in length:
        // 123 leaves 100 bytes of data, and anything below 23 leaves none.
        const uint64_t take = std::min<uint64_t>(left, length >= 23 ? length - 23 : 0);
        if (!in.fits(in.position(), take)) return ends_early();
        const auto data = in.bytes(size_t(take));
        const uint64_t sample_bytes = depth / 8 == 0 ? 1 : depth / 8;
        // From slot 3 on, the first channel of the right size becomes alpha and later ones are not
        // kept.
        const bool wanted = number < 3 || !alpha;
        // Only channels of the list's size are kept, so only those are decoded.
        if (builds && wanted && same_size(rect, list_rect)) {
            auto plane = decode_channel(data, compression != 0, sample_bytes, rect);
            if (!plane) return std::move(plane).error();
            if (number < 3) {
                planes[number] = std::move(*plane);
            } else {
                alpha = std::move(*plane);
            }
        } else if (compression != 0 && same_size(rect, list_rect)) {
            // Kept or not, a damaged run fails the record alike.
            const size_t h = rect.height > 0 ? size_t(std::min<int64_t>(rect.height, int64_t(take / 2))) : 0;
            // The row count was capped at take / 2, so each count read below lies inside the data:
            // a height of 10 with 8 bytes checks 4 rows.
            ByteReader counts(data);
            size_t pos = std::min(data.size(), h * 2);
            uint8_t scratch = 0;
            for (size_t y = 0; y < h; ++y) {
                const size_t take_row = std::min<size_t>(counts.u16_be_at(y * 2), data.size() - pos);
                // Unpacked only for its error, hence a single output sample and no plane.
                if (!unpack_bits_sampled(data.subspan(pos, take_row), uint64_t(1) << 62, 1, &scratch))
                    return pat_error("truncated RLE run");
                pos += take_row;
            }
        }
        // The declared length, not the bytes consumed, places the next entry. It is never before
        // entry_start, so every pass moves forward.
        const uint64_t next = entry_start + length;
        in.seek(size_t(std::min<uint64_t>(next, in.size())));
        // An entry running past the input is accepted if the list has no room for another.
        if (next > in.size() && list_end >= uint64_t(in.position()) + 4) return ends_early();
    }
    in.seek(size_t(std::min<uint64_t>(list_end, in.size())));
    if (!builds) return std::optional<PatternRecord>();

    PatternRecord record;
    record.id = std::move(id);
    Pattern& p = record.pattern;
    p.name = std::move(name);
    p.width = width;
    p.height = height;
    const size_t count = size_t(width) * height;
    p.pixels.resize(count * 4);
    // A channel that was never stored reads as 0.
    const auto sample = [&](const std::optional<Plane>& plane, size_t k) -> uint8_t { return plane ? (*plane)[k] : 0; };
    for (size_t k = 0; k < count; ++k) {
        float r, g, b;
        if (mode == 2) {
            // An index is at most 255, so the last byte used is 767, within the 768 read.
            const size_t i = sample(planes[0], k);
            r = palette[3 * i] / 255.f;
            g = palette[3 * i + 1] / 255.f;
            b = palette[3 * i + 2] / 255.f;
        } else if (mode == 3) {
            r = sample(planes[0], k) / 255.f;
            g = sample(planes[1], k) / 255.f;
            b = sample(planes[2], k) / 255.f;
        } else {
            r = g = b = sample(planes[0], k) / 255.f;
        }
        p.pixels[4 * k] = r;
        p.pixels[4 * k + 1] = g;
        p.pixels[4 * k + 2] = b;
        p.pixels[4 * k + 3] = alpha ? (*alpha)[k] / 255.f : 1.f;
    }
    return std::optional<PatternRecord>(std::move(record));
}

Result<std::vector<Pattern>> read_pat_file(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4) return ends_early();
    if (std::memcmp(bytes.data(), "8BPT", 4) != 0) return pat_error("no 8BPT signature");
    if (bytes.size() < 6) return ends_early();
    ByteReader in(bytes);
    if (in.u16_be_at(4) != 1) return pat_error("unknown version");
    if (bytes.size() < 10) return ends_early();
    const uint32_t count = in.u32_be_at(6);
    in.seek(10);
    std::vector<Pattern> out;
    // The count is only the file's claim, so nothing is reserved from it; too large a count ends
    // in the parser's error.
    for (uint32_t i = 0; i < count; ++i) {
        auto record = parse_pattern_record(in);
        if (!record) return std::move(record).error();
        if (*record) out.push_back(std::move((*record)->pattern));
    }
    return out;
}

Result<std::vector<PatternRecord>> parse_pat_patterns(std::span<const uint8_t> bytes) {
    std::vector<PatternRecord> out;
    ByteReader in(bytes);
    uint64_t pos = 0;
    while (pos + 4 <= bytes.size()) {
        const uint32_t length = in.u32_be_at(size_t(pos));
        in.seek(size_t(pos + 4));
        auto record = parse_pattern_record(in);
        if (!record) return std::move(record).error();
        if (*record) out.push_back(std::move(**record));
        // The block length, rounded up to a multiple of four, sets the next position wherever the
        // parser stopped: length 5 advances 4 + 8 = 12 bytes.
        pos += 4 + ((uint64_t(length) + 3) / 4) * 4;
    }
    return out;
}

}  // namespace orvane
