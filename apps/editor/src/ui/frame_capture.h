#pragma once
// The picture of a windowless run: the last frame's draw data painted by the software
// rasteriser at the screen size, and saved as an image file.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include <imgui.h>

#include "base/result.h"
#include "ui/frame_raster.h"

namespace orvane {

// Image pixels along one side for a screen side in interface points: the whole part,
// 0 for a negative value or one that is not a number (one pixel per point).
uint32_t capture_extent(float points);

// The frame as the window would show it: capture_extent(width) × capture_extent(height)
// pixels, opaque, black where nothing is painted.
Result<RgbaImage> capture_frame(const ImDrawData& draw_data, const TextureStore& store, float width_points,
                                float height_points);

// The picture formats a capture is written in, for the messages that name them.
inline constexpr std::string_view kCaptureFormatsText =
    "a picture is saved as .png, .jpg, .tif, .webp, .bmp, .gif or .tga";

// Whether the path's extension (any case) names one of those formats.
bool is_capture_path(const std::filesystem::path& path);

// Writes the image at `path` in the format its extension names (PNG compressed fast, JPEG
// at the default quality, the others as their writers do), replacing the file in one
// step. An unknown extension, an empty image or a failed write is an error carrying its text.
Status save_captured_image(const RgbaImage& image, const std::filesystem::path& path);

}  // namespace orvane
