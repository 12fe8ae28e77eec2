#pragma once
// Document packages made to claim far more memory than their size: one layer that lists
// `n` tiles (13,924 fill a 30000 × 30000 canvas, about 13.6 GiB decoded), stored either
// once and named `n` times by the central directory (an amplifying package of under
// 1 MB), or honestly, each tile a member of its own. Shared by the core's reader tests
// and the editor's end-to-end runs.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/byte_writer.h"
#include "io/native/tile_entry.h"
#include "io/native/zip_archive.h"
#include "pixels/tile_map.h"

namespace orvane::test {

// The tile grid of a square canvas that holds `n` tiles, and its manifest.
inline uint32_t hostile_grid_side(size_t n) { return uint32_t(std::ceil(std::sqrt(double(n)))); }

inline std::string hostile_tile_name(size_t i, uint32_t side) {
    return "tiles/1/" + std::to_string(i / side) + "_" + std::to_string(i % side);
}

inline std::string hostile_manifest(size_t n) {
    const uint32_t side = hostile_grid_side(n);
    const uint32_t pixels = std::min<uint32_t>(30000, side * 256);
    std::string tiles;
    for (size_t i = 0; i < n; ++i) {
        if (i) tiles += ",";
        tiles += "[" + std::to_string(i / side) + "," + std::to_string(i % side) + "]";
    }
    return R"({"format":"orvane","version":1,"name":"big","width":)" + std::to_string(pixels) +
           R"(,"height":)" + std::to_string(pixels) +
           R"(,"next_id":2,"layers":[{"id":1,"name":"L","visible":true,"locked":false,"opacity":1,)"
           R"("blend_mode":"normal","kind":"raster","tiles":[)" +
           tiles + "]}]}";
}

inline std::vector<uint8_t> hostile_tile_entry() {
    return encode_tile_entry(std::vector<float>(kColorTileFloats, 0.f), false);
}

// Every tile is its own member holding the same (small) entry.
inline std::vector<uint8_t> honest_large_package(size_t n) {
    const std::string manifest = hostile_manifest(n);
    const std::vector<uint8_t> entry = hostile_tile_entry();
    std::vector<uint8_t> out;
    ZipMemorySink sink(out);
    ZipWriter zip(sink);
    (void)zip.add_member("manifest.json",
                         std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(manifest.data()), manifest.size()),
                         ZipMethod::Deflate);
    const uint32_t side = hostile_grid_side(n);
    for (size_t i = 0; i < n; ++i) (void)zip.add_member(hostile_tile_name(i, side), entry, ZipMethod::Stored);
    (void)zip.finish();
    return out;
}

// One stored tile entry and `n` central-directory records that all point at it, each
// named after one of the `n` tiles.
inline std::vector<uint8_t> amplifying_package(size_t n) {
    const std::string manifest = hostile_manifest(n);
    const std::vector<uint8_t> entry = hostile_tile_entry();
    const uint32_t side = hostile_grid_side(n);
    std::vector<uint8_t> out;
    ByteWriter w(out);
    struct Local {
        std::string name;
        uint32_t crc, size, offset;
    };
    auto local = [&](const std::string& name, std::span<const uint8_t> data) {
        Local l{name, uint32_t(crc32_z(0, data.data(), data.size())), uint32_t(data.size()), uint32_t(out.size())};
        w.put_u32_le(0x04034b50);
        w.put_u16_le(20);
        w.put_u16_le(0);
        w.put_u16_le(0);  // Stored
        w.put_u16_le(0);
        w.put_u16_le(0x0021);
        w.put_u32_le(l.crc);
        w.put_u32_le(l.size);
        w.put_u32_le(l.size);
        w.put_u16_le(uint16_t(name.size()));
        w.put_u16_le(0);
        w.put_text(name);
        w.put_bytes(data);
        return l;
    };
    auto central = [&](const Local& l, const std::string& name) {
        w.put_u32_le(0x02014b50);
        w.put_u16_le(20);
        w.put_u16_le(20);
        w.put_u16_le(0);
        w.put_u16_le(0);
        w.put_u16_le(0);
        w.put_u16_le(0x0021);
        w.put_u32_le(l.crc);
        w.put_u32_le(l.size);
        w.put_u32_le(l.size);
        w.put_u16_le(uint16_t(name.size()));
        w.put_u16_le(0);
        w.put_u16_le(0);
        w.put_u16_le(0);
        w.put_u16_le(0);
        w.put_u32_le(0);
        w.put_u32_le(l.offset);
        w.put_text(name);
    };
    const Local m = local("manifest.json", std::span<const uint8_t>(
                                               reinterpret_cast<const uint8_t*>(manifest.data()), manifest.size()));
    const Local tile = local(hostile_tile_name(0, side), entry);
    const uint32_t cd_offset = uint32_t(out.size());
    central(m, m.name);
    for (size_t i = 0; i < n; ++i) central(tile, hostile_tile_name(i, side));
    const uint32_t cd_size = uint32_t(out.size()) - cd_offset;
    w.put_u32_le(0x06054b50);
    w.put_u16_le(0);
    w.put_u16_le(0);
    w.put_u16_le(uint16_t(n + 1));
    w.put_u16_le(uint16_t(n + 1));
    w.put_u32_le(cd_size);
    w.put_u32_le(cd_offset);
    w.put_u16_le(0);
    return out;
}

}  // namespace orvane::test
