#include "io/streamed_jpeg_export.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include <tbb/task_arena.h>

#include "base/memory_limits.h"
#include "base/ordered_pipeline.h"
#include "base/page_release.h"

namespace orvane {

namespace {

// Rows counted together: a band of the encoder's is two groups.
constexpr uint32_t kGroupRows = 16;

// The encoded rows' pages go back in pieces of whole large pages, so that none is split.
constexpr size_t kReleaseBytes = size_t(2) << 20;

}  // namespace

StreamedJpegExport::StreamedJpegExport(const ExportOptions& options) : options_(options) {}

StreamedJpegExport::~StreamedJpegExport() {
    stop_waiting();
    if (encoder_.joinable()) encoder_.join();
}

void StreamedJpegExport::start(uint32_t width, uint32_t height) {
    if (encoder_.joinable() || width == 0 || height == 0) return;
    width_ = width;
    height_ = height;
    settings_ = jpeg_export_settings(options_, width, height);
    groups_ = (height + kGroupRows - 1) / kGroupRows;
    try {
        // Left unset: the rows write every byte, and pages are touched only as they come.
        // Recycled, so mapped as large pages: fewer faults as rows come, and fewer pages to
        // hand back.
        rgb_.resize(size_t(width) * height * 3);
        group_rows_ = std::make_unique<std::atomic<uint32_t>[]>(groups_);
        for (uint32_t g = 0; g < groups_; ++g) group_rows_[g].store(0, std::memory_order_relaxed);
        encoder_ = std::thread([this] { encode(); });
    } catch (const std::bad_alloc&) {
        rgb_ = {};
    } catch (const std::system_error&) {
        rgb_ = {};
    }
}

void StreamedJpegExport::rows(uint32_t y, uint32_t count, const uint8_t* rgb, size_t stride) {
    if (rgb_.empty() || y >= height_) return;
    count = std::min(count, height_ - y);
    const size_t row_bytes = size_t(width_) * 3;
    bool whole = false;
    for (uint32_t row = y; row < y + count; ++row, rgb += stride) {
        std::memcpy(rgb_.data() + size_t(row) * row_bytes, rgb, row_bytes);
        const uint32_t g = row / kGroupRows;
        const uint32_t in_group = std::min(kGroupRows, height_ - g * kGroupRows);
        if (group_rows_[g].fetch_add(1, std::memory_order_acq_rel) + 1 == in_group) whole = true;
    }
    if (!whole) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        while (whole_groups_ < groups_ &&
               group_rows_[whole_groups_].load(std::memory_order_acquire) ==
                   std::min(kGroupRows, height_ - whole_groups_ * kGroupRows))
            ++whole_groups_;
    }
    changed_.notify_all();
}

void StreamedJpegExport::opened(const TileMap* tiles) {
    if (tiles) opened_tiles_ = *tiles;
    opened_ = true;
    // The rows that were to come have come, or never will.
    stop_waiting();
}

const TileMap* StreamedJpegExport::opened_tiles() const {
    return opened_ && opened_tiles_ ? &*opened_tiles_ : nullptr;
}

void StreamedJpegExport::stop_waiting() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        no_more_rows_ = true;
    }
    changed_.notify_all();
}

bool StreamedJpegExport::wait_rows_while_decoding(uint32_t y_end) {
    const uint32_t needed = std::min(groups_, (y_end + kGroupRows - 1) / kGroupRows);
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return whole_groups_ >= needed || no_more_rows_; });
    return !no_more_rows_;
}

void StreamedJpegExport::release_rows_before(uint32_t y_end) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(rgb_.data());
    const uintptr_t end = (base + size_t(y_end) * width_ * 3) / kReleaseBytes * kReleaseBytes;
    const uintptr_t from = base + released_bytes_;
    if (end <= from) return;
    release_whole_pages(reinterpret_cast<void*>(from), size_t(end - from));
    released_bytes_ = size_t(end - base);
}

bool StreamedJpegExport::all_rows_came() {
    std::lock_guard<std::mutex> lock(mutex_);
    return whole_groups_ == groups_;
}

Result<JpegSequentialBody> StreamedJpegExport::encode_bands() {
    Result<JpegSequentialEncoder> begun =
        JpegSequentialEncoder::begin(width_, height_, settings_.quality, settings_.format, settings_.large_image);
    if (!begun.ok()) return std::move(begun).error();
    JpegSequentialEncoder& encoder = *begun;
    const size_t row_bytes = size_t(width_) * 3;
    const uint32_t bands = encoder.bands();
    uint32_t band = 0;
    {
        // While the file decodes, its bands are encoded here one at a time as they come, on
        // this thread and one more: the decoder keeps the rest of the pool (its transforms)
        // and its own thread (the entropy decoding everything waits for).
        tbb::task_arena alone(2);
        for (; band < bands; ++band) {
            const std::array<uint32_t, 2> rows = encoder.band_rows(band);
            const uint32_t y0 = rows[0], count = rows[1];
            if (!wait_rows_while_decoding(y0 + count)) break;
            encoder.take_band(alone.execute([&] { return encoder.make_band(band, rgb_.data() + size_t(y0) * row_bytes); }));
            release_rows_before(y0 + count);
        }
    }
    if (band < bands) {
        // The decoding is over: the rest two bands at a time, while the pool's other threads
        // draw the document the run shows.
        if (!all_rows_came()) return CoreError::message("the picture's rows did not all come");
        const uint32_t first = band;
        uint32_t taken = first;
        tbb::task_arena beside(2);
        beside.execute([&] {
            parallel_make_consume_in_order(
                bands - first, 4,
                [&](size_t k) {
                    const uint32_t b = first + uint32_t(k);
                    return encoder.make_band(b, rgb_.data() + size_t(encoder.band_rows(b)[0]) * row_bytes);
                },
                [&](JpegSequentialEncoder::Band made) {
                    // Taken in order: every band up to this one is made.
                    const std::array<uint32_t, 2> rows = encoder.band_rows(taken++);
                    encoder.take_band(std::move(made));
                    release_rows_before(rows[0] + rows[1]);
                    return true;
                });
        });
    }
    return encoder.finish();
}

void StreamedJpegExport::encode() {
    Result<JpegSequentialBody> made = CoreError::message("the picture's rows did not all come");
    try {
        made = encode_bands();
    } catch (const std::bad_alloc&) {
        made = not_enough_memory_error();
    }
    body_.emplace(std::move(made));
}

Result<JpegSequentialBody> StreamedJpegExport::take_body() {
    if (!opened_) stop_waiting();
    if (!encoder_.joinable()) return CoreError::message("the streamed export did not start");
    encoder_.join();
    if (!body_) return CoreError::message("the streamed export did not start");
    Result<JpegSequentialBody> out = std::move(*body_);
    body_.reset();
    return out;
}

}  // namespace orvane
