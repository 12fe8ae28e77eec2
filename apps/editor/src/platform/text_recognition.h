#pragma once
// The system's text recognition (tesseract with its English and Vietnamese data): the
// first line of text in a picture and the box of its words.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane::platform {

// The largest side a picture is read at; larger ones are scaled down first.
inline constexpr uint32_t kRecognitionLargestSide = 2600;

struct TextReading {
    enum class Outcome : uint8_t { Read, NoLanguage, Failed };
    Outcome outcome = Outcome::Read;
    std::string text;  // the first line, empty when none was read
    // The union of the first line's word boxes (x, y, width, height) in the picture's
    // pixels; none when it has no width.
    std::optional<std::array<double, 4>> box;
    std::string error;  // why a reading failed
};

// "vie+eng" for the Vietnamese interface, "eng" otherwise: the data tried first.
const char* recognition_languages(bool vietnamese);

// Reads the first text line of an 8-bit straight RGBA picture (composited over white,
// scaled to at most kRecognitionLargestSide): with the Vietnamese and English data when
// `vietnamese` and both load, else the English; NoLanguage when none loads.
TextReading read_first_text_line(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height, bool vietnamese);

}  // namespace orvane::platform
