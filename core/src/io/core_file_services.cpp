#include "io/core_file_services.h"

#include "io/raw/camera_raw.h"
#include "io/native/native_package.h"
#include "io/flat/png_file.h"
#include "io/raster_export.h"
#include "io/flat/raster_open.h"
#include "base/numeric.h"

namespace orvane {
namespace {

uint8_t sample_to_byte(const DecodedImage& image, size_t i) {
    if (layout_is_8bit(image.layout)) return image.u8[i];
    if (layout_is_16bit(image.layout)) return uint8_t((uint32_t(image.u16[i]) * 255u + 32767u) / 65535u);
    return to_byte(image.f32[i]);
}

}  // namespace

ThumbnailImage decoded_image_to_rgba8(const DecodedImage& image) {
    ThumbnailImage out;
    out.width = image.width;
    out.height = image.height;
    const size_t pixels = size_t(image.width) * image.height;
    out.rgba.resize(pixels * 4);
    const uint32_t channels = layout_channels(image.layout);
    const bool grey = layout_is_grey(image.layout);
    const bool alpha = layout_has_alpha(image.layout);
    for (size_t p = 0; p < pixels; ++p) {
        const size_t s = p * channels;
        uint8_t* d = out.rgba.data() + p * 4;
        if (grey) {
            d[0] = d[1] = d[2] = sample_to_byte(image, s);
        } else {
            d[0] = sample_to_byte(image, s);
            d[1] = sample_to_byte(image, s + 1);
            d[2] = sample_to_byte(image, s + 2);
        }
        d[3] = alpha ? sample_to_byte(image, s + channels - 1) : 255;
    }
    return out;
}

void install_core_file_services() {
    install_raster_file_readers();
    install_native_document_reader();
    register_native_document_writer(
        [](const Document& doc, const std::filesystem::path& path) { return save_native_document(doc, path); });
    ThumbnailFileServices services;
    services.read_native_thumbnail = read_native_thumbnail;
    services.decode_png_rgba8 = [](std::span<const uint8_t> bytes) -> Result<ThumbnailImage> {
        Result<DecodedImage> decoded = decode_png(bytes);
        if (!decoded.ok()) return std::move(decoded).error();
        return decoded_image_to_rgba8(*decoded);
    };
    services.decode_image_file_rgba8 = [](const std::filesystem::path& path) -> Result<ThumbnailImage> {
        Result<DecodedImage> decoded = decode_image_file(path);
        if (!decoded.ok()) return std::move(decoded).error();
        return decoded_image_to_rgba8(*decoded);
    };
    set_thumbnail_file_services(std::move(services));
}

}  // namespace orvane
