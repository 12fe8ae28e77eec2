#include "io/flat/jpeg_open.h"

#include <optional>

#include "io/flat/image_decode.h"
#include "io/flat/image_decode_metadata.h"
#include "io/flat/raster_open.h"
#include "io/flat/rgb_row_tiles.h"
#include "io/jpeg/image_decode_jpeg.h"
#include "pixels/tile_memory_ahead.h"

namespace orvane {

Result<Document> open_jpeg_document(std::span<const uint8_t> bytes, const std::filesystem::path& path) {
    std::optional<TileMemoryAhead> ahead;
    if (const auto size = jpeg_frame_size(bytes)) ahead.emplace((*size)[0], (*size)[1]);
    std::optional<uint16_t> orientation;
    if (auto block = extract_exif_block(bytes)) orientation = exif_orientation(*block);
    // Turning the picture upright needs all of it at once.
    if (orientation && *orientation >= 2 && *orientation <= 8) {
        Result<DecodedImage> image = decode_image_bytes_as(FlatImageFormat::Jpeg, bytes);
        ahead.reset();
        if (!image) return std::move(image).error();
        return document_from_decoded(std::move(image).value(), path, bytes);
    }
    std::optional<RgbRowTiles> sink(std::in_place, ahead ? &*ahead : nullptr);
    auto own = decode_jpeg_rows(bytes, *sink);
    if (!own.ok()) return std::move(own).error();
    if (!own->has_value()) {
        // The rows the own decoder made before it gave up mean nothing.
        sink.reset();
        Result<DecodedImage> image = decode_jpeg_with_codec(bytes);
        ahead.reset();
        if (!image) return std::move(image).error();
        if (!image->icc_profile) image->icc_profile = find_embedded_icc_profile(bytes);
        return document_from_decoded(std::move(image).value(), path, bytes);
    }
    ahead.reset();
    std::optional<std::vector<uint8_t>> profile = jpeg_icc_profile(bytes);
    if (!profile) profile = find_embedded_icc_profile(bytes);
    return document_from_tiles(sink->take_tiles(), (**own).width, (**own).height, PixelLayout::Rgb8,
                               std::move(profile), path, bytes);
}

}  // namespace orvane
