#pragma once
// Writing Photoshop descriptors: items are appended to one growing buffer and each
// descriptor's item count is patched in when it is closed, so writing is one pass.
// Nothing here can fail.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "pixels/rgb.h"

namespace orvane {

class DescriptorWriter {
public:
    const std::vector<uint8_t>& bytes() const { return out_; }
    size_t position() const { return out_.size(); }
    // Overwrites 4 bytes written earlier (a count known only later); outside the buffer: nothing.
    void patch_u32(size_t at, uint32_t v);
    std::vector<uint8_t> take_bytes() { return std::move(out_); }

    // An identifier: exactly 4 bytes as a 0 length and the bytes, else length and bytes.
    void write_id(std::string_view id);
    // u32 (UTF-16 units + 1), the units big-endian, then a NUL unit.
    void write_unicode_string(std::string_view text);
    // Starts an item of the innermost open descriptor (counted there): key, type code.
    void write_key(std::string_view key, std::string_view type);
    // The empty display name, the class id and a count patched by end_descriptor.
    void begin_descriptor(std::string_view class_id);
    void end_descriptor();

    // Whole items.
    void write_enum(std::string_view key, std::string_view type_id, std::string_view value);
    // "UntF" "#Ang", the angle folded into (−180, 180].
    void write_angle(std::string_view key, float degrees);
    // "Objc" of class "RGBC" with the channels × 255 as "doub".
    void write_rgb_color(std::string_view key, const Rgb& color);
    void write_double(std::string_view key, double v);
    void write_unit_float(std::string_view key, std::string_view unit, double v);
    void write_long(std::string_view key, int32_t v);
    void write_bool(std::string_view key, bool v);
    void write_text(std::string_view key, std::string_view text);
    // "Objc" and an open descriptor of the class: close it with end_descriptor.
    void begin_object(std::string_view key, std::string_view class_id);
    // "VlLs" and its element count; the elements follow with the put_* payloads.
    void begin_list(std::string_view key, uint32_t count);
    // A list element that is an object: "Objc" and an open descriptor.
    void begin_list_object(std::string_view class_id);

    // Payload pieces, appended as they are.
    void put_type(std::string_view code);  // 4 bytes
    void put_u8(uint8_t v) { out_.push_back(v); }
    void put_u32(uint32_t v);
    void put_i32(int32_t v) { put_u32(uint32_t(v)); }
    void put_f64(double v);
    void put_bytes(std::span<const uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }

private:
    struct Open {
        size_t count_at = 0;
        uint32_t count = 0;
    };
    std::vector<uint8_t> out_;
    std::vector<Open> open_;
};

// An angle folded into (−180, 180] as write_angle folds it (infinities and NaN unchanged).
float fold_descriptor_angle(float degrees);

}  // namespace orvane
