/*
 * Serialises patterns into big-endian Photoshop records, one after another behind a small file
 * header. Each record goes through write_record, which turns the float pixels into 8-bit planes
 * with pattern_plane and wraps each plane with write_pattern_channel. The PSD form is the same
 * file encoding with its header cut off.
 */
#include "io/pat/pat_writer.h"

#include <algorithm>
#include <string>

#include "base/byte_writer.h"
#include "base/text/unicode_alnum.h"
#include "base/utf16.h"
#include "base/utf8.h"
#include "io/pat/pattern_record.h"

namespace orvane {

namespace {

// NaN fails v != v's equality and becomes 0, because clamp would pass it on to the integer cast;
// 0.5 gives 128.
uint8_t plane_byte(float v) {
    const float c = v != v ? 0.f : std::clamp(v, 0.f, 1.f);
    return uint8_t(c * 255.f + 0.5f);
}

void write_pattern_channel(ByteWriter& w, const Pattern& p, const std::vector<uint8_t>& plane) {
    w.put_u32_be(1);
    // The length counts what follows it: depth 4, rectangle 16, second depth 2 and compression
    // byte 1 make 23, plus the samples.
    w.put_u32_be(uint32_t(plane.size() + 23));
    w.put_u32_be(8);
    w.put_u32_be(0);
    w.put_u32_be(0);
    w.put_u32_be(p.height);
    w.put_u32_be(p.width);
    w.put_u16_be(8);
    w.put_u8(0);
    w.put_bytes(plane);
}

void write_record(ByteWriter& w, const Pattern& p, uint32_t position, bool full_channel_list) {
    w.put_u32_be(1);
    w.put_u32_be(3);
    w.put_u16_be(uint16_t(p.height));
    w.put_u16_be(uint16_t(p.width));
    const std::vector<uint16_t> units = utf16_units(stored_pattern_name(p.name));
    w.put_u32_be(uint32_t(units.size()));
    for (uint16_t u : units) w.put_u16_be(u);
    // The id hashes the plain name, not the stored one, and its 36 characters fit the single
    // length byte.
    const std::string id = pattern_id_for_name(p.name, position);
    w.put_u8(uint8_t(id.size()));
    w.put_text(id);

    // Built apart from the record because its byte count must be written before it.
    std::vector<uint8_t> list;
    ByteWriter lw(list);
    lw.put_u32_be(0);
    lw.put_u32_be(0);
    lw.put_u32_be(p.height);
    lw.put_u32_be(p.width);
    lw.put_u32_be(24);
    for (int c = 0; c < 3; ++c) write_pattern_channel(lw, p, pattern_plane(p, c));
    const std::vector<uint8_t> alpha = pattern_plane(p, 3);
    const bool translucent = std::any_of(alpha.begin(), alpha.end(), [](uint8_t a) { return a != 255; });
    if (translucent || full_channel_list) {
        // An unwritten entry is a single zero word; these 22 put the alpha entry behind the empty
        // slots.
        for (int i = 0; i < 22; ++i) lw.put_u32_be(0);
        if (translucent) {
            write_pattern_channel(lw, p, alpha);
        } else {
            lw.put_u32_be(0);
        }
    }
    w.put_u32_be(3);
    w.put_u32_be(uint32_t(list.size()));
    w.put_bytes(list);
}

}  // namespace

std::string stored_pattern_name(std::string_view name) {
    std::string out = "$$$/Presets/Patterns/";
    std::string_view rest = name;
    while (!rest.empty()) {
        char32_t cp = 0;
        const size_t n = decode_utf8_lossy(rest, cp);
        if (is_unicode_alphanumeric(cp)) append_utf8(out, cp);
        rest.remove_prefix(n);
    }
    out += "=";
    out += name;
    return out;
}

std::vector<uint8_t> pattern_plane(const Pattern& pattern, int channel) {
    const size_t count = size_t(pattern.width) * pattern.height;
    std::vector<uint8_t> plane(count, 0);
    for (size_t k = 0; k < count; ++k) {
        const size_t at = 4 * k + size_t(channel);
        plane[k] = at < pattern.pixels.size() ? plane_byte(pattern.pixels[at]) : 0;
    }
    return plane;
}

std::vector<uint8_t> encode_pat_file(std::span<const Pattern> patterns, bool full_channel_list) {
    std::vector<uint8_t> out;
    ByteWriter w(out);
    w.put_text("8BPT");
    w.put_u16_be(1);
    w.put_u32_be(uint32_t(patterns.size()));
    for (size_t i = 0; i < patterns.size(); ++i) write_record(w, patterns[i], uint32_t(i), full_channel_list);
    return out;
}

std::vector<uint8_t> encode_psd_pattern_record(const Pattern& pattern) {
    std::vector<uint8_t> file = encode_pat_file(std::span<const Pattern>(&pattern, 1), true);
    // Skips the signature (4), version (2) and pattern count (4).
    return std::vector<uint8_t>(file.begin() + 10, file.end());
}

}  // namespace orvane
