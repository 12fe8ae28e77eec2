/*
 * Serializes plain structs describing a layered image into the big-endian bytes of a PSD or PSB
 * file. The put_ helpers append to a growing buffer, and each section whose length precedes it is
 * built in a buffer of its own first, so the length is known when it is written. psd_bytes drives
 * the whole: it writes the header and the early sections, has record_bytes lay out each layer,
 * then appends the channel data and the merged image. Nothing checks that sizes, counts and
 * rectangles agree, so the caller keeps them consistent.
 */
#pragma once
// Building small PSD and PSB files byte by byte for the reader's tests: a header, colour
// mode data, resource blocks, layer records with raw channels and tagged blocks, and a
// raw merged image.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::test {

using Bytes = std::vector<uint8_t>;

inline void put_u8(Bytes& b, uint32_t v) { b.push_back(uint8_t(v)); }
// High byte first, and only the low 16 bits are kept: 0x0102 gives 01 02, and a channel id of -1
// gives FF FF.
inline void put_u16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
inline void put_u32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}
inline void put_u64(Bytes& b, uint64_t v) {
    for (int s = 56; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}
inline void put_text(Bytes& b, std::string_view t) { b.insert(b.end(), t.begin(), t.end()); }
inline void put_bytes(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// One tagged block of a layer record (or the global list).
inline Bytes tagged_block(std::string_view key, const Bytes& data, bool long_length = false) {
    Bytes b;
    put_text(b, "8BIM");
    put_text(b, key);
    // The caller picks the 8-byte length; it doesn't follow from the file being a PSB. Odd data
    // gets no padding here, so the length is exactly the data size.
    if (long_length) put_u64(b, data.size());
    else put_u32(b, uint32_t(data.size()));
    put_bytes(b, data);
    return b;
}

inline Bytes resource_block(uint16_t id, const Bytes& data) {
    Bytes b;
    put_text(b, "8BIM");
    put_u16(b, id);
    put_u16(b, 0);  // empty name, padded
    put_u32(b, uint32_t(data.size()));
    put_bytes(b, data);
    // The pad byte is left out of the length: 3 data bytes are stored with length 3 but take up 4.
    if (data.size() % 2) b.push_back(0);
    return b;
}

struct TestChannel {
    int16_t id = 0;
    Bytes data;  // compression code included
};

// Raw (code 0) channel data.
inline Bytes raw_channel(const Bytes& samples) {
    Bytes b;
    put_u16(b, 0);
    put_bytes(b, samples);
    return b;
}

struct TestMask {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    uint8_t default_color = 0;
    uint8_t flags = 0;
};

struct TestRecord {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<TestChannel> channels;
    std::string blend_key = "norm";
    uint8_t opacity = 255;
    uint8_t clipping = 0;
    uint8_t flags = 0;
    std::optional<TestMask> mask;
    Bytes ranges;
    std::string name;  // Latin-1 bytes
    Bytes blocks;      // tagged blocks, concatenated
};

// A section divider block: type, and the blend key when given.
inline Bytes section_block(uint32_t type, std::string_view key = {}) {
    Bytes d;
    put_u32(d, type);
    if (!key.empty()) {
        put_text(d, "8BIM");
        put_text(d, key);
    }
    return tagged_block("lsct", d);
}

inline Bytes record_bytes(const TestRecord& r, bool psb) {
    Bytes b;
    put_u32(b, uint32_t(r.top));
    put_u32(b, uint32_t(r.left));
    put_u32(b, uint32_t(r.bottom));
    put_u32(b, uint32_t(r.right));
    put_u16(b, uint32_t(r.channels.size()));
    for (const TestChannel& c : r.channels) {
        put_u16(b, uint16_t(c.id));
        // The length counts the 2-byte compression code too, so 4 raw samples give 6. The data
        // itself is written later, by psd_bytes.
        if (psb) put_u64(b, c.data.size());
        else put_u32(b, uint32_t(c.data.size()));
    }
    put_text(b, "8BIM");
    put_text(b, r.blend_key);
    put_u8(b, r.opacity);
    put_u8(b, r.clipping);
    put_u8(b, r.flags);
    put_u8(b, 0);
    Bytes extra;
    if (r.mask) {
        // 20 bytes follow: four 4-byte edges, the colour, the flags and 2 bytes of padding.
        put_u32(extra, 20);
        put_u32(extra, uint32_t(r.mask->top));
        put_u32(extra, uint32_t(r.mask->left));
        put_u32(extra, uint32_t(r.mask->bottom));
        put_u32(extra, uint32_t(r.mask->right));
        put_u8(extra, r.mask->default_color);
        put_u8(extra, r.mask->flags);
        put_u16(extra, 0);
    } else {
        put_u32(extra, 0);
    }
    put_u32(extra, uint32_t(r.ranges.size()));
    put_bytes(extra, r.ranges);
    put_u8(extra, uint32_t(r.name.size()));
    put_text(extra, r.name);
    // Length byte and name together fill a multiple of 4: a 5-letter name uses 6 bytes and gets 2
    // zeros, an empty one gets 3.
    for (size_t used = 1 + r.name.size(); used % 4; ++used) extra.push_back(0);
    put_bytes(extra, r.blocks);
    put_u32(b, uint32_t(extra.size()));
    put_bytes(b, extra);
    return b;
}

struct TestPsd {
    bool psb = false;
    uint16_t channels = 3;
    uint32_t width = 2;
    uint32_t height = 2;
    uint16_t depth = 8;
    uint16_t mode = 3;
    Bytes mode_data;
    Bytes resources;  // resource blocks, concatenated
    // Unset leaves the whole section at length zero and drops global_blocks; an empty list still
    // writes a layer count of 0.
    std::optional<std::vector<TestRecord>> layers;
    Bytes global_blocks;
    Bytes merged;  // compression code and data; none written when empty
};

inline Bytes psd_bytes(const TestPsd& f) {
    Bytes b;
    put_text(b, "8BPS");
    put_u16(b, f.psb ? 2 : 1);
    b.insert(b.end(), 6, 0);
    put_u16(b, f.channels);
    // Height comes before width in the header.
    put_u32(b, f.height);
    put_u32(b, f.width);
    put_u16(b, f.depth);
    put_u16(b, f.mode);
    put_u32(b, uint32_t(f.mode_data.size()));
    put_bytes(b, f.mode_data);
    put_u32(b, uint32_t(f.resources.size()));
    put_bytes(b, f.resources);
    Bytes section;
    if (f.layers) {
        Bytes info;
        put_u16(info, uint32_t(f.layers->size()));
        for (const TestRecord& r : *f.layers) put_bytes(info, record_bytes(r, f.psb));
        // Channel data follows all the records, in the same layer and channel order, since a
        // reader finds each channel only by adding up the recorded lengths.
        for (const TestRecord& r : *f.layers)
            for (const TestChannel& c : r.channels) put_bytes(info, c.data);
        // Unlike the pad in resource_block, this one is counted in the length written next.
        if (info.size() % 2) info.push_back(0);
        if (f.psb) put_u64(section, info.size());
        else put_u32(section, uint32_t(info.size()));
        put_bytes(section, info);
        put_u32(section, 0);  // global layer mask info
        put_bytes(section, f.global_blocks);
    }
    if (f.psb) put_u64(b, section.size());
    else put_u32(b, uint32_t(section.size()));
    put_bytes(b, section);
    put_bytes(b, f.merged);
    return b;
}

// A raw merged image of `planes` planes, each filled with its value.
inline Bytes raw_merged(uint32_t planes, uint32_t width, uint32_t height, const std::vector<uint8_t>& values) {
    Bytes b;
    put_u16(b, 0);
    // `values` needs at least `planes` entries. Widening to size_t keeps the product from wrapping
    // at 32 bits.
    for (uint32_t p = 0; p < planes; ++p) b.insert(b.end(), size_t(width) * height, values[p]);
    return b;
}

}  // namespace orvane::test
