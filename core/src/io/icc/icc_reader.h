#pragma once
// Reading ICC profiles (grey/TRC, RGB matrix/TRC, RGB or CMYK lut8/lut16) into an
// IccTransform. All numbers in a profile are big-endian.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "io/icc/icc_transform.h"
#include "base/result.h"

namespace orvane {

// Tags looked at in a profile's tag table, at most.
inline constexpr uint32_t kMaxIccTags = 200;
// Largest tables read (their entries become 32-bit floats): a "curv" table, and all the
// tables of one lookup-table tag together. Real profiles stay far below both.
inline constexpr uint64_t kMaxIccCurveEntries = uint64_t(1) << 20;
inline constexpr uint64_t kMaxIccLutEntries = uint64_t(1) << 24;

// Offset and size of a tag as its table entry gives them (not checked against the profile).
struct IccTagEntry {
    uint32_t offset = 0;
    uint32_t size = 0;
};

// First entry with the 4-character signature among the first kMaxIccTags entries that lie
// wholly in the profile (which must be at least 132 bytes).
std::optional<IccTagEntry> find_icc_tag_entry(std::span<const uint8_t> profile, std::string_view signature);
// The data of that tag; none when absent or when its bytes do not lie inside the profile.
std::optional<std::span<const uint8_t>> find_icc_tag(std::span<const uint8_t> profile, std::string_view signature);

// The s15Fixed16 X, Y, Z at bytes 8, 12, 16 (the type signature is not looked at).
Result<std::array<float, 3>> read_icc_xyz_tag(std::span<const uint8_t> tag);
// `count` table samples from byte `pos`: big-endian 16-bit values / 65535 when `wide`,
// else bytes / 255. Fails, before anything is allocated, when a sample would end past the
// tag: no partial table.
Result<std::vector<float>> icc_table_samples(std::span<const uint8_t> tag, uint64_t pos, bool wide, uint64_t count);
// The `count` 16-bit entries of a "curv" table (from byte 12), or the failure of a tag
// that ends before its last entry.
Result<std::vector<float>> icc_curve_entries(std::span<const uint8_t> tag, uint64_t count);

// "curv" or "para".
Result<IccCurve> parse_icc_curve(std::span<const uint8_t> tag);
// "mft1" or "mft2" with 1 … 4 inputs, 3 outputs and at least 2 grid points.
Result<IccLut> parse_icc_lut(std::span<const uint8_t> tag, bool lab_pcs);

// A profile this program can convert from, or CoreError::format saying why not.
Result<IccTransform> parse_icc_profile_checked(std::span<const uint8_t> profile);
std::optional<IccTransform> parse_icc_profile(std::span<const uint8_t> profile);

}  // namespace orvane
