#pragma once
// The camera and lens fields of an EXIF block that the lens correction proposes a profile from.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orvane {

struct LensExif {
    std::string make;        // IFD0 Make (271), UTF-8
    std::string model;       // IFD0 Model (272)
    std::string lens_model;  // Exif LensModel (42036)
    float focal_length = 0;  // Exif FocalLength (37386), 0 when unknown
    float f_number = 0;      // Exif FNumber (33437), 0 when unknown
    friend bool operator==(const LensExif&, const LensExif&) = default;
};

// None when the block is shorter than 8 bytes or its IFD0 is unreadable.
std::optional<LensExif> parse_exif_for_lens_profile(std::span<const uint8_t> block);

// An ASCII field's bytes as text: UTF-8 with each invalid sequence replaced by U+FFFD,
// trailing NULs removed, then white space trimmed at both ends.
std::string exif_ascii_text(std::span<const uint8_t> bytes);

}  // namespace orvane
