#pragma once
// A minimal DNG written by the tests themselves: one little-endian TIFF IFD holding an
// uncompressed 16-bit Bayer mosaic (RGGB) in one strip, with the DNG tags a raw developer
// needs to colour it (version, camera model, colour matrix, illuminant, as-shot neutral,
// black and white levels).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvane::test {

struct DngMosaic {
    uint32_t width = 64;
    uint32_t height = 48;
    uint16_t black_level = 64;
    uint32_t white_level = 4095;
    // The raw value at (x, y), whatever the CFA colour there.
    std::function<uint16_t(uint32_t x, uint32_t y)> value;
};

namespace dng_detail {

enum TiffType : uint16_t { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kSRational = 10 };

struct Entry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    std::vector<uint8_t> bytes;  // the value, little-endian
};

inline void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int s = 0; s < 32; s += 8) b.push_back(uint8_t(v >> s));
}
inline void set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int s = 0; s < 4; ++s) b[at + size_t(s)] = uint8_t(v >> (8 * s));
}

inline Entry shorts(uint16_t tag, std::vector<uint16_t> v) {
    Entry e{tag, kShort, uint32_t(v.size()), {}};
    for (uint16_t s : v) put16(e.bytes, s);
    return e;
}
inline Entry longs(uint16_t tag, std::vector<uint32_t> v) {
    Entry e{tag, kLong, uint32_t(v.size()), {}};
    for (uint32_t s : v) put32(e.bytes, s);
    return e;
}
inline Entry bytes(uint16_t tag, std::vector<uint8_t> v) { return Entry{tag, kByte, uint32_t(v.size()), std::move(v)}; }
inline Entry ascii(uint16_t tag, const std::string& text) {
    Entry e{tag, kAscii, uint32_t(text.size() + 1), std::vector<uint8_t>(text.begin(), text.end())};
    e.bytes.push_back(0);
    return e;
}
// Numerator / denominator pairs.
inline Entry rationals(uint16_t tag, uint16_t type, std::vector<std::pair<int32_t, uint32_t>> v) {
    Entry e{tag, type, uint32_t(v.size()), {}};
    for (auto [n, d] : v) {
        put32(e.bytes, uint32_t(n));
        put32(e.bytes, d);
    }
    return e;
}

}  // namespace dng_detail

// The whole file. Sample (x, y) of the strip is `value(x, y)`; the CFA is R G / G B.
inline std::vector<uint8_t> make_bayer_dng(const DngMosaic& m) {
    using namespace dng_detail;
    const uint32_t strip_bytes = m.width * m.height * 2;
    std::vector<Entry> entries = {
        longs(254, {0}),             // NewSubFileType: the main image
        longs(256, {m.width}),       // ImageWidth
        longs(257, {m.height}),      // ImageLength
        shorts(258, {16}),           // BitsPerSample
        shorts(259, {1}),            // Compression: none
        shorts(262, {32803}),        // PhotometricInterpretation: CFA
        ascii(271, "Orvane"),        // Make
        ascii(272, "Test Mosaic"),   // Model
        longs(273, {0}),             // StripOffsets (set below)
        shorts(274, {1}),            // Orientation: top left
        shorts(277, {1}),            // SamplesPerPixel
        longs(278, {m.height}),      // RowsPerStrip
        longs(279, {strip_bytes}),   // StripByteCounts
        shorts(284, {1}),            // PlanarConfiguration: chunky
        shorts(33421, {2, 2}),       // CFARepeatPatternDim
        bytes(33422, {0, 1, 1, 2}),  // CFAPattern: R G G B
        bytes(50706, {1, 4, 0, 0}),  // DNGVersion
        bytes(50707, {1, 1, 0, 0}),  // DNGBackwardVersion
        ascii(50708, "Orvane Test Mosaic"),  // UniqueCameraModel
        bytes(50710, {0, 1, 2}),             // CFAPlaneColor
        shorts(50711, {1}),                  // CFALayout: rectangular
        shorts(50714, {m.black_level}),      // BlackLevel
        longs(50717, {m.white_level}),       // WhiteLevel
        // ColorMatrix1 (XYZ to camera): the identity, so a neutral mosaic stays neutral.
        rationals(50721, kSRational, {{1, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}}),
        rationals(50728, kRational, {{1, 1}, {1, 1}, {1, 1}}),  // AsShotNeutral
        shorts(50778, {21}),                                    // CalibrationIlluminant1: D65
    };
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });

    std::vector<uint8_t> out = {'I', 'I', 42, 0};
    put32(out, 8);  // the IFD follows the header
    const size_t ifd_size = 2 + entries.size() * 12 + 4;
    size_t extra = 8 + ifd_size;  // out-of-line values go after the IFD, word-aligned
    std::vector<uint8_t> tail;
    size_t strip_offset_field = 0;
    put16(out, uint16_t(entries.size()));
    for (const Entry& e : entries) {
        put16(out, e.tag);
        put16(out, e.type);
        put32(out, e.count);
        if (e.tag == 273) strip_offset_field = out.size();
        if (e.bytes.size() <= 4) {
            std::vector<uint8_t> inline_value = e.bytes;
            inline_value.resize(4, 0);
            out.insert(out.end(), inline_value.begin(), inline_value.end());
        } else {
            put32(out, uint32_t(extra + tail.size()));
            tail.insert(tail.end(), e.bytes.begin(), e.bytes.end());
            if (tail.size() % 2) tail.push_back(0);
        }
    }
    put32(out, 0);  // no further IFD
    out.insert(out.end(), tail.begin(), tail.end());
    while (out.size() % 4) out.push_back(0);
    set32(out, strip_offset_field, uint32_t(out.size()));
    for (uint32_t y = 0; y < m.height; ++y)
        for (uint32_t x = 0; x < m.width; ++x) put16(out, m.value(x, y));
    return out;
}

}  // namespace orvane::test
