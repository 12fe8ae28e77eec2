#pragma once
// Little-endian float32 arrays in numpy's .npy format (version 1.0).
#include <cstddef>
#include <filesystem>
#include <span>
#include <vector>

#include "base/result.h"

namespace orvane::driver {

Status write_npy_f32(const std::filesystem::path& path, std::span<const size_t> shape, std::span<const float> values);

}  // namespace orvane::driver
