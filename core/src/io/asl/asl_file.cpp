/*
 * Turns the bytes of a style file into named styles and back. Reading checks the fixed header,
 * parses the patterns section, then passes each length-prefixed style block to read_asl_style with
 * those pattern records, since the effects refer to patterns by reference. Writing builds the
 * patterns section from the library, parses it back, and uses the resulting records while it
 * writes each style's effects. File-level lengths and counts are big-endian, and a block's stated
 * length excludes the padding after it.
 */
#include "io/asl/asl_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "io/asl/blending_options.h"
#include "io/asl/effects_from_descriptor.h"
#include "io/asl/effects_to_descriptor.h"
#include "io/descriptor/descriptor_lookup.h"
#include "io/descriptor/descriptor_reader.h"
#include "io/descriptor/descriptor_writer.h"
#include "io/pat/pat_reader.h"
#include "io/pat/pat_writer.h"
#include "model/pattern_library.h"

namespace orvane {

namespace {

CoreError asl_error(std::string_view reason) { return descriptor_error(kAslErrorPrefix, reason); }

// Padding bytes up to the next multiple of four: length 10 gives 2. The outer modulo makes length
// 8 give 0 instead of 4.
size_t fill_of(size_t length) { return (4 - length % 4) % 4; }

// Keeps what follows the last '=', so "a=b=Soft" becomes "Soft". Text without '=' is returned
// whole, and text that ends in '=' becomes empty.
std::string after_last_equals(const std::string& text) {
    const size_t eq = text.rfind('=');
    return eq == std::string::npos ? text : text.substr(eq + 1);
}

// The index in at least twelve hex digits: 26 ends in 00000000001a. Ids are distinct within one
// file but repeat from file to file. The longest result, 24 characters plus 16 digits and the
// terminator, fits the buffer.
std::string style_id(size_t index) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "00000000-0000-4000-8000-%012llx", static_cast<unsigned long long>(index));
    return buf;
}

void add_name(std::vector<std::string>& names, const std::string& name) {
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace

// A block is two descriptors, each after four bytes that are skipped unchecked: the first holds
// the name, the second the effects and blending options. A missing "Lefx" or "blendOptions" is no
// error and leaves that part at its initial value.
Result<AslStyle> read_asl_style(std::span<const uint8_t> block, std::span<const PatternRecord> patterns) {
    if (block.size() < 4) return asl_error("truncated");
    ByteReader in(block);
    in.skip(4);
    auto identity = read_descriptor(in);
    if (!identity) return std::move(identity).error();
    // The first descriptor has no fixed size, so the room for the next four bytes has to be tested
    // again here.
    if (!in.fits(in.position(), 4)) return asl_error("truncated");
    in.skip(4);
    auto body = read_descriptor(in);
    if (!body) return std::move(body).error();

    AslStyle out;
    const std::string* name = descriptor_text_at(identity->items, "Nm  ");
    out.named.name = name ? after_last_equals(*name) : std::string();
    if (const Descriptor* lefx = descriptor_object_at(body->items, "Lefx")) {
        out.named.style = layer_style_from_lfx2(
            *lefx, [&](const Descriptor& ref) { return resolve_pattern_reference(ref.items, patterns); });
    }
    if (const Descriptor* blend = descriptor_object_at(body->items, "blendOptions"))
        out.blending = blending_options_from_descriptor(blend->items, default_blending_options());
    return out;
}

// Each size test precedes the bytes it guards, so a file that stops after a correct beginning
// reports "truncated", while wrong leading bytes report a missing signature even in a two-byte
// file.
Result<AslContents> read_asl_file(std::span<const uint8_t> bytes) {
    if (bytes.size() < 2) return asl_error("truncated");
    if (bytes[0] != 0 || bytes[1] != 2) return asl_error("no 8BSL signature");
    if (bytes.size() < 6) return asl_error("truncated");
    if (std::memcmp(bytes.data() + 2, "8BSL", 4) != 0) return asl_error("no 8BSL signature");
    if (bytes.size() < 8) return asl_error("truncated");
    if (bytes[6] != 0 || bytes[7] != 3) return asl_error("unknown version");
    ByteReader in(bytes);
    in.seek(8);
    const uint32_t section_length = in.u32_be();
    const auto section = in.bytes(section_length);
    if (!in.ok()) return asl_error("truncated");
    auto records = parse_pat_patterns(section);
    if (!records) return std::move(records).error();
    const uint32_t count = in.u32_be();
    if (!in.ok()) return asl_error("truncated");

    AslContents out;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t length = in.u32_be();
        const auto block = in.bytes(length);
        in.skip(fill_of(length));
        // Running out of data here fails the whole file, because the start of the next block can
        // no longer be found. Damage inside a block leaves its length usable, so reading goes on.
        if (!in.ok()) return asl_error("truncated");
        auto style = read_asl_style(block, *records);
        if (!style) {  // a damaged block costs only its own style, and is counted
            ++out.damaged_styles;
            continue;
        }
        // Both lists grow together, which keeps styles[i] and blending[i] about the same style
        // when a damaged one is left out.
        out.styles.push_back(std::move(style->named));
        out.blending.push_back(std::move(style->blending));
    }
    // Moved out only after the loop, since every style resolves its references against these
    // records.
    for (PatternRecord& r : *records) out.patterns.push_back(std::move(r.pattern));
    return out;
}

std::vector<std::string> collect_style_pattern_names(std::span<const NamedStyle> styles) {
    std::vector<std::string> names;
    for (const NamedStyle& named : styles) {
        const LayerStyle& s = named.style;
        if (s.pattern_overlay) add_name(names, s.pattern_overlay->pattern);
        if (s.bevel && s.bevel->texture) add_name(names, s.bevel->texture->pattern);
        if (s.stroke && s.stroke->pattern) add_name(names, s.stroke->pattern->pattern);
        for (const Stroke& copy : s.copies.stroke)
            if (copy.pattern) add_name(names, copy.pattern->pattern);
    }
    return names;
}

Result<std::vector<uint8_t>> write_asl_file(std::span<const NamedStyle> styles,
                                            std::span<const std::optional<ParamMap>> blending) {
    std::vector<uint8_t> section;
    ByteWriter sw(section);
    for (const std::string& name : collect_style_pattern_names(styles)) {
        const std::optional<Pattern> found = find_library_pattern(name);
        // A pattern the library lacks is left out of the section, and the style that uses it is
        // still written.
        if (!found) continue;
        const std::vector<uint8_t> file = encode_pat_file(std::span<const Pattern>(&*found, 1), false);
        // A one-pattern file is encoded and its first ten bytes dropped, which leaves the record
        // to store in the section.
        const std::span<const uint8_t> record = std::span<const uint8_t>(file).subspan(10);
        sw.put_u32_be(uint32_t(record.size()));
        sw.put_bytes(record);
        sw.pad_to(4);
    }
    auto patterns = parse_pat_patterns(section);
    if (!patterns) return std::move(patterns).error();

    const ParamMap defaults = default_blending_options();
    std::vector<uint8_t> out;
    ByteWriter w(out);
    w.put_u16_be(2);
    w.put_text("8BSL");
    w.put_u16_be(3);
    w.put_u32_be(uint32_t(section.size()));
    w.put_bytes(section);
    w.put_u32_be(uint32_t(styles.size()));
    for (size_t i = 0; i < styles.size(); ++i) {
        DescriptorWriter block;
        block.put_u32(16);
        block.begin_descriptor("null");
        block.write_text("Nm  ", styles[i].name);
        block.write_text("Idnt", style_id(i));
        block.end_descriptor();
        block.put_u32(16);
        block.begin_descriptor("Styl");
        block.begin_object("documentMode", "documentMode");
        block.end_descriptor();
        block.begin_object("Lefx", "Lefx");
        write_layer_style_effects(block, styles[i].style, *patterns);
        block.end_descriptor();
        // Without options no object is written, so the style reads back with none. A map equal to
        // the defaults still gets an object, an empty one, and reads back as the defaults.
        if (i < blending.size() && blending[i]) {
            block.begin_object("blendOptions", "blendOptions");
            write_blending_options(block, *blending[i], defaults);
            block.end_descriptor();
        }
        block.end_descriptor();
        const std::vector<uint8_t>& bytes = block.bytes();
        w.put_u32_be(uint32_t(bytes.size()));
        w.put_bytes(bytes);
        // The reader works out padding from the block length alone. This agrees because all that
        // precedes a block is a multiple of four: 12 header bytes, the padded section, the 4-byte
        // count and each 4-byte length.
        w.pad_to(4);
    }
    return out;
}

}  // namespace orvane
