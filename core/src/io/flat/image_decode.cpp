/*
 * Recognises an image format from leading bytes, hands the data to that format's decoder and
 * finishes the result the same way for all formats. A file is read whole, recognised, decoded,
 * turned upright and given an ICC profile if the decoder supplied none. The size checks and
 * allocate_decoded_image sit beside this path as helpers that bound a declared size before memory
 * is taken. The layout predicates decide which of the three sample vectors is in use, so they must
 * agree with the order of the PixelLayout values.
 */
#include "io/flat/image_decode.h"

#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "io/atomic_file.h"
#include "io/flat/bmp_tga_file.h"
#include "io/flat/gif_file.h"
#include "io/jpeg/image_decode_jpeg.h"
#include "io/flat/image_decode_metadata.h"
#include "io/jpeg/jpeg_decode.h"
#include "io/flat/png_file.h"
#include "io/flat/tiff_file.h"
#include "io/flat/webp_file.h"

namespace orvane {

uint32_t layout_channels(PixelLayout layout) {
    switch (layout) {
        case PixelLayout::Grey8:
        case PixelLayout::Grey16: return 1;
        case PixelLayout::GreyAlpha8:
        case PixelLayout::GreyAlpha16: return 2;
        case PixelLayout::Rgb8:
        case PixelLayout::Rgb16:
        case PixelLayout::RgbF32: return 3;
        case PixelLayout::Rgba8:
        case PixelLayout::Rgba16:
        case PixelLayout::RgbaF32: return 4;
    }
    // Reached only by a value outside the enumeration.
    return 4;
}

// This and the next predicate compare enumerator positions, so a new layout must be inserted
// within the group of its sample type.
bool layout_is_8bit(PixelLayout l) { return uint8_t(l) <= uint8_t(PixelLayout::Rgba8); }
bool layout_is_16bit(PixelLayout l) { return l >= PixelLayout::Grey16 && l <= PixelLayout::Rgba16; }
bool layout_is_float(PixelLayout l) { return l == PixelLayout::RgbF32 || l == PixelLayout::RgbaF32; }
bool layout_is_grey(PixelLayout l) {
    return l == PixelLayout::Grey8 || l == PixelLayout::GreyAlpha8 || l == PixelLayout::Grey16 ||
           l == PixelLayout::GreyAlpha16;
}
bool layout_has_alpha(PixelLayout l) { return layout_channels(l) == 2 || layout_channels(l) == 4; }

static uint64_t layout_sample_bytes(PixelLayout l) { return layout_is_8bit(l) ? 1 : layout_is_16bit(l) ? 2 : 4; }

// The limits are tested before the data length, so an oversized picture is reported as too large
// even when its data is short too. The byte limit can bite first: at 16 bytes per pixel, RgbaF32
// reaches 2^31 bytes at 2^27 pixels, half the pixel limit.
Status check_decoded_size(uint64_t width, uint64_t height, uint64_t bytes_per_pixel, uint64_t data_bytes,
                          uint64_t max_expansion) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width == 0 || height == 0) return CoreError::image("the image has no pixels (" + size + ")");
    // The order matters: each side is bounded first, so width * height is at most 2^56 and cannot
    // wrap, and the byte product is formed only once the pixel count is known to be within 2^28.
    if (width > kMaxDecodedPixels || height > kMaxDecodedPixels || width * height > kMaxDecodedPixels ||
        width * height * bytes_per_pixel > kMaxDecodedBytes)
        return CoreError::image("the image is too large (" + size + " pixels)");
    // Both factors are far below 2^32 here, so the products cannot overflow.
    return check_stored_size(width, height, width * height * bytes_per_pixel, data_bytes, max_expansion);
}

Status check_stored_size(uint64_t width, uint64_t height, uint64_t stored_bytes, uint64_t data_bytes,
                         uint64_t max_expansion) {
    // A ratio of 0 is treated as 1, which also keeps the division below defined.
    const uint64_t expansion = std::max<uint64_t>(max_expansion, 1);
    // Saturates instead of wrapping, so kUnboundedData lets any stored size through. With 1000
    // bytes and a ratio of 10, up to 10000 stored bytes are accepted.
    const uint64_t reachable = data_bytes > UINT64_MAX / expansion ? UINT64_MAX : data_bytes * expansion;
    if (stored_bytes > reachable)
        return CoreError::image("the image data is too short for " + std::to_string(width) + " x " +
                                std::to_string(height) + " pixels");
    return {};
}

// The check precedes the assign calls, so a header declaring an excessive size costs no sample
// memory.
Result<DecodedImage> allocate_decoded_image(uint32_t width, uint32_t height, PixelLayout layout,
                                            uint64_t data_bytes, uint64_t max_expansion) {
    const uint64_t bpp = layout_channels(layout) * layout_sample_bytes(layout);
    ORVANE_TRY(check_decoded_size(width, height, bpp, data_bytes, max_expansion));
    DecodedImage img;
    img.width = width;
    img.height = height;
    img.layout = layout;
    const size_t n = size_t(uint64_t(width) * height * layout_channels(layout));
    if (layout_is_8bit(layout)) img.u8.assign(n, 0);
    else if (layout_is_16bit(layout)) img.u16.assign(n, 0);
    else img.f32.assign(n, 0.f);
    return img;
}

namespace {

// Walks the upright picture and fetches each pixel from its stored position, so every output pixel
// is written exactly once. w and h are the stored dimensions, o must be 2 to 8, and samples must
// hold w * h * ch values.
template <class T>
void orient_samples(std::vector<T>& samples, uint32_t w, uint32_t h, uint32_t ch, uint16_t o) {
    // Orientations 5 to 8 exchange rows and columns, so the output is h wide and w high.
    const bool swap = o >= 5;
    const uint64_t dw = swap ? h : w, dh = swap ? w : h;
    std::vector<T> out(samples.size());
    for (uint64_t y = 0; y < dh; ++y) {
        for (uint64_t x = 0; x < dw; ++x) {
            uint64_t sx = x, sy = y;
            switch (o) {
                case 2: sx = w - 1 - x; break;
                case 3: sx = w - 1 - x; sy = h - 1 - y; break;
                case 4: sy = h - 1 - y; break;
                case 5: sx = y; sy = x; break;
                // A quarter turn clockwise. For a stored 4 x 3 picture, output (0, 0) reads stored
                // (0, 2), the bottom left corner, and output (2, 0) reads stored (0, 0).
                case 6: sx = y; sy = h - 1 - x; break;
                case 7: sx = w - 1 - y; sy = h - 1 - x; break;
                case 8: sx = w - 1 - y; sy = x; break;
                default: break;
            }
            std::memcpy(&out[(y * dw + x) * ch], &samples[(sy * w + sx) * ch], sizeof(T) * ch);
        }
    }
    samples = std::move(out);
}

}  // namespace

// Orientation 1 is already upright and returns early with the invalid values. Calling this twice
// turns the image twice, as the orientation is not recorded in it.
void orient_decoded_image(DecodedImage& img, uint16_t orientation) {
    if (orientation < 2 || orientation > 8 || img.width == 0 || img.height == 0) return;
    const uint32_t ch = layout_channels(img.layout);
    if (layout_is_8bit(img.layout)) orient_samples(img.u8, img.width, img.height, ch, orientation);
    else if (layout_is_16bit(img.layout)) orient_samples(img.u16, img.width, img.height, ch, orientation);
    else orient_samples(img.f32, img.width, img.height, ch, orientation);
    // Must follow the sample move, which needs the stored width and height.
    if (orientation >= 5) std::swap(img.width, img.height);
}

Result<std::vector<uint8_t>> read_image_file_bytes(const std::filesystem::path& path) {
    return read_whole_file(path);
}

std::optional<FlatImageFormat> recognise_flat_image(std::span<const uint8_t> b) {
    // Takes the length explicitly because some signatures contain zero bytes, which would end a C
    // string early.
    auto starts = [&](const char* magic, size_t n) { return b.size() >= n && std::memcmp(b.data(), magic, n) == 0; };
    if (starts("\xFF\xD8\xFF", 3)) return FlatImageFormat::Jpeg;
    if (starts("\x89PNG\r\n\x1A\n", 8)) return FlatImageFormat::Png;
    // Both byte orders of classic TIFF (42, '*') and BigTIFF (43, '+').
    if (starts("II*\0", 4) || starts("MM\0*", 4) || starts("II+\0", 4) || starts("MM\0+", 4))
        return FlatImageFormat::Tiff;
    // RIFF is a container shared with other kinds of file, so the form type at byte 8 has to match
    // as well.
    if (b.size() >= 12 && starts("RIFF", 4) && std::memcmp(b.data() + 8, "WEBP", 4) == 0) return FlatImageFormat::WebP;
    if (starts("GIF87a", 6) || starts("GIF89a", 6)) return FlatImageFormat::Gif;
    if (starts("BM", 2)) return FlatImageFormat::Bmp;
    // TGA has no leading signature, so its header test runs only after all the definite ones have
    // failed.
    if (looks_like_tga(b)) return FlatImageFormat::Tga;
    return std::nullopt;
}

Result<DecodedImage> decode_image_bytes(std::span<const uint8_t> bytes) {
    const std::optional<FlatImageFormat> format = recognise_flat_image(bytes);
    if (!format) return CoreError::image("the image format could not be determined");
    return decode_image_bytes_as(*format, bytes);
}

// Trusts the given format and does not compare it with the bytes. Any decoder error is returned at
// once; the orientation and profile steps run only on a decoded image.
Result<DecodedImage> decode_image_bytes_as(FlatImageFormat format, std::span<const uint8_t> bytes) {
    std::optional<DecodedImage> image;
    std::optional<uint16_t> orientation;
    switch (format) {
        case FlatImageFormat::Jpeg: {
            // Has three outcomes: an error ends decoding without trying the codec, an empty value
            // passes the file on to the codec, and an image is wrapped as Rgb8 by moving its
            // samples.
            auto own = decode_jpeg_rgb8(bytes);
            if (!own.ok()) return std::move(own).error();
            if (own->has_value()) {
                JpegRgbImage& j = **own;
                DecodedImage d;
                d.width = j.width;
                d.height = j.height;
                d.layout = PixelLayout::Rgb8;
                d.u8 = std::move(j.rgb);
                d.icc_profile = jpeg_icc_profile(bytes);
                image = std::move(d);
            } else {
                auto r = decode_jpeg_with_codec(bytes);
                if (!r.ok()) return std::move(r).error();
                image = std::move(r).value();
            }
            break;
        }
        case FlatImageFormat::Png: {
            auto r = decode_png(bytes);
            if (!r.ok()) return std::move(r).error();
            image = std::move(r).value();
            break;
        }
        case FlatImageFormat::Tiff: {
            auto r = decode_tiff(bytes);
            if (!r.ok()) return std::move(r).error();
            image = std::move(r->image);
            // TIFF orientation comes from the decoder, since extract_exif_block has no TIFF
            // branch.
            orientation = r->orientation;
            break;
        }
        case FlatImageFormat::WebP: {
            auto r = decode_webp(bytes);
            if (!r.ok()) return std::move(r).error();
            image = std::move(r).value();
            break;
        }
        case FlatImageFormat::Gif: {
            auto r = decode_gif(bytes);
            if (!r.ok()) return std::move(r).error();
            image = std::move(r).value();
            break;
        }
        case FlatImageFormat::Bmp:
        case FlatImageFormat::Tga: {
            auto r = decode_bmp_tga(bytes);
            if (!r.ok()) return std::move(r).error();
            image = std::move(r).value();
            break;
        }
    }
    if (!image) return CoreError::image("the image format could not be determined");
    // An orientation already supplied wins over the EXIF block. An absent or unreadable block
    // leaves the image as stored.
    if (!orientation) {
        if (auto block = extract_exif_block(bytes)) orientation = exif_orientation(*block);
    }
    if (orientation) orient_decoded_image(*image, *orientation);
    // Fills a gap only and never replaces a decoder's profile. The search covers PNG and TIFF, so
    // other formats have a profile here only if their decoding step set one.
    if (!image->icc_profile) image->icc_profile = find_embedded_icc_profile(bytes);
    return std::move(*image);
}

Result<DecodedImage> decode_image_file(const std::filesystem::path& path) {
    auto bytes = read_image_file_bytes(path);
    if (!bytes.ok()) return std::move(bytes).error();
    return decode_image_bytes(*bytes);
}

}  // namespace orvane
