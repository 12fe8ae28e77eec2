#pragma once
// Decoding flat image files (JPEG, PNG, TIFF, WebP, GIF, BMP, TGA) into pixels in one of
// ten layouts, turned upright, with the embedded ICC profile when the file has one.
// Every size a file declares is checked against the limits below and against the data
// the file really holds before anything is allocated for it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "base/file_bytes.h"
#include "base/result.h"

namespace orvane {

enum class PixelLayout : uint8_t {
    Grey8, GreyAlpha8, Rgb8, Rgba8,
    Grey16, GreyAlpha16, Rgb16, Rgba16,
    RgbF32, RgbaF32,
};

uint32_t layout_channels(PixelLayout layout);
bool layout_is_8bit(PixelLayout layout);   // Grey8 … Rgba8
bool layout_is_16bit(PixelLayout layout);  // Grey16 … Rgba16
bool layout_is_float(PixelLayout layout);  // RgbF32, RgbaF32
bool layout_is_grey(PixelLayout layout);   // Grey8, GreyAlpha8, Grey16, GreyAlpha16
bool layout_has_alpha(PixelLayout layout);

// Samples rows top to bottom, channels interleaved, straight alpha. Exactly one of the
// three sample vectors is filled, the one of the layout's sample type.
struct DecodedImage {
    uint32_t width = 0;
    uint32_t height = 0;
    PixelLayout layout = PixelLayout::Rgb8;
    std::vector<uint8_t> u8;
    std::vector<uint16_t> u16;
    std::vector<float> f32;
    std::optional<std::vector<uint8_t>> icc_profile;

    uint64_t sample_count() const { return uint64_t(width) * height * layout_channels(layout); }
};

// Largest picture a file may declare, in pixels and in decoded bytes.
inline constexpr uint64_t kMaxDecodedPixels = uint64_t(1) << 28;
inline constexpr uint64_t kMaxDecodedBytes = uint64_t(2) << 30;
// Largest file read whole into memory.
inline constexpr uint64_t kMaxImageFileBytes = kMaxWholeFileBytes;

// Refuses a declared size before allocating: an image error when width × height is 0,
// passes kMaxDecodedPixels, or its bytes (bytes_per_pixel each) pass kMaxDecodedBytes, or
// when the file's `data_bytes` could not expand to that many bytes at the format's
// largest compression ratio `max_expansion`.
Status check_decoded_size(uint64_t width, uint64_t height, uint64_t bytes_per_pixel, uint64_t data_bytes,
                          uint64_t max_expansion);

// Refuses stored samples that the file's `data_bytes` could not hold at the format's
// largest compression ratio: the image error "the image data is too short for W x H
// pixels". For formats whose stored pixels are smaller or larger than decoded ones.
Status check_stored_size(uint64_t width, uint64_t height, uint64_t stored_bytes, uint64_t data_bytes,
                         uint64_t max_expansion);

// For formats whose data size says nothing about the picture's size.
inline constexpr uint64_t kUnboundedData = UINT64_MAX;

// An empty image of the layout, samples zeroed, after check_decoded_size.
Result<DecodedImage> allocate_decoded_image(uint32_t width, uint32_t height, PixelLayout layout,
                                            uint64_t data_bytes, uint64_t max_expansion);

// Turns the image upright for an EXIF orientation (1 … 8; anything else leaves it).
void orient_decoded_image(DecodedImage& image, uint16_t orientation);

// The whole file's bytes; an I/O error when it cannot be opened or read, or is larger
// than kMaxImageFileBytes.
Result<std::vector<uint8_t>> read_image_file_bytes(const std::filesystem::path& path);

// The flat formats the decoder recognises by content.
enum class FlatImageFormat : uint8_t { Jpeg, Png, Tiff, WebP, Gif, Bmp, Tga };

// The format of the bytes: the signatures in the order above, TGA last by the plausibility
// of its header; none when nothing matches.
std::optional<FlatImageFormat> recognise_flat_image(std::span<const uint8_t> bytes);

// Decodes a file: the format is recognised by content, JPEG files go to the program's own
// decoder first. I/O error when the file cannot be read; image error when the format is
// not recognised or the data is damaged or too large.
Result<DecodedImage> decode_image_file(const std::filesystem::path& path);
// The same on bytes already in memory.
Result<DecodedImage> decode_image_bytes(std::span<const uint8_t> bytes);
// The same on bytes already recognised as the format.
Result<DecodedImage> decode_image_bytes_as(FlatImageFormat format, std::span<const uint8_t> bytes);

}  // namespace orvane
