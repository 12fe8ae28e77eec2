/*
 * Paints one frame's draw data into an RGBA image in memory, and separately encodes such an image
 * into a file. The two halves share no state and meet only in the RgbaImage: the caller captures
 * first, then saves. Capturing turns the screen size in points into pixels and leaves the painting
 * to render_paint_list. Saving picks the encoder from the path's extension, builds the whole file
 * in memory and only then writes it.
 */
#include "ui/frame_capture.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <vector>

#include "io/atomic_file.h"
#include "io/flat/bmp_tga_file.h"
#include "io/flat/gif_file.h"
#include "io/flat/png_file.h"
#include "io/flat/tiff_file.h"
#include "io/flat/webp_file.h"
#include "io/jpeg/jpeg_encode.h"
#include "io/raster_export.h"
#include "base/numeric.h"

namespace orvane {

uint32_t capture_extent(float points) {
    // Written as a negated comparison so that NaN, which compares false with everything, also
    // gives 0. A side of 0.5 passes this test but has no whole pixel, so it becomes 0 too, and
    // render_paint_list then returns an image without texels.
    if (!(points > 0)) return 0;
    return saturate_cast<uint32_t>(double(points));
}

Result<RgbaImage> capture_frame(const ImDrawData& draw_data, const TextureStore& store, float width_points,
                                float height_points) {
    return render_paint_list(draw_data, store, capture_extent(width_points), capture_extent(height_points));
}

namespace {

// Every pixel's red, green and blue, without alpha (the picture is opaque).
std::vector<uint8_t> rgb_of(const RgbaImage& image) {
    // The cast comes before the multiplication, so the product is formed in size_t rather than in
    // 32 bits.
    std::vector<uint8_t> rgb(size_t(image.width) * image.height * 3);
    for (size_t i = 0, n = size_t(image.width) * image.height; i < n; ++i)
        for (size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = image.rgba[i * 4 + c];
    return rgb;
}

Result<std::vector<uint8_t>> encode_captured(const RgbaImage& image, ExportFormat format) {
    const uint32_t w = image.width, h = image.height;
    switch (format) {
        case ExportFormat::Png: {
            PngEncodeInput in;
            in.width = w;
            in.height = h;
            in.channels = 4;
            in.samples8 = image.rgba;
            // Snapshots are written on every scripted run and read by programs: fast deflate.
            return encode_png(in, PngCompression::Fast);
        }
        case ExportFormat::Jpeg: return encode_jpeg(rgb_of(image), w, h, 10, 1, 3, std::nullopt, false, false);
        case ExportFormat::Tiff: {
            TiffEncodeInput in;
            in.width = w;
            in.height = h;
            in.channels = 4;
            in.samples8 = image.rgba;
            return encode_tiff(in);
        }
        case ExportFormat::WebP: return encode_webp_lossless(image.rgba, w, h, 4);
        case ExportFormat::Bmp: return encode_bmp(rgb_of(image), w, h);
        case ExportFormat::Gif: return encode_gif(image.rgba, w, h);
        case ExportFormat::Tga: break;
    }
    // TGA leaves the switch to arrive here, so every path through the function returns a value.
    return encode_tga(image.rgba, w, h, 4);
}

}  // namespace

bool is_capture_path(const std::filesystem::path& path) { return export_format_from_path(path).has_value(); }

Status save_captured_image(const RgbaImage& image, const std::filesystem::path& path) {
    const std::optional<ExportFormat> format = export_format_from_path(path);
    if (!format) {
        std::string ext = path.extension().string();
        // The unsigned char parameter matters: std::tolower is undefined for negative values,
        // which a plain char from a non-ASCII extension can hold.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return CoreError::image("cannot save an image as \"" + (ext.empty() ? path.filename().string() : ext) +
                                "\": " + std::string(kCaptureFormatsText));
    }
    // The encoders and rgb_of index by width and height, so the buffer must match them exactly: a
    // 2 × 3 image needs 24 bytes.
    if (image.rgba.size() != size_t(image.width) * image.height * 4)
        return CoreError::format("raster size mismatch");
    auto bytes = encode_captured(image, *format);
    ORVANE_TRY(bytes);
    return write_file_atomically(path, *bytes);
}

}  // namespace orvane
