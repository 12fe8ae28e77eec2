#pragma once
// A JPEG export encoded while the JPEG it exports is still being decoded: the decoder's RGB
// rows are gathered band by band, each band in a buffer of its own, and the thread that
// brings a band's last row encodes that band at once and hands its buffer back for the
// bands to come, so the encoding overlaps the decoding instead of following it and only
// the bands under way are held (their buffers' pages used again, not fresh ones). The
// encoding is of the decoded rows; it becomes the export only while the document still
// holds exactly the tiles the open made of them (finish_streamed_jpeg_export,
// io/raster_export.h), else the export is made as usual.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/recycled_memory.h"
#include "base/result.h"
#include "io/flat/jpeg_open_watcher.h"
#include "io/jpeg/jpeg_encode.h"
#include "io/raster_export.h"
#include "model/export_options.h"
#include "pixels/tile_map.h"

namespace orvane {

class StreamedJpegExport final : public JpegOpenWatcher {
public:
    // The export's options: its quality, format and metadata choice.
    explicit StreamedJpegExport(const ExportOptions& options);
    ~StreamedJpegExport() override;
    StreamedJpegExport(const StreamedJpegExport&) = delete;
    StreamedJpegExport& operator=(const StreamedJpegExport&) = delete;

    void start(uint32_t width, uint32_t height) override;
    void rows(uint32_t y, uint32_t count, const uint8_t* rgb, size_t stride) override;
    void opened(const TileMap* tiles) override;

    // Once the open is over: the tiles its document was made of, when it was made of these
    // rows (null otherwise, and before).
    const TileMap* opened_tiles() const;
    // The encoder's body of the picture; an error when the rows did not all come or the
    // encoder failed. Once, after the open.
    Result<JpegSequentialBody> take_body();

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    // The encoder settings it encodes with (from its options and the picture's size).
    const JpegExportSettings& settings() const { return settings_; }

private:
    using Rows = std::vector<uint8_t, UnsetRecyclingAllocator<uint8_t>>;
    // One band of the encoder's: its rows while they come, then what the encoder made.
    struct BandSlot {
        std::once_flag started;
        Rows rgb;                      // 3 × width bytes a row, until the band is made
        std::atomic<uint32_t> came{0};  // rows written so far
        std::optional<JpegSequentialEncoder::Band> made;
        bool failed = false;  // the encoder ran out of memory on it
    };
    void band_row_came(uint32_t band, uint32_t rows);

    const ExportOptions options_;
    uint32_t width_ = 0, height_ = 0;
    JpegExportSettings settings_;
    std::optional<Result<JpegSequentialEncoder>> encoder_;
    std::unique_ptr<BandSlot[]> bands_;
    uint32_t band_count_ = 0;
    uint32_t band_rows_ = 0;  // rows of every band but the last
    std::atomic<uint32_t> made_{0};
    std::optional<TileMap> opened_tiles_;
    bool opened_ = false;
    bool taken_ = false;
};

}  // namespace orvane
