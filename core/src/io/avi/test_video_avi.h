#pragma once
// A small uncompressed AVI made for the program's own tests: 64 × 48 frames of 24-bit
// bottom-up pixels whose grey level rises by 20 a frame, crossed by a red bar in rows
// 16 … 31 that moves six pixels right per frame.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "base/result.h"

namespace orvane {

std::vector<uint8_t> test_video_avi_bytes(uint32_t frames);

Status write_test_video_avi(const std::filesystem::path& path, uint32_t frames);

}  // namespace orvane
