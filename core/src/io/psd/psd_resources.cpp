/*
 * Decodes the resolution, ICC profile, EXIF, light and guide blocks from the image resources
 * bytes. The three public readers each make their own pass through walk_resource_blocks, which
 * checks a block's bounds and hands its id and data to a visitor, so a visitor only has to check
 * the length of its own payload. Only read_psd_global_light uses the walk's result; the other two
 * keep whatever was gathered before damage.
 */
#include "io/psd/psd_resources.h"

#include <functional>

#include "io/psd/psd_cursor.h"

namespace orvane {
namespace {

uint32_t be32(std::span<const uint8_t> d, size_t at) {
    return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
}

// Calls `visit` for every whole block; false when a block was cut off.
bool walk_resource_blocks(std::span<const uint8_t> section,
                          const std::function<void(uint16_t, std::span<const uint8_t>)>& visit) {
    uint64_t at = 0;
    const uint64_t n = section.size();
    while (n - at >= 12) {
        // Other bytes here end the walk like the end of the section, not like a cut-off block.
        if (!(section[at] == '8' && section[at + 1] == 'B' && section[at + 2] == 'I' && section[at + 3] == 'M'))
            return true;
        const uint16_t id = uint16_t(section[at + 4] << 8 | section[at + 5]);
        const uint64_t k = section[at + 6];
        // A 3-byte name takes 4 bytes; an empty one takes 2, since (1 + 0 + 1) / 2 * 2 is 2.
        const uint64_t name_field = (1 + k + 1) / 2 * 2;  // length byte, name, pad to even
        const uint64_t size_at = at + 6 + name_field;
        if (size_at + 4 > n) return false;
        const uint64_t s = be32(section, size_t(size_at));
        const uint64_t data_at = size_at + 4;
        if (s > n - data_at) return false;
        visit(id, section.subspan(size_t(data_at), size_t(s)));
        at = data_at + s + (s & 1);
        // A last block of odd size may lack its pad byte, which puts at one past n; without this
        // return the unsigned n - at would wrap and the loop would read past the end.
        if (at > n) return true;
    }
    return true;
}

bool has_tiff_header(std::span<const uint8_t> d) {
    if (d.size() < 4) return false;
    return (d[0] == 0x49 && d[1] == 0x49 && d[2] == 0x2A && d[3] == 0x00) ||
           (d[0] == 0x4D && d[1] == 0x4D && d[2] == 0x00 && d[3] == 0x2A);
}

}  // namespace

PsdResources read_psd_image_resources(std::span<const uint8_t> section) {
    PsdResources out;
    if (section.size() < 12) return out;
    walk_resource_blocks(section, [&](uint16_t id, std::span<const uint8_t> data) {
        if (id == 1005 && data.size() >= 4) {
            // 16.16 fixed point: 0x012C0000 gives 300. Zero leaves the resolution unset.
            const float res = float(double(be32(data, 0)) / 65536.0);
            if (res > 0.f) out.resolution = res;
        } else if (id == 1039) {
            out.icc_profile = std::vector<uint8_t>(data.begin(), data.end());
        } else if (id == 1058 && has_tiff_header(data)) {
            out.exif = std::vector<uint8_t>(data.begin(), data.end());
        }
    });
    return out;
}

std::optional<std::pair<int32_t, int32_t>> read_psd_global_light(std::span<const uint8_t> section) {
    if (section.size() < 12) return std::nullopt;
    std::optional<int32_t> angle;
    std::optional<int32_t> altitude;
    const bool whole = walk_resource_blocks(section, [&](uint16_t id, std::span<const uint8_t> data) {
        if (data.size() != 4) return;
        if (id == 1037) angle = int32_t(be32(data, 0));
        if (id == 1049) altitude = int32_t(be32(data, 0));
    });
    if (!whole || !angle) return std::nullopt;
    return std::pair<int32_t, int32_t>{*angle, altitude.value_or(30)};
}

std::vector<Guide> read_psd_guides(std::span<const uint8_t> section) {
    std::vector<Guide> out;
    if (section.size() < 12) return out;
    walk_resource_blocks(section, [&](uint16_t id, std::span<const uint8_t> data) {
        if (id != 1032 || data.size() < 16) return;
        // The stored count is only an upper bound: the loop also stops when fewer than 5 bytes
        // remain.
        uint64_t due = be32(data, 12);
        size_t at = 16;
        while (due > 0 && data.size() - at >= 5) {
            Guide g;
            // Signed, so a guide may lie at a negative position; 336 gives 10.5.
            g.pos = float(int32_t(be32(data, at))) * 0.03125f;
            g.vertical = data[at + 4] == 0;
            out.push_back(g);
            at += 5;
            --due;
        }
    });
    return out;
}

}  // namespace orvane
