#include "io/flat/jpeg_open.h"

#include <optional>

#include "io/flat/image_decode.h"
#include "io/flat/image_decode_metadata.h"
#include "io/flat/jpeg_open_watcher.h"
#include "io/flat/raster_open.h"
#include "io/flat/rgb_row_tiles.h"
#include "io/jpeg/image_decode_jpeg.h"
#include "pixels/tile_memory_ahead.h"

namespace orvane {

namespace {

// The document's own sink and this thread's watcher, given every row alike.
class WatchedRows final : public JpegRowSink {
public:
    WatchedRows(JpegRowSink& own, JpegRowSink& watcher) : own_(own), watcher_(watcher) {}
    void start(uint32_t width, uint32_t height) override {
        own_.start(width, height);
        watcher_.start(width, height);
    }
    void rows(uint32_t y, uint32_t count, const uint8_t* rgb, size_t stride) override {
        own_.rows(y, count, rgb, stride);
        watcher_.rows(y, count, rgb, stride);
    }

private:
    JpegRowSink& own_;
    JpegRowSink& watcher_;
};

// Tells the watcher, whichever way the open ends, which tiles the document holds.
struct WatcherReport {
    JpegOpenWatcher* watcher;
    // A copy sharing the document's tiles: it keeps them as the rows made them, since any
    // write to a shared tile copies it first.
    std::optional<TileMap> tiles;
    ~WatcherReport() {
        if (watcher) watcher->opened(tiles ? &*tiles : nullptr);
    }
};

}  // namespace

Result<Document> open_jpeg_document(std::span<const uint8_t> bytes, const std::filesystem::path& path) {
    WatcherReport report{jpeg_open_watcher(), std::nullopt};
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
    std::optional<WatchedRows> watched;
    if (report.watcher) watched.emplace(*sink, *report.watcher);
    auto own = watched ? decode_jpeg_rows(bytes, *watched) : decode_jpeg_rows(bytes, *sink);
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
    TileMap tiles = sink->take_tiles();
    if (report.watcher) report.tiles = tiles;
    Result<Document> doc = document_from_tiles(std::move(tiles), (**own).width, (**own).height, PixelLayout::Rgb8,
                                               std::move(profile), path, bytes);
    if (!doc) report.tiles.reset();
    return doc;
}

}  // namespace orvane
