#pragma once
// A JPEG export encoded while the JPEG it exports is still being decoded: the decoder's RGB
// rows are kept as they come, and each band of them is encoded on a thread of its own as
// soon as it is whole, the bands left when the decoding ends side by side on the pool, so
// the encoding overlaps the decoding instead of following it. The encoding is of the decoded rows; it becomes the export only
// while the document still holds exactly the tiles the open made of them
// (finish_streamed_jpeg_export, io/raster_export.h), else the export is made as usual.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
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
    ~StreamedJpegExport() override;  // the encoder stops waiting for rows and is joined
    StreamedJpegExport(const StreamedJpegExport&) = delete;
    StreamedJpegExport& operator=(const StreamedJpegExport&) = delete;

    void start(uint32_t width, uint32_t height) override;
    void rows(uint32_t y, uint32_t count, const uint8_t* rgb, size_t stride) override;
    void opened(const TileMap* tiles) override;

    // Once the open is over: the tiles its document was made of, when it was made of these
    // rows (null otherwise, and before).
    const TileMap* opened_tiles() const;
    // The encoder's body of the picture, waiting for it; an error when the rows did not
    // all come or the encoder failed. Once.
    Result<JpegSequentialBody> take_body();

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    // The encoder settings it encodes with (from its options and the picture's size).
    const JpegExportSettings& settings() const { return settings_; }

private:
    void encode();
    Result<JpegSequentialBody> encode_bands();
    // Waits until rows [0, y_end) are all here (true) or the decoding is over (false).
    bool wait_rows_while_decoding(uint32_t y_end);
    bool all_rows_came();
    // Hands back the pages of the rows above y_end, whose bands are encoded: the rows are
    // read only once, so the picture's RGB is never held whole.
    void release_rows_before(uint32_t y_end);
    void stop_waiting();

    const ExportOptions options_;
    uint32_t width_ = 0, height_ = 0;
    JpegExportSettings settings_;
    std::vector<uint8_t, UnsetRecyclingAllocator<uint8_t>> rgb_;  // the picture's rows, 3 × width bytes each
    size_t released_bytes_ = 0;  // rgb_'s front handed back (encoder thread)
    // Rows come a few at a time from several threads, in no set order: how many of each
    // group of rows are here, and how many groups from the top are whole.
    std::unique_ptr<std::atomic<uint32_t>[]> group_rows_;
    uint32_t groups_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    uint32_t whole_groups_ = 0;    // under mutex_
    bool no_more_rows_ = false;    // under mutex_
    std::optional<TileMap> opened_tiles_;
    bool opened_ = false;
    std::optional<Result<JpegSequentialBody>> body_;
    std::thread encoder_;
};

}  // namespace orvane
