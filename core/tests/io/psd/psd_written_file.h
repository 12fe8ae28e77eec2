/*
 * Walks the bytes of a PSD or PSB from front to back with a PsdBytes cursor and copies the parts
 * into a WrittenPsd. read_written_psd does the walk and hands runs of keyed blocks, in a layer
 * record or after the mask info, to read_tagged_blocks. Mismatches are reported through EXPECT,
 * which does not stop the walk. A read past the end therefore sets a flag in the cursor that ends
 * the block, resource and record loops and leaves complete false.
 */
#pragma once
// Reading back what the PSD writer wrote, field by field, for the writer's tests: the
// header, the image resources, the layer records with their blocks and channel data,
// the blocks after the global mask info and the merged image. It trusts the layout (a
// field out of range fails the test) and decodes nothing but the structure.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orvane::test {

// Filled in two passes: id and length while the layer records are read, compression and body once
// the last record is done.
struct WrittenChannel {
    int16_t id = 0;
    uint64_t length = 0;  // as the record states it
    uint16_t compression = 0;
    std::vector<uint8_t> body;  // row counts and data, as stored
};

struct WrittenRecord {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<WrittenChannel> channels;
    std::string blend_key;
    uint8_t opacity = 0, clipping = 0, flags = 0;
    std::vector<uint8_t> mask_data;
    std::vector<uint8_t> blend_ranges;
    std::string pascal_name;
    size_t pascal_bytes = 0;  // length byte and padding included
    std::vector<std::pair<std::string, std::vector<uint8_t>>> blocks;

    // Gives the first block with this key, or null. The pointer goes into blocks, so it dies with
    // the record or when blocks grows.
    const std::vector<uint8_t>* block(const std::string& key) const {
        for (const auto& [k, data] : blocks)
            if (k == key) return &data;
        return nullptr;
    }
    std::vector<std::string> block_keys() const {
        std::vector<std::string> keys;
        for (const auto& b : blocks) keys.push_back(b.first);
        return keys;
    }
};

struct WrittenResource {
    uint16_t id = 0;
    uint32_t size = 0;
    std::vector<uint8_t> data;
};

struct WrittenPsd {
    uint16_t version = 0, channels = 0, depth = 0, mode = 0;
    uint32_t width = 0, height = 0;
    std::vector<WrittenResource> resources;
    uint64_t layer_section_length = 0;
    // Signed as stored; its absolute value is the number of records to read.
    int16_t layer_count = 0;
    std::vector<WrittenRecord> records;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> global_blocks;
    uint16_t merged_compression = 0;
    std::vector<uint8_t> merged;
    // False if a read ran past the end; a failed EXPECT alone does not clear it.
    bool complete = false;

    const WrittenResource* resource(uint16_t id) const {
        for (const WrittenResource& r : resources)
            if (r.id == id) return &r;
        return nullptr;
    }
};

// Big-endian cursor that borrows the vector, which must outlive it. A failed read sets bad_ for
// good and puts the cursor at the end, so what follows fails too unless seek moves it back.
class PsdBytes {
public:
    explicit PsdBytes(const std::vector<uint8_t>& b) : b_(b) {}
    // Compares by subtraction so that a huge n cannot wrap around; the first test keeps the
    // subtraction itself from wrapping after a seek past the end.
    bool fits(size_t n) const { return at_ <= b_.size() && n <= b_.size() - at_; }
    // Takes n up to 8. The bytes 01 2C give 1 << 8 | 0x2C = 300. The 0 returned on failure looks
    // like a stored zero; bad() tells them apart.
    uint64_t be(size_t n) {
        if (!fits(n)) {
            bad_ = true;
            at_ = b_.size();
            return 0;
        }
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v = v << 8 | b_[at_++];
        return v;
    }
    std::string text(size_t n) {
        std::vector<uint8_t> v = bytes(n);
        return std::string(v.begin(), v.end());
    }
    std::vector<uint8_t> bytes(size_t n) {
        if (!fits(n)) {
            bad_ = true;
            at_ = b_.size();
            return {};
        }
        std::vector<uint8_t> v(b_.begin() + std::ptrdiff_t(at_), b_.begin() + std::ptrdiff_t(at_ + n));
        at_ += n;
        return v;
    }
    size_t at() const { return at_; }
    void seek(size_t p) { at_ = p; }
    bool bad() const { return bad_; }
    size_t size() const { return b_.size(); }

private:
    const std::vector<uint8_t>& b_;
    size_t at_ = 0;
    bool bad_ = false;
};

inline std::vector<std::pair<std::string, std::vector<uint8_t>>> read_tagged_blocks(PsdBytes& in, size_t end) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> blocks;
    // A header is 12 bytes: signature, key and length. If end lies beyond the data, a failed read
    // leaves the position stuck, and the bad() test is what stops the loop.
    while (in.at() + 12 <= end && !in.bad()) {
        EXPECT_EQ(in.text(4), "8BIM");
        const std::string key = in.text(4);
        const uint32_t length = uint32_t(in.be(4));
        blocks.emplace_back(key, in.bytes(length));
    }
    return blocks;
}

inline WrittenPsd read_written_psd(const std::vector<uint8_t>& bytes) {
    WrittenPsd f;
    PsdBytes in(bytes);
    EXPECT_EQ(in.text(4), "8BPS");
    f.version = uint16_t(in.be(2));
    const bool psb = f.version == 2;
    in.bytes(6);
    f.channels = uint16_t(in.be(2));
    f.height = uint32_t(in.be(4));
    f.width = uint32_t(in.be(4));
    f.depth = uint16_t(in.be(2));
    f.mode = uint16_t(in.be(2));
    const size_t colour_mode_length = size_t(in.be(4));
    in.seek(in.at() + colour_mode_length);
    const size_t resources_length = size_t(in.be(4));
    const size_t resources_end = in.at() + resources_length;
    while (in.at() < resources_end && !in.bad()) {
        EXPECT_EQ(in.text(4), "8BIM");
        WrittenResource r;
        r.id = uint16_t(in.be(2));
        EXPECT_EQ(in.be(2), 0u);  // empty name
        r.size = uint32_t(in.be(4));
        r.data = in.bytes(r.size);
        // Odd data is padded to even and size does not count the pad: 5 bytes take 6.
        if (r.size % 2) in.bytes(1);
        f.resources.push_back(std::move(r));
    }
    EXPECT_EQ(in.at(), resources_end);
    const size_t lw = psb ? 8 : 4;
    f.layer_section_length = in.be(lw);
    const size_t section_end = in.at() + size_t(f.layer_section_length);
    if (f.layer_section_length > 0) {
        const size_t info_length = size_t(in.be(lw));
        const size_t info_end = in.at() + info_length;
        // Goes through uint16_t to int16_t, so FFFF becomes -1 and one record is read.
        f.layer_count = int16_t(uint16_t(in.be(2)));
        const size_t count = size_t(f.layer_count < 0 ? -f.layer_count : f.layer_count);
        for (size_t i = 0; i < count && !in.bad(); ++i) {
            WrittenRecord r;
            r.top = int32_t(in.be(4));
            r.left = int32_t(in.be(4));
            r.bottom = int32_t(in.be(4));
            r.right = int32_t(in.be(4));
            const size_t channels = size_t(in.be(2));
            for (size_t c = 0; c < channels; ++c) {
                WrittenChannel ch;
                ch.id = int16_t(uint16_t(in.be(2)));
                ch.length = in.be(lw);
                r.channels.push_back(ch);
            }
            EXPECT_EQ(in.text(4), "8BIM");
            r.blend_key = in.text(4);
            r.opacity = uint8_t(in.be(1));
            r.clipping = uint8_t(in.be(1));
            r.flags = uint8_t(in.be(1));
            in.be(1);
            const size_t extra_length = size_t(in.be(4));
            const size_t extra_end = in.at() + extra_length;
            const size_t mask_length = size_t(in.be(4));
            r.mask_data = in.bytes(mask_length);
            const size_t ranges_length = size_t(in.be(4));
            r.blend_ranges = in.bytes(ranges_length);
            const size_t name_at = in.at();
            const size_t name_length = size_t(in.be(1));
            r.pascal_name = in.text(name_length);
            // Rounds the length byte plus the name up to a multiple of 4: "Layer" gives (6 + 3) /
            // 4 * 4 = 8, an empty name gives 4.
            r.pascal_bytes = (in.at() - name_at + 3) / 4 * 4;
            in.seek(name_at + r.pascal_bytes);
            r.blocks = read_tagged_blocks(in, extra_end);
            EXPECT_EQ(in.at(), extra_end);
            f.records.push_back(std::move(r));
        }
        // Channel data follows the last record, in record and channel order, so it needs the
        // lengths gathered above.
        for (WrittenRecord& r : f.records)
            for (WrittenChannel& ch : r.channels) {
                ch.compression = uint16_t(in.be(2));
                // The stated length includes the two compression bytes. A length below 2 wraps to
                // a huge count, which bytes() refuses and marks as bad.
                ch.body = in.bytes(size_t(ch.length) - 2);
            }
        // Padding may stand between the last channel and info_end, hence no test for equality; the
        // seek below skips it.
        EXPECT_LE(in.at(), info_end);
        EXPECT_EQ(info_length % 4, 0u);
        in.seek(info_end);
        EXPECT_EQ(in.be(4), 0u);  // global layer mask info
        f.global_blocks = read_tagged_blocks(in, section_end);
    }
    EXPECT_EQ(in.at(), section_end);
    in.seek(section_end);
    f.merged_compression = uint16_t(in.be(2));
    f.merged = in.bytes(in.size() - in.at());
    f.complete = !in.bad();
    return f;
}

}  // namespace orvane::test
