/*
 * Parses one layer record in file order: rectangle, channel list, blend key and small fixed
 * fields, then the extra data with mask, blending ranges, name and tagged blocks. The loop in
 * read_psd_layer_info hands each block to act_on_block, which picks the target in the record by
 * key and offers keys it does not handle itself to the adjustment decoder. Failures collect in the
 * cursor. The declared extra length decides where the record ends, however much of it was
 * understood.
 */
#include "io/psd/psd_layer_records.h"

#include <algorithm>
#include <array>

#include "base/utf16.h"
#include "io/asl/fill_layer_descriptor.h"
#include "io/descriptor/descriptor_reader.h"

namespace orvane {
namespace {

bool is_full_range(std::span<const uint8_t> four) {
    return four[0] == 0 && four[1] == 0 && four[2] == 255 && four[3] == 255;
}

std::array<float, 4> range_of(std::span<const uint8_t> four) {
    return {four[0] / 255.f, four[1] / 255.f, four[2] / 255.f, four[3] / 255.f};
}

// The caller must have checked that four bytes exist from index at. The casts keep the top byte
// from being shifted into the sign of an int.
uint32_t be32(std::span<const uint8_t> d, size_t at) {
    return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
}

void read_mask_data(PsdCursor& cur, PsdLayerRecord& rec) {
    const uint32_t size = cur.read_u32();
    const uint64_t end = cur.position() + size;
    // 18 bytes is the least that holds the rectangle, default and flags; smaller mask data is
    // skipped and mask_state stays None.
    if (!cur.ok() || size < 18) {
        cur.set_position(end);
        return;
    }
    rec.mask_rect = cur.read_rect();
    rec.mask_default = cur.read_u8();
    const uint8_t flags = cur.read_u8();
    if ((flags & 0x10) && cur.position() < end) {
        const uint8_t params = cur.read_u8();
        if (params & 0x01) rec.mask_density = cur.read_u8() / 255.f;
        if (params & 0x02) rec.mask_feather = float(cur.read_f64());
    }
    rec.mask_state = (flags & 0x02) ? PsdMaskState::Disabled : PsdMaskState::Enabled;
    // Skips padding and the parameters that other bits of params would announce.
    if (cur.ok()) cur.set_position(end);
}

std::string unicode_name(std::span<const uint8_t> data, const std::string& fallback) {
    if (data.size() < 4) return fallback;
    const uint64_t count = be32(data, 0);
    // The claimed count is capped by what is there: a count of 10 in 12 bytes of data gives
    // min(10, 4) = 4 units.
    const uint64_t units = std::min<uint64_t>(count, (data.size() - 4) / 2);
    return decode_utf16_be_trimmed(data.subspan(4), size_t(units));
}

void act_on_block(PsdCursor& cur, PsdLayerRecord& rec, std::string_view key, std::span<const uint8_t> data,
                  bool& seen_lmfx) {
    // A block too short for its key fails the cursor, not just the block, which also ends the
    // caller's loop.
    const auto need = [&](size_t n) {
        if (data.size() < n) cur.fail("truncated file");
        return data.size() >= n;
    };
    if (key == "SoCo" || key == "GdFl" || key == "PtFl") {
        rec.fill = read_fill_layer_descriptor(key, data);
    } else if (key == "brst" || key == "clbl" || key == "infx" || key == "tsly" || key == "lmgm" || key == "vmgm") {
        read_psd_layer_flag_block(rec.flags, key, data);
    } else if (key == "iOpa") {
        if (need(1)) rec.fill_opacity = data[0];
    } else if (key == "knko") {
        if (need(1)) rec.knockout = data[0] > 1 ? 2 : data[0];
    } else if (key == "lclr") {
        if (need(2)) {
            const uint16_t c = uint16_t(data[0] << 8 | data[1]);
            rec.sheet_color = c > 11 ? 0 : uint8_t(c);
        }
    } else if ((key == "lfx2" && !seen_lmfx) || key == "lmfx") {
        // lmfx wins in either order: it overwrites an earlier lfx2, and the flag, kept by the
        // caller across blocks, shuts out a later one.
        if (key == "lmfx") seen_lmfx = true;
        rec.effects = parse_asl_descriptor(data);
    } else if (key == "lsct" || key == "lsdk") {
        if (need(4)) {
            rec.section_type = be32(data, 0);
            // With 12 bytes or more, bytes 4 to 7 are passed over and the blend key is taken from
            // bytes 8 to 11.
            if (data.size() >= 12) {
                rec.section_key = PsdSectionKey::WithKey;
                std::copy_n(data.begin() + 8, 4, rec.section_blend_key.begin());
            } else {
                rec.section_key = PsdSectionKey::WithoutKey;
            }
        }
    } else if (key == "lspf") {
        if (need(4)) rec.protection = be32(data, 0);
    } else if (key == "luni") {
        // Replaces the Pascal name read before the blocks, unless the data is too short for a
        // count.
        rec.name = unicode_name(data, rec.name);
    } else if (key == "vmsk" || key == "vsms") {
        rec.vector_mask.assign(data.begin(), data.end());
    } else {
        AdjustmentBlockRead read = decode_psd_adjustment_block(key, data);
        if (std::holds_alternative<NotAdjustment>(read)) return;
        // A later adjustment block replaces an earlier one, except brit, which is kept only when
        // none came before it.
        if (key == "brit" && rec.adjustment) return;
        rec.adjustment = std::pair<std::string, AdjustmentBlockRead>(std::string(key), std::move(read));
    }
}

}  // namespace

bool psd_key_has_long_length(std::string_view key) {
    static constexpr std::array<std::string_view, 13> kLong = {"LMsk", "Lr16", "Lr32", "Layr", "Mt16", "Mt32", "Mtrn",
                                                              "Alph", "FMsk", "lnk2", "FEid", "FXid", "PxSD"};
    return std::find(kLong.begin(), kLong.end(), key) != kLong.end();
}

void read_psd_layer_flag_block(PsdLayerFlags& flags, std::string_view key, std::span<const uint8_t> data) {
    if (key == "brst") {
        for (size_t at = 0; at + 4 <= data.size(); at += 4) {
            const uint32_t channel = be32(data, at);
            // Numbers above 2 are ignored, which also keeps the shift in range. Channel 1 turns
            // binary 111 into 101.
            if (channel <= 2) flags.blend_channels &= uint8_t(~(1u << channel));
        }
        return;
    }
    if (data.empty()) return;
    const bool value = data[0] != 0;
    if (key == "clbl") flags.blend_clipped = value;
    else if (key == "infx") flags.blend_interior = value;
    else if (key == "tsly") flags.transparency_shapes = value;
    else if (key == "lmgm") flags.mask_hides_effects = value;
    else if (key == "vmgm") flags.vector_mask_hides_effects = value;
}

PsdBlendingRanges read_psd_blending_ranges(std::span<const uint8_t> bytes) {
    PsdBlendingRanges out;
    // Only the first four entries count: 40 bytes hold five, and the fifth is not looked at.
    const size_t entries = std::min<size_t>(bytes.size() / 8, 4);
    for (size_t i = 0; i < entries; ++i) {
        const std::span<const uint8_t> source = bytes.subspan(i * 8, 4);
        const std::span<const uint8_t> dest = bytes.subspan(i * 8 + 4, 4);
        if (is_full_range(source) && is_full_range(dest)) continue;
        // The result holds one channel, so the first restricted entry wins and a second only sets
        // several_ranges: restrictions in entries 1 and 3 keep entry 1.
        if (out.blend_if) {
            out.several_ranges = true;
            break;
        }
        BlendIf b;
        b.this_range = range_of(source);
        b.under = range_of(dest);
        b.channel = uint8_t(i);
        out.blend_if = b;
    }
    return out;
}

PsdLayerRecord read_psd_layer_info(PsdCursor& cur, bool psb) {
    PsdLayerRecord rec;
    rec.rect = cur.read_rect();
    const uint16_t channel_count = cur.read_u16();
    if (!cur.ok()) return rec;
    if (channel_count > kPsdMaxChannels) {
        cur.fail("too many channels");
        return rec;
    }
    for (uint16_t i = 0; i < channel_count && cur.ok(); ++i) {
        PsdChannelInfo ch;
        ch.id = cur.read_i16();
        ch.length = cur.read_length(psb);
        rec.channels.push_back(ch);
    }
    const std::span<const uint8_t> signature = cur.read_bytes(4);
    if (!cur.ok()) return rec;
    if (!std::equal(signature.begin(), signature.end(), "8BIM")) {
        cur.fail("bad layer record signature");
        return rec;
    }
    const std::span<const uint8_t> key = cur.read_bytes(4);
    if (cur.ok()) std::copy_n(key.begin(), 4, rec.blend_key.begin());
    rec.opacity = cur.read_u8();
    rec.clipping = cur.read_u8();
    rec.hidden = (cur.read_u8() & 0x02) != 0;
    cur.read_u8();
    const uint32_t extra = cur.read_u32();
    const uint64_t end = cur.position() + extra;
    read_mask_data(cur, rec);
    const uint32_t ranges = cur.read_u32();
    const PsdBlendingRanges blending = read_psd_blending_ranges(cur.read_bytes(ranges));
    rec.blending = blending.blend_if;
    rec.several_ranges = blending.several_ranges;
    rec.name = cur.read_pascal_name();
    bool seen_lmfx = false;
    // 12 bytes is the smallest block header: signature, key and 4-byte length. Testing the
    // position first keeps the unsigned subtraction from wrapping.
    while (cur.ok() && cur.position() <= end && end - cur.position() >= 12) {
        const std::span<const uint8_t> sig = cur.read_bytes(4);
        if (!cur.ok()) break;
        // An unknown signature ends the list without an error; the jump to end skips the rest.
        if (!std::equal(sig.begin(), sig.end(), "8BIM") && !std::equal(sig.begin(), sig.end(), "8B64")) break;
        const std::span<const uint8_t> key_bytes = cur.read_bytes(4);
        if (!cur.ok()) break;
        const std::string block_key(key_bytes.begin(), key_bytes.end());
        const uint64_t length = cur.read_length(psb && psd_key_has_long_length(block_key));
        if (!cur.ok()) break;
        // An 8-byte length makes the header 16 bytes, so with 12 left the position is already 4
        // past end, and the data is then empty.
        const uint64_t left = cur.position() <= end ? end - cur.position() : 0;
        const std::span<const uint8_t> data = cur.read_bytes(std::min(length, left));
        if (!cur.ok()) break;
        act_on_block(cur, rec, block_key, data, seen_lmfx);
    }
    if (cur.ok()) cur.set_position(end);
    return rec;
}

}  // namespace orvane
