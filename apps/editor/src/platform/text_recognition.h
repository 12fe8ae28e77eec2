#pragma once
// The system's text recognition (tesseract with its English data): the text written in
// a grey picture.
#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"

namespace orvane::platform {

// The recognised text of an 8-bit grey picture (rows top to bottom, `width` bytes each),
// lines separated by '\n'; empty when none was found. An error when the recogniser or
// its English data cannot be loaded.
Result<std::string> recognise_text(const std::vector<uint8_t>& grey, uint32_t width, uint32_t height);

}  // namespace orvane::platform
