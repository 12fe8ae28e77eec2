#pragma once
// Frames of a video file as 8-bit RGBA pictures, decoded with FFmpeg: every `every`-th
// frame from the first, at most `max_frames` of them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace orvane::platform {

struct VideoFrames {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<std::vector<uint8_t>> frames;  // width × height × 4, rows top down, alpha 255
};

// Why a video did not read: the step that failed ("open", "no video stream", "no decoder
// for this video", "frame size", "decode") with FFmpeg's text, or neither when no library
// error is involved (no frame, a size out of range, more frames than memory holds).
struct VideoReadError {
    std::string step;
    std::string detail;
};

std::variant<VideoFrames, VideoReadError> read_video_frames(const std::filesystem::path& path, uint32_t every,
                                                            uint32_t max_frames, uint64_t memory_limit);

}  // namespace orvane::platform
