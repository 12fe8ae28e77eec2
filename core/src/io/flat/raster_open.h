#pragma once
// Opening a flat image file or a camera-raw file as a new document with one raster layer
// "Background": pixels to tiles, the embedded colour profile applied or named, the pixel
// density and the EXIF block kept.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "io/icc/icc_transform.h"
#include "io/flat/image_decode.h"
#include "model/document.h"
#include "base/result.h"
#include "pixels/tile_map.h"

namespace orvane {

// The 32 camera-raw extensions, lower case.
std::span<const char* const> camera_raw_extensions();
// The path's extension (lower-cased) is one of them.
bool is_camera_raw_path(const std::filesystem::path& path);

// The document's name: the file name without its last extension ("Untitled" without a
// file name; invalid UTF-8 replaced by U+FFFD).
std::string raster_document_name(const std::filesystem::path& path);

// The "resolution" text: the shortest decimal that reads back as the same float, never
// with an exponent ("300", "299.5").
std::string resolution_text(float dpi);

// RGBA images of 8-bit or 16-bit samples (width × height × 4) as tiles: every tile of the
// grid is present, pixels outside the image stay transparent black, s ÷ 255 or s ÷ 65535.
TileMap tiles_from_rgba8(uint32_t width, uint32_t height, std::span<const uint8_t> rgba);
TileMap tiles_from_rgba16(uint32_t width, uint32_t height, std::span<const uint16_t> rgba);
// A decoded image of any layout, widened as the opener does (8-bit layouts as RGBA 8;
// 16-bit and float layouts as RGBA 16, floats clamped and rounded), grey to R = G = B.
TileMap tiles_from_decoded(const DecodedImage& image);
// The same, the image's samples handed back to the system band by band as they are put in
// tiles, so that a large picture is never held twice; the image is left without samples.
TileMap tiles_from_decoded_releasing(DecodedImage& image);

// Every pixel of every tile converted in place to sRGB through the profile, alpha kept.
void icc_to_srgb_tile_pass(TileMap& tiles, const IccTransform& profile);

// A decoded image as a document (the steps after decoding); `file_bytes` when the
// file's bytes are at hand, for its density and EXIF.
Result<Document> document_from_decoded(DecodedImage image, const std::filesystem::path& path,
                                       std::optional<std::span<const uint8_t>> file_bytes);
// The same steps for a picture already in tiles: `layout` is the one it was decoded in
// (its depth and mode), `icc_profile` the file's.
Result<Document> document_from_tiles(TileMap tiles, uint32_t width, uint32_t height, PixelLayout layout,
                                     std::optional<std::vector<uint8_t>> icc_profile,
                                     const std::filesystem::path& path,
                                     std::optional<std::span<const uint8_t>> file_bytes);

// A camera-raw file developed through LibRaw, with the file's EXIF when it can be read.
Result<Document> open_camera_raw_file(const std::filesystem::path& path);

// The whole opener: camera raw through LibRaw, everything else by content.
Result<Document> open_raster_image(const std::filesystem::path& path);

}  // namespace orvane
