#pragma once
// The four RGB working spaces the program knows by name: their table, recognising one
// from a profile's colorants, a document's space, and converting colours between them.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orvane {

class Document;

enum class WorkingSpace { Srgb, DisplayP3, AdobeRgb, ProPhotoRgb };

inline constexpr std::array<WorkingSpace, 4> kWorkingSpaces = {WorkingSpace::Srgb, WorkingSpace::DisplayP3,
                                                               WorkingSpace::AdobeRgb, WorkingSpace::ProPhotoRgb};

using Matrix3 = std::array<std::array<float, 3>, 3>;  // [row][column]

// "sRGB IEC61966-2.1", "Display P3", "Adobe RGB (1998)", "ProPhoto RGB".
std::string_view working_space_name(WorkingSpace ws);
// RGB to XYZ relative to D65; columns are the red, green and blue colorants.
const Matrix3& working_space_matrix(WorkingSpace ws);
// The colorants of the space's profile: each D65 colorant through the Bradford D65 → D50
// matrix; [colorant][X, Y, Z].
Matrix3 working_space_d50_colorants(WorkingSpace ws);

// The space whose colorants the profile's rXYZ, gXYZ and bXYZ tags carry (each within
// 0.01), first in table order; none when the tags are missing or not of type "XYZ ".
std::optional<WorkingSpace> recognize_working_space(std::span<const uint8_t> profile);

// From the document's information entry "profile" (exact text); anything else is Srgb.
WorkingSpace document_working_space(const Document& doc);

// An encoded colour of `from` encoded in `to`, each channel in 0 … 1; the same space
// returns the colour unchanged.
std::array<float, 3> convert_working_space(WorkingSpace from, WorkingSpace to, const std::array<float, 3>& rgb);

}  // namespace orvane
