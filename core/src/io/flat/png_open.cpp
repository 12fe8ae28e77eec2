#include "io/flat/png_open.h"

#include <optional>

#include "base/parallel.h"
#include "io/flat/image_decode.h"
#include "io/flat/image_decode_metadata.h"
#include "io/flat/png_file.h"
#include "io/flat/raster_open.h"
#include "io/flat/rgb_row_tiles.h"
#include "pixels/tile_memory_ahead.h"

namespace orvane {

namespace {

// The layer's tiles made from the rows as they come. Their pages are mapped ahead on
// threads of their own once the file's header has passed its checks, and only when the pool
// has more than one worker: with one, the rows' thread maps them as it fills them, so that
// one worker stays one thread.
class PngRowTiles final : public JpegRowSink {
public:
    explicit PngRowTiles(bool map_ahead) : map_ahead_(map_ahead) {}

    void start(uint32_t width, uint32_t height) override {
        if (map_ahead_) ahead_.emplace(width, height);
        tiles_.emplace(ahead_ ? &*ahead_ : nullptr);
        tiles_->start(width, height);
    }
    void rows(uint32_t y, uint32_t count, const uint8_t* rgb, size_t stride) override {
        tiles_->rows(y, count, rgb, stride);
    }
    // Once every row has come.
    TileMap take_tiles() {
        ahead_.reset();
        return tiles_ ? tiles_->take_tiles() : TileMap{};
    }

private:
    const bool map_ahead_;
    std::optional<TileMemoryAhead> ahead_;
    std::optional<RgbRowTiles> tiles_;
};

Result<Document> open_decoded_whole(std::span<const uint8_t> bytes, const std::filesystem::path& path) {
    Result<DecodedImage> image = decode_image_bytes_as(FlatImageFormat::Png, bytes);
    if (!image) return std::move(image).error();
    return document_from_decoded(std::move(image).value(), path, bytes);
}

}  // namespace

Result<Document> open_png_document(std::span<const uint8_t> bytes, const std::filesystem::path& path) {
    // Turning the picture upright needs all of it at once.
    if (auto block = extract_exif_block(bytes))
        if (const std::optional<uint16_t> orientation = exif_orientation(*block);
            orientation && *orientation >= 2 && *orientation <= 8)
            return open_decoded_whole(bytes, path);
    std::optional<PngRowTiles> sink(std::in_place, pool_thread_limit() > 1);
    Result<std::optional<PngRowsImage>> rows = decode_png_rgb8_rows(bytes, *sink);
    if (!rows.ok()) return std::move(rows).error();
    if (!rows->has_value()) {
        sink.reset();
        return open_decoded_whole(bytes, path);
    }
    PngRowsImage& image = **rows;
    if (!image.icc_profile) image.icc_profile = find_embedded_icc_profile(bytes);
    return document_from_tiles(sink->take_tiles(), image.width, image.height, PixelLayout::Rgb8,
                               std::move(image.icc_profile), path, bytes);
}

}  // namespace orvane
