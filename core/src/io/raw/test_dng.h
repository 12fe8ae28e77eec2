#pragma once
// A small raw DNG made for the program's own tests: one 64 × 32 colour-filter-array image
// of 16-bit samples (red, green / green, blue), red in its left half and blue in its right.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "base/result.h"

namespace orvane {

std::vector<uint8_t> test_dng_bytes();

Status write_test_dng(const std::filesystem::path& path);

}  // namespace orvane
