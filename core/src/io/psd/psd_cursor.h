#pragma once
// The PSD reader's one cursor over the file's bytes. A read that would pass the end
// leaves the position where it was, reads as zero and records the failure "truncated
// file"; the first failure stays, so a section can be read whole and checked once.
// Failures become the format error "PSD: " + text.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/core_error.h"
#include "base/rect.h"
#include "base/result.h"

namespace orvane {

// A layer or mask rectangle holds at most this many pixels.
inline constexpr uint64_t kPsdMaxRectPixels = uint64_t(1) << 30;

// The reader's failure: CoreError::format("PSD: " + text).
CoreError psd_error(std::string_view text);

class PsdCursor {
public:
    explicit PsdCursor(std::span<const uint8_t> data) : data_(data) {}

    std::span<const uint8_t> data() const { return data_; }
    uint64_t size() const { return data_.size(); }
    uint64_t position() const { return pos_; }
    // Any position; one past the end makes every later read fail.
    void set_position(uint64_t pos) { pos_ = pos; }
    uint64_t remaining() const { return pos_ < data_.size() ? data_.size() - pos_ : 0; }

    uint8_t read_u8();
    uint16_t read_u16();
    uint32_t read_u32();
    uint64_t read_u64();
    int16_t read_i16() { return int16_t(read_u16()); }
    int32_t read_i32() { return int32_t(read_u32()); }
    double read_f64();
    // u32 in PSD, u64 in PSB.
    uint64_t read_length(bool psb) { return psb ? read_u64() : read_u32(); }
    // n bytes, borrowed; empty on failure.
    std::span<const uint8_t> read_bytes(uint64_t n);
    // Top, left, bottom, right; "bad rectangle" when inverted or above 2^30 pixels.
    Rect read_rect();
    // A Latin-1 Pascal string padded to a multiple of 4, as UTF-8.
    std::string read_pascal_name();

    // The first failure, if any.
    bool ok() const { return !failure_.has_value(); }
    Status status() const;
    void fail(std::string_view text);

private:
    bool take(uint64_t n);
    std::span<const uint8_t> data_;
    uint64_t pos_ = 0;
    std::optional<std::string> failure_;
};

// Latin-1 bytes as UTF-8 (each byte its own code point).
std::string latin1_to_utf8(std::span<const uint8_t> bytes);

}  // namespace orvane
