/*
 * Serialises descriptors into one growing byte buffer. The open_ stack holds, for each descriptor
 * still open, the offset of its count placeholder and the items counted so far; write_key counts
 * on the top entry and end_descriptor pops it and patches the number in. Descriptors must
 * therefore be closed innermost first. Lists are not on the stack: they have no end call, and
 * their elements carry no key and are not counted.
 */
#include "io/descriptor/descriptor_writer.h"

#include <cmath>
#include <cstring>

#include "base/byte_writer.h"
#include "base/utf16.h"

namespace orvane {

void DescriptorWriter::put_type(std::string_view code) {
    char c[4] = {' ', ' ', ' ', ' '};
    // Short codes keep the trailing spaces and long ones are cut, so exactly four bytes go out.
    std::memcpy(c, code.data(), code.size() < 4 ? code.size() : 4);
    out_.insert(out_.end(), c, c + 4);
}

void DescriptorWriter::put_u32(uint32_t v) { ByteWriter(out_).put_u32_be(v); }

void DescriptorWriter::patch_u32(size_t at, uint32_t v) { ByteWriter(out_).patch_u32_be(at, v); }

void DescriptorWriter::put_f64(double v) { ByteWriter(out_).put_f64_be(v); }

void DescriptorWriter::write_id(std::string_view id) {
    put_u32(id.size() == 4 ? 0 : uint32_t(id.size()));
    out_.insert(out_.end(), id.begin(), id.end());
}

void DescriptorWriter::write_unicode_string(std::string_view text) {
    const std::vector<uint16_t> units = utf16_units(text);
    // The count includes the closing NUL: "Map" is written as 4, then four units.
    put_u32(uint32_t(units.size() + 1));
    ByteWriter w(out_);
    for (uint16_t u : units) w.put_u16_be(u);
    w.put_u16_be(0);
}

void DescriptorWriter::write_key(std::string_view key, std::string_view type) {
    // Counted before begin_object pushes the nested descriptor, so the item belongs to the
    // enclosing one. With nothing open, the item is written uncounted.
    if (!open_.empty()) ++open_.back().count;
    write_id(key);
    put_type(type);
}

void DescriptorWriter::begin_descriptor(std::string_view class_id) {
    write_unicode_string("");
    write_id(class_id);
    // The offset must be taken before the placeholder is appended, so that it points at its first
    // byte.
    open_.push_back(Open{out_.size(), 0});
    put_u32(0);
}

void DescriptorWriter::end_descriptor() {
    if (open_.empty()) return;
    const Open top = open_.back();
    open_.pop_back();
    ByteWriter(out_).patch_u32_be(top.count_at, top.count);
}

void DescriptorWriter::write_enum(std::string_view key, std::string_view type_id, std::string_view value) {
    write_key(key, "enum");
    write_id(type_id);
    write_id(value);
}

float fold_descriptor_angle(float x) {
    // Infinity would otherwise turn into NaN through infinity minus infinity.
    if (!std::isfinite(x)) return x;
    // For 190 the ceiling is 2, giving 190 - 720 + 360 = -170. For -180 it is 0, giving 180, while
    // 180 itself stays, so the lower bound is the excluded one.
    return x - 360.f * std::ceil((x + 180.f) / 360.f) + 360.f;
}

void DescriptorWriter::write_angle(std::string_view key, float degrees) {
    write_unit_float(key, "#Ang", double(fold_descriptor_angle(degrees)));
}

void DescriptorWriter::write_rgb_color(std::string_view key, const Rgb& color) {
    begin_object(key, "RGBC");
    write_double("Rd  ", double(color.r * 255.f));
    write_double("Grn ", double(color.g * 255.f));
    write_double("Bl  ", double(color.b * 255.f));
    end_descriptor();
}

void DescriptorWriter::write_double(std::string_view key, double v) {
    write_key(key, "doub");
    put_f64(v);
}

void DescriptorWriter::write_unit_float(std::string_view key, std::string_view unit, double v) {
    write_key(key, "UntF");
    put_type(unit);
    put_f64(v);
}

void DescriptorWriter::write_long(std::string_view key, int32_t v) {
    write_key(key, "long");
    put_i32(v);
}

void DescriptorWriter::write_bool(std::string_view key, bool v) {
    write_key(key, "bool");
    put_u8(v ? 1 : 0);
}

void DescriptorWriter::write_text(std::string_view key, std::string_view text) {
    write_key(key, "TEXT");
    write_unicode_string(text);
}

void DescriptorWriter::begin_object(std::string_view key, std::string_view class_id) {
    write_key(key, "Objc");
    begin_descriptor(class_id);
}

void DescriptorWriter::begin_list(std::string_view key, uint32_t count) {
    write_key(key, "VlLs");
    put_u32(count);
}

void DescriptorWriter::begin_list_object(std::string_view class_id) {
    put_type("Objc");
    begin_descriptor(class_id);
}

}  // namespace orvane
