/*
 * Serialises layer records through a ByteWriter over the caller's buffer. write_psd_layer_records
 * writes the count, then each record through put_record, and in a second pass the channel data in
 * the same order. A record announces its channel lengths before that data is written, so
 * psd_channel_length and put_channel_data must agree byte for byte. The mask, blending ranges,
 * Pascal name and tagged blocks close a record, and their joint size is patched in afterwards.
 */
#include "io/psd/psd_layer_record_writer.h"

#include <algorithm>
#include <cmath>

#include "base/byte_writer.h"
#include "base/utf16.h"
#include "base/utf8.h"

namespace orvane {
namespace {

constexpr size_t kPascalNameMax = 255;

void put_range(ByteWriter& w, const std::array<float, 4>& r) {
    for (float v : r) w.put_u8(psd_property_byte(v));
}

// Full range for source and destination, 0 0 255 255 each, which the record reader takes as no
// restriction.
void put_default_range_pair(ByteWriter& w) {
    for (int i = 0; i < 2; ++i) {
        w.put_u8(0);
        w.put_u8(0);
        w.put_u8(255);
        w.put_u8(255);
    }
}

void put_blend_ranges(ByteWriter& w, const std::optional<PsdWriterBlendIf>& blend_if) {
    if (!blend_if) {
        w.put_u32_be(0);
        return;
    }
    // 40 is five entries of 8 bytes. The custom ranges go to one of the first four: a channel
    // above 3 lands in entry 3, and the fifth entry is always the default.
    w.put_u32_be(40);
    const size_t chosen = std::min<size_t>(blend_if->channel, 3);
    for (size_t entry = 0; entry < 5; ++entry) {
        if (entry == chosen) {
            put_range(w, blend_if->this_range);
            put_range(w, blend_if->under);
        } else {
            put_default_range_pair(w);
        }
    }
}

void put_pascal_name(ByteWriter& w, std::string_view name) {
    // Characters, not bytes: every character outside 7-bit ASCII becomes one "?".
    std::string ascii;
    for (size_t i = 0; i < name.size() && ascii.size() < kPascalNameMax;) {
        char32_t cp = 0;
        i += decode_utf8_lossy(name.substr(i), cp);
        ascii.push_back(cp < 0x80 ? char(cp) : '?');
    }
    const size_t start = w.position();
    w.put_u8(uint8_t(ascii.size()));
    w.put_text(ascii);
    const size_t written = w.position() - start;
    // The length byte is included: "abc" takes 4 bytes and no padding, "abcd" takes 5 and three
    // zeros.
    w.put_zeros((4 - written % 4) % 4);
}

void begin_block(ByteWriter& w, std::string_view key, uint32_t length) {
    w.put_text("8BIM");
    w.put_text(key);
    w.put_u32_be(length);
}

void put_flag_block(ByteWriter& w, std::string_view key, bool v) {
    begin_block(w, key, 4);
    w.put_u8(v ? 1 : 0);
    w.put_zeros(3);
}

void put_padded_block(ByteWriter& w, std::string_view key, const std::vector<uint8_t>& data) {
    // The declared length includes the zeros, because the reader looks for the next block straight
    // after it: 5 bytes of data are announced and written as 8.
    const size_t padded = (data.size() + 3) / 4 * 4;
    begin_block(w, key, uint32_t(padded));
    w.put_bytes(data);
    w.put_zeros(padded - data.size());
}

void put_unicode_name(ByteWriter& w, std::string_view name) {
    const std::vector<uint16_t> units = psd_unicode_units(name);
    // For "abc" this is 4 + 6 = 10, padded to 12; the unit count stays 3, so the padding is not
    // taken for text.
    const size_t data = 4 + units.size() * 2;
    const size_t padded = (data + 3) / 4 * 4;
    begin_block(w, "luni", uint32_t(padded));
    w.put_u32_be(uint32_t(units.size()));
    for (uint16_t u : units) w.put_u16_be(u);
    w.put_zeros(padded - data);
}

void put_tagged_blocks(ByteWriter& w, const PsdWriterRecord& r) {
    // The name and protection blocks are always written. The knockout, label, channel and flag
    // blocks appear only when they differ from what the reader assumes without them.
    put_unicode_name(w, r.name);
    begin_block(w, "lspf", 4);
    w.put_u32_be(r.protection);
    if (r.knockout != 0) {
        begin_block(w, "knko", 4);
        w.put_u8(r.knockout);
        w.put_zeros(3);
    }
    if (r.color_label != 0) {
        begin_block(w, "lclr", 8);
        w.put_u16_be(r.color_label);
        w.put_zeros(6);
    }
    if ((r.channel_mask & 7) != 7) {
        std::vector<uint32_t> off;
        // The block lists the channels switched off: a mask of 5 (binary 101) lacks bit 1, so it
        // holds the single number 1 and is 4 bytes long.
        for (uint32_t c = 0; c < 3; ++c)
            if (!(r.channel_mask & (1u << c))) off.push_back(c);
        begin_block(w, "brst", uint32_t(4 * off.size()));
        for (uint32_t c : off) w.put_u32_be(c);
    }
    if (r.blend_interior) put_flag_block(w, "infx", true);
    if (!r.blend_clipped) put_flag_block(w, "clbl", false);
    if (!r.transparency_shapes) put_flag_block(w, "tsly", false);
    if (r.mask_hides_effects) put_flag_block(w, "lmgm", true);
    if (r.vector_mask_hides_effects) put_flag_block(w, "vmgm", true);
    for (const PsdBlock& b : r.extra_blocks) put_padded_block(w, b.key, b.data);
    if (r.effects) put_padded_block(w, r.effects_multi ? "lmfx" : "lfx2", *r.effects);
    if (r.fill_opacity) {
        begin_block(w, "iOpa", 4);
        w.put_u8(*r.fill_opacity);
        w.put_zeros(3);
    }
    if (r.section_type) {
        const bool open = *r.section_type == kPsdOpenGroup;
        // An open group adds a signature and its blend key to the type, 4 + 4 + 4 bytes, so
        // blend_key must have exactly four characters.
        begin_block(w, "lsct", open ? 12 : 4);
        w.put_u32_be(*r.section_type);
        if (open) {
            w.put_text("8BIM");
            w.put_text(r.blend_key);
        }
    }
}

void put_record(ByteWriter& w, const PsdWriterRecord& r, bool psb) {
    w.put_i32_be(r.rect.y);
    w.put_i32_be(r.rect.x);
    // Added in 64 bits because the sum of two int32_t could overflow, which is undefined.
    w.put_i32_be(int32_t(int64_t(r.rect.y) + r.rect.height));
    w.put_i32_be(int32_t(int64_t(r.rect.x) + r.rect.width));
    w.put_u16_be(uint16_t(r.channels.size()));
    for (const auto& [id, data] : r.channels) {
        w.put_i16_be(id);
        const uint64_t length = psd_channel_length(data, psb);
        if (psb) w.put_u64_be(length);
        else w.put_u32_be(uint32_t(length));
    }
    w.put_text("8BIM");
    w.put_text(r.blend_key);
    w.put_u8(r.opacity);
    w.put_u8(r.clipping);
    uint8_t flags = r.hidden ? 0x02 : 0x00;
    if (r.section_type && (*r.section_type == kPsdOpenGroup || *r.section_type == kPsdGroupEnd)) flags |= 0x18;
    w.put_u8(flags);
    w.put_u8(0);
    // A placeholder: the size of what follows is known only at the end, where the patch subtracts
    // 4 to leave out the field itself.
    const size_t extra_at = w.position();
    w.put_u32_be(0);
    if (r.mask) {
        w.put_u32_be(20);
        w.put_i32_be(r.mask->rect.y);
        w.put_i32_be(r.mask->rect.x);
        w.put_i32_be(int32_t(int64_t(r.mask->rect.y) + r.mask->rect.height));
        w.put_i32_be(int32_t(int64_t(r.mask->rect.x) + r.mask->rect.width));
        w.put_u8(r.mask->default_color);
        w.put_u8(r.mask->disabled ? 0x02 : 0x00);
        w.put_zeros(2);
    } else {
        w.put_u32_be(0);
    }
    put_blend_ranges(w, r.blend_if);
    put_pascal_name(w, r.name);
    put_tagged_blocks(w, r);
    w.patch_u32_be(extra_at, uint32_t(w.position() - extra_at - 4));
}

void put_channel_data(ByteWriter& w, const PsdChannelData& c, bool psb) {
    w.put_u16_be(c.compression);
    if (c.compression == kPsdPackBits) {
        for (uint32_t n : c.row_counts) {
            if (psb) w.put_u32_be(n);
            else w.put_u16_be(uint16_t(n));
        }
    }
    w.put_bytes(c.data);
}

}  // namespace

uint8_t psd_property_byte(float v) {
    // std::clamp would let NaN through, and converting that to an integer is undefined, so NaN
    // counts as 0. A value of 0.5 gives 127.5 + 0.5 = 128.
    const float c = std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
    return uint8_t(std::min(255.f, c * 255.f + 0.5f));
}

PsdWriterRecord empty_psd_layer_record(std::string_view name) {
    PsdWriterRecord r;
    r.name = std::string(name);
    for (int16_t id : {int16_t(-1), int16_t(0), int16_t(1), int16_t(2)})
        r.channels.emplace_back(id, compress_psd_channel({}, 0, 0));
    r.section_type = kPsdGroupEnd;
    return r;
}

std::vector<uint16_t> psd_unicode_units(std::string_view text) { return utf16_units(text); }

uint64_t psd_channel_length(const PsdChannelData& channel, bool psb) {
    // Ten PackBits rows with 100 data bytes come to 2 + 20 + 100 = 122 in PSD and 142 in PSB.
    const uint64_t counts = channel.compression == kPsdPackBits ? channel.row_counts.size() : 0;
    return 2 + (psb ? 4 : 2) * counts + channel.data.size();
}

void write_psd_layer_records(std::vector<uint8_t>& out, const std::vector<PsdWriterRecord>& records, bool psb) {
    ByteWriter w(out);
    w.put_i16_be(int16_t(-int32_t(records.size())));
    for (const PsdWriterRecord& r : records) put_record(w, r, psb);
    for (const PsdWriterRecord& r : records)
        for (const auto& channel : r.channels) put_channel_data(w, channel.second, psb);
}

}  // namespace orvane
