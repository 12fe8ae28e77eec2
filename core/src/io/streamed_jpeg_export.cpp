#include "io/streamed_jpeg_export.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/memory_limits.h"

namespace orvane {

StreamedJpegExport::StreamedJpegExport(const ExportOptions& options) : options_(options) {}

StreamedJpegExport::~StreamedJpegExport() = default;

void StreamedJpegExport::start(uint32_t width, uint32_t height) {
    if (encoder_ || width == 0 || height == 0) return;
    width_ = width;
    height_ = height;
    settings_ = jpeg_export_settings(options_, width, height);
    encoder_.emplace(
        JpegSequentialEncoder::begin(width, height, settings_.quality, settings_.format, settings_.large_image));
    if (!encoder_->ok()) return;
    try {
        band_count_ = (*encoder_)->bands();
        band_rows_ = (*encoder_)->band_rows(0)[1];
        bands_ = std::make_unique<BandSlot[]>(band_count_);
    } catch (const std::bad_alloc&) {
        encoder_.emplace(not_enough_memory_error());
    }
}

void StreamedJpegExport::rows(uint32_t y, uint32_t count, const uint8_t* rgb, size_t stride) {
    if (!bands_ || y >= height_) return;
    count = std::min(count, height_ - y);
    const size_t row_bytes = size_t(width_) * 3;
    for (uint32_t row = y; row < y + count;) {
        const uint32_t band = row / band_rows_;
        const uint32_t band_y0 = band * band_rows_;
        const uint32_t here = std::min(y + count, band_y0 + band_rows_) - row;
        BandSlot& slot = bands_[band];
        // Each row comes once; one that came again finds its band already encoded.
        if (slot.came.load(std::memory_order_acquire) >= (*encoder_)->band_rows(band)[1]) return;
        try {
            // Left unset: the rows write every byte. Recycled, so a band's pages are those
            // an earlier band handed back.
            std::call_once(slot.started,
                           [&] { slot.rgb.resize(row_bytes * (*encoder_)->band_rows(band)[1]); });
        } catch (const std::bad_alloc&) {
            // The band never becomes whole: the export is made as usual.
            return;
        }
        for (uint32_t i = 0; i < here; ++i)
            std::memcpy(slot.rgb.data() + size_t(row + i - band_y0) * row_bytes, rgb + size_t(row + i - y) * stride,
                        row_bytes);
        band_row_came(band, here);
        row += here;
    }
}

void StreamedJpegExport::band_row_came(uint32_t band, uint32_t rows) {
    BandSlot& slot = bands_[band];
    const uint32_t whole = (*encoder_)->band_rows(band)[1];
    if (slot.came.fetch_add(rows, std::memory_order_acq_rel) + rows != whole) return;
    // This thread brought the last row: the band is encoded here, its rows then let go.
    try {
        slot.made.emplace((*encoder_)->make_band(band, slot.rgb.data()));
    } catch (const std::bad_alloc&) {
        slot.failed = true;
    }
    slot.rgb = Rows();
    if (made_.fetch_add(1, std::memory_order_acq_rel) + 1 != band_count_) return;
    // Every band is made and its buffer handed back: none of their size is asked for again,
    // and cached with their pages they would sit beside the picture's tiles to the end.
    const size_t row_bytes = size_t(width_) * 3;
    drop_recycled_blocks_of_size(row_bytes * band_rows_);
    drop_recycled_blocks_of_size(row_bytes * (*encoder_)->band_rows(band_count_ - 1)[1]);
}

void StreamedJpegExport::opened(const TileMap* tiles) {
    if (tiles) opened_tiles_ = *tiles;
    opened_ = true;
}

const TileMap* StreamedJpegExport::opened_tiles() const {
    return opened_ && opened_tiles_ ? &*opened_tiles_ : nullptr;
}

Result<JpegSequentialBody> StreamedJpegExport::take_body() {
    if (!encoder_ || taken_) return CoreError::message("the streamed export did not start");
    taken_ = true;
    if (!encoder_->ok()) return std::move(*encoder_).error();
    if (made_.load(std::memory_order_acquire) != band_count_)
        return CoreError::message("the picture's rows did not all come");
    JpegSequentialEncoder& encoder = **encoder_;
    for (uint32_t b = 0; b < band_count_; ++b) {
        if (bands_[b].failed || !bands_[b].made) return not_enough_memory_error();
        encoder.take_band(std::move(*bands_[b].made));
        bands_[b].made.reset();
    }
    return encoder.finish();
}

}  // namespace orvane
