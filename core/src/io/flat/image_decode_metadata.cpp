/*
 * Walks the chunk, segment and directory structures of image files to pull out metadata without
 * decoding pixels. The public functions choose a walker from the leading bytes, and each walker
 * steps from one declared length to the next, checking against the file's end. Offsets are held in
 * 64 bits, so adding a 32-bit length from the file cannot wrap. An EXIF block found by
 * extract_exif_block is the input exif_orientation expects, while the ICC and density readers work
 * on the whole file.
 */
#include "io/flat/image_decode_metadata.h"

#include <cmath>
#include <cstring>

#include "base/byte_reader.h"
#include "base/inflate.h"
#include "io/exif/exif_reader.h"

namespace orvane {

namespace {

using Bytes = std::span<const uint8_t>;

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Does no bounds check: the caller must already know that p + 4 lies within the data.
bool tag_is(Bytes b, uint64_t p, const char* four) { return std::memcmp(b.data() + p, four, 4) == 0; }

bool has_png_signature(Bytes b) { return b.size() >= 8 && std::memcmp(b.data(), kPngSignature, 8) == 0; }

// Chunks are a 4-byte big-endian length, a 4-byte type, the data and a 4-byte CRC, which is not
// verified. The search ends at IDAT, because the profile must precede the pixel data.
std::optional<std::vector<uint8_t>> png_icc_profile(Bytes b) {
    ByteReader in(b);
    const uint64_t n = b.size();
    if (n < 16) return std::nullopt;
    uint64_t p = 8;
    for (;;) {
        const uint64_t d = in.u32_be_at(p);
        if (p + 8 + d > n) return std::nullopt;
        if (tag_is(b, p + 4, "IDAT")) return std::nullopt;
        if (tag_is(b, p + 4, "iCCP")) {
            const Bytes data = b.subspan(size_t(p + 8), size_t(d));
            const auto* zero = static_cast<const uint8_t*>(std::memchr(data.data(), 0, data.size()));
            if (!zero) return std::nullopt;
            const size_t z = size_t(zero - data.data());
            // The data is a name, a zero byte, a compression method byte and then the deflated
            // profile. With a 3-letter name the zero is at 3 and the stream starts at 5; this test
            // makes sure the method byte exists.
            if (z + 1 >= data.size()) return std::nullopt;
            return inflate_capped(data.subspan(z + 2), kMaxInflatedIccBytes);
        }
        // The 12 covers length, type and CRC. The check after it keeps the next chunk's header
        // readable at the top of the loop.
        p += d + 12;
        if (p + 8 > n) return std::nullopt;
    }
}

// Needs at least 8 bytes, which find_embedded_icc_profile guarantees, since the byte order and
// directory offset are read unchecked.
std::optional<std::vector<uint8_t>> tiff_icc_profile(Bytes b) {
    ByteReader in(b);
    const uint64_t n = b.size();
    const ByteOrder order = b[0] == 'I' ? ByteOrder::Little : ByteOrder::Big;
    const uint64_t f = in.u32_at(4, order);
    if (f + 2 > n) return std::nullopt;
    const uint32_t count = in.u16_at(size_t(f), order);
    for (uint32_t i = 0; i < count; ++i) {
        // Entries are 12 bytes each after the 2-byte count: tag, type, count, then value or
        // offset. Entry 2 of a directory at 8 starts at 8 + 2 + 24 = 34.
        const uint64_t e = f + 2 + 12 * uint64_t(i);
        if (e + 2 > n) return std::nullopt;
        if (in.u16_at(size_t(e), order) != 34675) continue;
        if (e + 12 > n) return std::nullopt;
        const uint64_t len = in.u32_at(size_t(e + 4), order);
        const uint64_t off = in.u32_at(size_t(e + 8), order);
        if (off + len > n) return std::nullopt;
        return std::vector<uint8_t>(b.begin() + ptrdiff_t(off), b.begin() + ptrdiff_t(off + len));
    }
    return std::nullopt;
}

// Starts behind the two-byte SOI marker and goes from segment to segment. It gives up at end of
// image or start of scan, after which entropy-coded data follows instead of plain segments.
std::optional<std::vector<uint8_t>> jpeg_exif(Bytes b) {
    ByteReader in(b);
    const uint64_t n = b.size();
    uint64_t p = 2;
    while (p < n) {
        if (b[p] != 0xFF || p + 3 >= n) return std::nullopt;
        const uint8_t marker = b[p + 1];
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;
        const uint64_t s = in.u16_be_at(p + 2);
        // The segment length counts its own two bytes but not the marker. A length below 2 would
        // put the end before p + 4 and is refused, which also guarantees that the walk moves
        // forward.
        const uint64_t end = p + 2 + s;
        if (end < p + 4 || end > n) return std::nullopt;
        // APP1 also carries other payloads such as XMP, hence the identifier test. The result
        // starts at p + 10, past marker, length and identifier; with p = 2 and s = 16 it is bytes
        // 12 to 19.
        if (marker == 0xE1 && s - 2 >= 6 && std::memcmp(b.data() + p + 4, "Exif\0\0", 6) == 0)
            return std::vector<uint8_t>(b.begin() + ptrdiff_t(p + 10), b.begin() + ptrdiff_t(end));
        p = end;
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> png_exif(Bytes b) {
    ByteReader in(b);
    const uint64_t n = b.size();
    if (n < 12) return std::nullopt;
    uint64_t p = 8;
    while (p + 8 <= n) {
        const uint64_t len = in.u32_be_at(p);
        if (tag_is(b, p + 4, "IDAT") || tag_is(b, p + 4, "IEND")) return std::nullopt;
        if (p + 8 + len > n) return std::nullopt;
        if (tag_is(b, p + 4, "eXIf"))
            return std::vector<uint8_t>(b.begin() + ptrdiff_t(p + 8), b.begin() + ptrdiff_t(p + 8 + len));
        p += len + 12;
    }
    return std::nullopt;
}

// Unlike PNG, a RIFF chunk has its type first, then a little-endian size, and no CRC.
std::optional<std::vector<uint8_t>> webp_exif(Bytes b) {
    ByteReader in(b);
    const uint64_t n = b.size();
    uint64_t p = 12;
    while (p + 8 <= n) {
        const uint64_t z = in.u32_le_at(p + 4);
        if (p + 8 + z > n) return std::nullopt;
        if (tag_is(b, p, "EXIF")) {
            Bytes data = b.subspan(size_t(p + 8), size_t(z));
            // Some files repeat the JPEG identifier here; dropping it lets the block begin with
            // the TIFF header that extract_exif_block requires.
            if (data.size() >= 6 && std::memcmp(data.data(), "Exif\0\0", 6) == 0) data = data.subspan(6);
            return std::vector<uint8_t>(data.begin(), data.end());
        }
        // Chunks are padded to an even length that the size leaves out: a size of 5 advances by 8
        // + 5 + 1 = 14.
        p += 8 + z + (z & 1);
    }
    return std::nullopt;
}

bool starts_with_tiff_header(const std::vector<uint8_t>& block) {
    if (block.size() < 4) return false;
    static constexpr uint8_t kLittle[4] = {0x49, 0x49, 0x2A, 0x00};
    static constexpr uint8_t kBig[4] = {0x4D, 0x4D, 0x00, 0x2A};
    return std::memcmp(block.data(), kLittle, 4) == 0 || std::memcmp(block.data(), kBig, 4) == 0;
}

std::optional<float> tiff_dpi(Bytes b) {
    ByteReader in(b);
    const uint64_t n = b.size();
    if (n < 4) return std::nullopt;
    const ByteOrder order = b[0] == 'I' ? ByteOrder::Little : ByteOrder::Big;
    // Only the classic magic number is accepted; the 43 of BigTIFF gives nothing, as its directory
    // is laid out differently.
    if (in.u16_at(2, order) != 42 || n < 8) return std::nullopt;
    const uint64_t f = in.u32_at(4, order);
    if (f + 2 > n) return std::nullopt;
    const uint32_t count = in.u16_at(size_t(f), order);
    if (count == 0) return std::nullopt;
    // A float and a flag, not an optional<float>, which GCC 12 takes for maybe uninitialised.
    float x = 0.f;
    bool has_x = false;
    // Inches are the TIFF default when the unit tag is absent. The unit is applied after the loop
    // because its entry comes after the resolution.
    uint16_t unit = 2;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t e = f + 2 + 12 * uint64_t(i);
        if (e + 2 > n) return std::nullopt;
        const uint16_t tag = in.u16_at(size_t(e), order);
        if (tag == 282) {
            if (e + 12 > n) return std::nullopt;
            // A rational does not fit in the entry, so the entry holds the offset of eight bytes,
            // numerator then denominator.
            const uint64_t v = in.u32_at(size_t(e + 8), order);
            if (v + 8 > n) return std::nullopt;
            const uint32_t den = in.u32_at(size_t(v + 4), order);
            const uint32_t num = in.u32_at(size_t(v), order);
            has_x = den != 0;
            if (has_x) x = float(num) / float(den);
        } else if (tag == 296) {
            if (e + 10 > n) return std::nullopt;
            unit = in.u16_at(size_t(e + 8), order);
        }
    }
    if (!has_x || !(x > 0.f)) return std::nullopt;
    if (unit == 2) return x;
    // Unit 3 is per centimetre: 118.11 becomes 299.9994 and rounds to 300.00 at two decimals.
    if (unit == 3) return std::round(x * 2.54f * 100.f) / 100.f;
    return std::nullopt;
}

// Needs a file long enough for a first chunk header at byte 8; the caller asks for 34 bytes.
std::optional<float> png_dpi(Bytes b) {
    ByteReader in(b);
    const uint64_t n = b.size();
    uint64_t p = 8;
    for (;;) {
        const uint64_t len = in.u32_be_at(p);
        if (tag_is(b, p + 4, "pHYs") && len >= 9 && p + 17 <= n) {
            const uint32_t u = in.u32_be_at(p + 8);
            // Only unit 1, the metre, gives an absolute density; with unit 0 the numbers are just
            // an aspect ratio.
            if (u == 0 || b[p + 16] != 1) return std::nullopt;
            const float d = float(u) * 0.0254f;
            const float r = std::round(d);
            // Whole pixels per metre cannot express common densities exactly, so near-integers
            // snap: 11811 gives 299.9994 and returns 300, whereas 3000 gives 76.2 and is kept.
            if (std::fabs(d - r) < 0.05f) return r;
            return std::round(d * 100.f) / 100.f;
        }
        if (tag_is(b, p + 4, "IDAT")) return std::nullopt;
        p += len + 12;
        if (p + 12 > n) return std::nullopt;
    }
}

// Reads fixed offsets up to byte 15, so the JFIF segment must come directly after SOI. The caller
// has checked the length and the first byte.
std::optional<float> jfif_dpi(Bytes b) {
    ByteReader in(b);
    if (b[1] != 0xD8 || b[2] != 0xFF || b[3] != 0xE0) return std::nullopt;
    if (std::memcmp(b.data() + 6, "JFIF\0", 5) != 0) return std::nullopt;
    const uint16_t x = in.u16_be_at(14);
    const uint8_t units = b[13];
    if (x == 0) return std::nullopt;
    if (units == 1) return float(x);
    if (units == 2) return std::round(float(x) * 2.54f * 100.f) / 100.f;
    // Units 0 states only a pixel aspect ratio, so no density follows from it.
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<uint8_t>> find_embedded_icc_profile(std::span<const uint8_t> bytes) {
    if (has_png_signature(bytes)) return png_icc_profile(bytes);
    if (bytes.size() >= 8 && ((bytes[0] == 'I' && bytes[1] == 'I') || (bytes[0] == 'M' && bytes[1] == 'M')))
        return tiff_icc_profile(bytes);
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> extract_exif_block(std::span<const uint8_t> bytes) {
    if (bytes.size() < 2) return std::nullopt;
    std::optional<std::vector<uint8_t>> block;
    if (bytes[0] == 0xFF && bytes[1] == 0xD8) {
        block = jpeg_exif(bytes);
    } else if (has_png_signature(bytes)) {
        block = png_exif(bytes);
    } else if (bytes.size() >= 20 && tag_is(bytes, 0, "RIFF") && tag_is(bytes, 8, "WEBP")) {
        block = webp_exif(bytes);
    }
    // One test for all three containers: a block with another beginning counts as absent and does
    // not reach the directory reader.
    if (block && !starts_with_tiff_header(*block)) return std::nullopt;
    return block;
}

std::optional<uint16_t> exif_orientation(std::span<const uint8_t> block) {
    auto dirs = read_exif_directories(block);
    if (!dirs.ok()) return std::nullopt;
    for (const IfdEntry& e : dirs->ifd0) {
        // Entries that are not a SHORT with a value are passed over, but the first well-formed one
        // decides: a value of 9 ends the search with nothing.
        if (e.tag != 274 || e.type != 3 || e.count < 1 || e.value.size() < 2) continue;
        const uint16_t v = ByteReader(e.value).u16(dirs->order);
        if (v >= 1 && v <= 8) return v;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<float> image_resolution_dpi(std::span<const uint8_t> bytes) {
    const size_t n = bytes.size();
    if (n < 2) return std::nullopt;
    if ((bytes[0] == 'I' && bytes[1] == 'I') || (bytes[0] == 'M' && bytes[1] == 'M')) {
        // A TIFF without a usable density falls through, but its leading bytes match neither test
        // below, so the result is empty.
        if (auto d = tiff_dpi(bytes)) return d;
    }
    if (n >= 34 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G') return png_dpi(bytes);
    if (bytes[0] == 0xFF && n >= 19) return jfif_dpi(bytes);
    return std::nullopt;
}

}  // namespace orvane
