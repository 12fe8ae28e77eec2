#pragma once
// A table inside a font file, read big-endian. Reads past its end give 0 and never touch
// memory outside it; callers check `fits` before every read that decides anything, since
// each offset and count comes from the file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace orvane {

class FontTable {
public:
    FontTable() = default;
    explicit FontTable(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    std::span<const uint8_t> bytes() const { return bytes_; }
    size_t size() const { return bytes_.size(); }
    bool fits(size_t at, size_t n) const { return at <= bytes_.size() && n <= bytes_.size() - at; }
    uint16_t u16(size_t at) const { return fits(at, 2) ? uint16_t(bytes_[at] << 8 | bytes_[at + 1]) : 0; }
    uint32_t u32(size_t at) const { return fits(at, 4) ? uint32_t(u16(at)) << 16 | u16(at + 2) : 0; }
    // The table at `offset` from this one's start; none when the offset is null or outside.
    std::optional<FontTable> at(size_t offset) const {
        if (offset == 0 || offset >= bytes_.size()) return std::nullopt;
        return FontTable(bytes_.subspan(offset));
    }

private:
    std::span<const uint8_t> bytes_;
};

}  // namespace orvane
