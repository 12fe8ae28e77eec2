/*
 * Builds pattern records and whole pattern files in memory, so tests control each field. Records
 * from pat_record go into pat_file, which joins them behind a signature, version and count.
 * Nothing is validated, so tests can also assemble malformed input.
 */
#pragma once
// Hand-built pattern records: a mode, a size, a name and channel entries of any depth
// and compression, laid out as Photoshop writes them.
#include <cstdint>
#include <string>
#include <vector>

#include "io/descriptor/descriptor_bytes.h"

namespace orvane::test {

struct PatChannel {
    bool written = true;
    uint32_t depth = 8;
    uint32_t width = 0, height = 0;  // 0: the record's size
    uint8_t compression = 0;
    std::vector<uint8_t> data;
};

inline std::vector<uint8_t> pat_record(uint32_t mode, uint16_t w, uint16_t h, const std::string& name,
                                       const std::vector<PatChannel>& channels, uint32_t list_version = 3) {
    DescBytes r;
    r.u32(1).u32(mode).u16(h).u16(w).u32(uint32_t(name.size()));
    for (char c : name) r.u16(uint8_t(c));
    r.u8(2).raw("id");
    if (mode == 2) {
        // Colour table entry i is (i, 255 - i, 7): index 10 gives (10, 245, 7).
        for (int i = 0; i < 256; ++i) r.u8(uint8_t(i)).u8(uint8_t(255 - i)).u8(7);
        r.u32(0);
    }
    DescBytes list;
    list.u32(0).u32(0).u32(h).u32(w).u32(24);
    for (const PatChannel& c : channels) {
        if (!c.written) {
            list.u32(0);
            continue;
        }
        const uint32_t cw = c.width ? c.width : w, ch = c.height ? c.height : h;
        // The length field counts what follows it: 4 bytes of depth, 16 of rectangle, 2 for the
        // fixed 8, 1 of compression, then the data. That makes 23 plus the data size.
        list.u32(1).u32(uint32_t(c.data.size() + 23)).u32(c.depth).u32(0).u32(0).u32(ch).u32(cw).u16(8).u8(c.compression);
        list.b.insert(list.b.end(), c.data.begin(), c.data.end());
    }
    r.u32(list_version).u32(uint32_t(list.b.size()));
    r.b.insert(r.b.end(), list.b.begin(), list.b.end());
    return r.b;
}

inline std::vector<uint8_t> pat_file(const std::vector<std::vector<uint8_t>>& records) {
    DescBytes f;
    f.raw("8BPT").u16(1).u32(uint32_t(records.size()));
    for (const auto& r : records) f.b.insert(f.b.end(), r.begin(), r.end());
    return f.b;
}

}  // namespace orvane::test
