#include "io/icc/icc_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "io/icc/icc_xyz_tag.h"
#include "base/numeric.h"

namespace orvane {

namespace {

void put_u32(std::vector<uint8_t>& out, size_t pos, uint32_t v) {
    for (int b = 0; b < 4; ++b) out[pos + size_t(b)] = uint8_t(v >> (24 - 8 * b));
}

void append_u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int b = 0; b < 4; ++b) out.push_back(uint8_t(v >> (24 - 8 * b)));
}

void append_text(std::vector<uint8_t>& out, std::string_view s) { out.insert(out.end(), s.begin(), s.end()); }

std::vector<uint8_t> desc_tag(std::string_view name) {
    std::vector<uint8_t> t;
    append_text(t, "desc");
    append_u32(t, 0);
    append_u32(t, uint32_t(name.size() + 1));
    append_text(t, name);
    t.push_back(0);
    t.insert(t.end(), 78, uint8_t(0));  // empty Unicode and ScriptCode descriptions
    return t;
}

std::vector<uint8_t> text_tag(std::string_view text) {
    std::vector<uint8_t> t;
    append_text(t, "text");
    append_u32(t, 0);
    append_text(t, text);
    t.push_back(0);
    return t;
}

std::vector<uint8_t> xyz_tag(float x, float y, float z) {
    const auto a = icc_xyz_tag(x, y, z);
    return std::vector<uint8_t>(a.begin(), a.end());
}

double srgb_decode(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

std::vector<uint8_t> curve_tag(WorkingSpace ws) {
    std::vector<uint8_t> t;
    append_text(t, "curv");
    append_u32(t, 0);
    if (ws == WorkingSpace::Srgb || ws == WorkingSpace::DisplayP3) {
        append_u32(t, 1024);
        for (int j = 0; j < 1024; ++j) {
            const int32_t v = std::clamp(round_to_i32(srgb_decode(double(j) / 1023.0) * 65535.0), 0, 65535);
            t.push_back(uint8_t(v >> 8));
            t.push_back(uint8_t(v));
        }
    } else {
        append_u32(t, 1);
        const uint16_t gamma = ws == WorkingSpace::AdobeRgb ? 0x0233 : 0x01CD;  // u8Fixed8: 563/256, 461/256
        t.push_back(uint8_t(gamma >> 8));
        t.push_back(uint8_t(gamma));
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

    std::vector<uint8_t> out(128, 0);
    append_u32(out, uint32_t(tags.size()));
    const size_t table = out.size();
    out.resize(table + 12 * tags.size(), 0);  // the data starts at 240
    for (size_t i = 0; i < tags.size(); ++i) {
        while (out.size() % 4 != 0) out.push_back(0);
        const size_t entry = table + 12 * i;
        for (size_t k = 0; k < 4; ++k) out[entry + k] = uint8_t(tags[i].signature[k]);
        put_u32(out, entry + 4, uint32_t(out.size()));
        put_u32(out, entry + 8, uint32_t(tags[i].data.size()));
        out.insert(out.end(), tags[i].data.begin(), tags[i].data.end());
    }

    put_u32(out, 0, uint32_t(out.size()));
    const auto header_text = [&](size_t pos, std::string_view s) {
        for (size_t k = 0; k < 4; ++k) out[pos + k] = uint8_t(s[k]);
    };
    header_text(4, "none");
    put_u32(out, 8, 0x02100000);
    header_text(12, "mntr");
    header_text(16, "RGB ");
    header_text(20, "XYZ ");
    header_text(36, "acsp");
    header_text(40, "APPL");
    put_u32(out, 68, 0x0000F6D6);
    put_u32(out, 72, 0x00010000);
    put_u32(out, 76, 0x0000D32D);
    header_text(80, "orva");
    return out;
}

}  // namespace orvane
