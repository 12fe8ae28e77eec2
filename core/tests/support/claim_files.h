#pragma once
// Small files whose claims outrun their bytes, for the readers' tests and the editor's:
// each would make a reader allocate far more than the file could ever hold.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "psd_test_files.h"

namespace orvane::test {

// A 300 × 200 PSD: one sound layer "Layer 1" and one, "x", whose record's rectangle is
// damaged to 16000 × 16000 while its four raw channels hold 2000 bytes each.
inline Bytes damaged_record_psd() {
    TestPsd f;
    f.width = 300;
    f.height = 200;
    TestRecord sound;
    sound.bottom = 20;
    sound.right = 30;
    sound.name = "Layer 1";
    TestRecord damaged;
    damaged.bottom = 16000;
    damaged.right = 16000;
    damaged.name = "x";
    for (int16_t id : {int16_t(-1), int16_t(0), int16_t(1), int16_t(2)}) {
        sound.channels.push_back({id, raw_channel(Bytes(600, 90))});
        damaged.channels.push_back({id, raw_channel(Bytes(2000, 200))});
    }
    f.layers = std::vector<TestRecord>{sound, damaged};
    // Mid grey, each row three PackBits runs (128 + 128 + 44 bytes).
    f.merged.clear();
    put_u16(f.merged, 1);
    for (int row = 0; row < 3 * 200; ++row) put_u16(f.merged, 6);
    for (int row = 0; row < 3 * 200; ++row) put_bytes(f.merged, Bytes{0x81, 128, 0x81, 128, 213, 128});
    return psd_bytes(f);
}

// A PSD (version 1) or PSB of 40 × 262174 pixels, above version 1's 30000, whose raw
// merged image is cut after a few bytes: 198 bytes in all.
inline Bytes tall_short_psd(bool psb) {
    TestPsd f;
    f.psb = psb;
    f.width = 40;
    f.height = 262174;
    f.merged = Bytes{0, 0};
    Bytes b = psd_bytes(f);
    for (uint8_t v = 0; b.size() < 198; ++v) b.push_back(v);
    return b;
}

// A 1 × 1 grey PNG whose tEXt chunk after the image data claims 0x7FFFFFFF bytes: 76 bytes.
inline Bytes text_claim_png() {
    Bytes b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto chunk = [&b](std::string_view type, const Bytes& data) {
        put_u32(b, uint32_t(data.size()));
        Bytes typed(type.begin(), type.end());
        put_bytes(typed, data);
        put_bytes(b, typed);
        put_u32(b, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
    };
    Bytes ihdr;
    put_u32(ihdr, 1);
    put_u32(ihdr, 1);
    put_bytes(ihdr, Bytes{8, 0, 0, 0, 0});
    chunk("IHDR", ihdr);
    const Bytes row{0, 0x80};
    uLongf packed_size = compressBound(uLong(row.size()));
    Bytes packed(packed_size);
    compress(packed.data(), &packed_size, row.data(), uLong(row.size()));
    packed.resize(packed_size);
    chunk("IDAT", packed);
    put_u32(b, 0x7FFFFFFF);
    put_text(b, "tEXt");
    put_text(b, std::string_view("Comment\0abcdefgh", 16).substr(0, 76 - b.size()));
    return b;
}

// A lossless WebP that claims 10486 × 10486 pixels with alpha; its bitstream holds 49
// bytes after the header: 74 bytes in all.
inline Bytes lossless_claim_webp() {
    const uint32_t side = 10486;
    const uint32_t bits = (side - 1) | ((side - 1) << 14) | (1u << 28);
    Bytes payload{0x2F, uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
    for (uint32_t i = 0; i < 49; ++i) payload.push_back(uint8_t(i * 37 + 11));
    const auto le32 = [](Bytes& b, uint32_t v) {
        for (int s = 0; s < 32; s += 8) b.push_back(uint8_t(v >> s));
    };
    Bytes riff;
    put_text(riff, "WEBPVP8L");
    le32(riff, uint32_t(payload.size()));
    put_bytes(riff, payload);
    Bytes b;
    put_text(b, "RIFF");
    le32(b, uint32_t(riff.size()));
    put_bytes(b, riff);
    return b;
}

}  // namespace orvane::test
