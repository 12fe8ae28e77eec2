/*
 * Builds a whole RGB display profile in memory for one working space. The tags are encoded first
 * as separate byte vectors; then header and tag table are reserved as zeros, the data is appended
 * while each table entry is patched, and the header is filled in last, when the total size is
 * known.
 */
#include "io/icc/icc_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "io/icc/icc_xyz_tag.h"
#include "base/byte_writer.h"
#include "base/numeric.h"
#include "pixels/colour_transfer.h"

namespace orvane {

namespace {

std::vector<uint8_t> desc_tag(std::string_view name) {
    std::vector<uint8_t> t;
    ByteWriter w(t);
    w.put_text("desc");
    w.put_u32_be(0);
    // The count includes the terminating zero: 18 for the 17 characters of the sRGB name.
    w.put_u32_be(uint32_t(name.size() + 1));
    w.put_text(name);
    w.put_u8(0);
    w.put_zeros(78);  // empty Unicode and ScriptCode descriptions
    return t;
}

std::vector<uint8_t> text_tag(std::string_view text) {
    std::vector<uint8_t> t;
    ByteWriter w(t);
    w.put_text("text");
    w.put_u32_be(0);
    w.put_text(text);
    w.put_u8(0);
    return t;
}

std::vector<uint8_t> xyz_tag(float x, float y, float z) {
    const auto a = icc_xyz_tag(x, y, z);
    return std::vector<uint8_t>(a.begin(), a.end());
}

// Display P3 shares the sRGB curve, as it does in the colour conversion. Dividing by 1023 rather
// than 1024 makes the last sample exactly 1, stored as 65535.
std::vector<uint8_t> curve_tag(WorkingSpace ws) {
    std::vector<uint8_t> t;
    ByteWriter w(t);
    w.put_text("curv");
    w.put_u32_be(0);
    if (ws == WorkingSpace::Srgb || ws == WorkingSpace::DisplayP3) {
        w.put_u32_be(1024);
        for (int j = 0; j < 1024; ++j)
            w.put_u16_be(uint16_t(std::clamp(round_to_i32(srgb_to_linear(double(j) / 1023.0) * 65535.0), 0, 65535)));
    } else {
        // A count of 1 means that the single entry is a gamma, not a sample. 461/256 ≈ 1.8008 is
        // the nearest this format gets to 1.8.
        w.put_u32_be(1);
        w.put_u16_be(ws == WorkingSpace::AdobeRgb ? 0x0233 : 0x01CD);  // u8Fixed8: 563/256, 461/256
    }
    return t;
}

}  // namespace

std::vector<uint8_t> build_rgb_icc_profile(WorkingSpace ws) {
    const Matrix3 colorants = working_space_d50_colorants(ws);
    const std::vector<uint8_t> curve = curve_tag(ws);
    struct Tag {
        std::string_view signature;
        std::vector<uint8_t> data;
    };
    const std::array<Tag, 9> tags = {{
        {"desc", desc_tag(working_space_name(ws))},
        {"cprt", text_tag("No copyright, use freely")},
        {"wtpt", xyz_tag(0.9642f, 1.0f, 0.8249f)},
        {"rXYZ", xyz_tag(colorants[0][0], colorants[0][1], colorants[0][2])},
        {"gXYZ", xyz_tag(colorants[1][0], colorants[1][1], colorants[1][2])},
        {"bXYZ", xyz_tag(colorants[2][0], colorants[2][1], colorants[2][2])},
        {"rTRC", curve},
        {"gTRC", curve},
        {"bTRC", curve},
    }};

    std::vector<uint8_t> out;
    ByteWriter w(out);
    w.put_zeros(128);
    w.put_u32_be(uint32_t(tags.size()));
    const size_t table = w.position();
    w.put_zeros(12 * tags.size());  // the data starts at 240
    for (size_t i = 0; i < tags.size(); ++i) {
        // Aligns the start of each tag before its offset is recorded; the recorded size leaves the
        // padding out. In the sRGB profile "cprt" ends at 381 and "wtpt" starts at 384. Nothing is
        // padded after the last tag.
        w.pad_to(4);
        const size_t entry = table + 12 * i;
        w.patch_text(entry, tags[i].signature);
        w.patch_u32_be(entry + 4, uint32_t(w.position()));
        w.patch_u32_be(entry + 8, uint32_t(tags[i].data.size()));
        w.put_bytes(tags[i].data);
    }

    // Must follow the loop, as the position is now the full profile size. Header fields not
    // patched below stay zero.
    w.patch_u32_be(0, uint32_t(w.position()));
    w.patch_text(4, "none");
    w.patch_u32_be(8, 0x02100000);
    w.patch_text(12, "mntr");
    w.patch_text(16, "RGB ");
    w.patch_text(20, "XYZ ");
    w.patch_text(36, "acsp");
    w.patch_text(40, "APPL");
    // The D50 white again as s15Fixed16, equal to "wtpt": 0xF6D6 / 65536 ≈ 0.9642, then 1 and
    // 0.8249.
    w.patch_u32_be(68, 0x0000F6D6);
    w.patch_u32_be(72, 0x00010000);
    w.patch_u32_be(76, 0x0000D32D);
    w.patch_text(80, "orva");
    return out;
}

}  // namespace orvane
