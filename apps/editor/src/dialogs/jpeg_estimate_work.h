#pragma once
// The JPEG Options dialog's size estimate in a window, worked out beside the frames: the
// first one prepares the sample from a tile-sharing copy of the document (flattening a
// large stack takes far longer than a frame), each later one encodes that sample at the
// quality and format asked; one at a time, on a thread of the keeper of threads, so that
// a dialog closed meanwhile leaves its estimate to end on its own.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/ending_threads.h"
#include "base/result.h"
#include "io/flat/export_prepare.h"
#include "model/document.h"

namespace orvane {

// What one estimate is of: quality 0 … 12, the encoding mode (0 baseline, 1 optimized,
// 2 progressive) and its scan count.
struct JpegEstimateKey {
    uint8_t quality = 10;
    uint8_t mode = 1;
    uint8_t scans = 3;
    friend bool operator==(const JpegEstimateKey&, const JpegEstimateKey&) = default;
};

// An estimate worked out: its key, the prepared sample it came from (none when it could
// not be made) and the size in bytes, or the encoder's error.
struct JpegEstimate {
    JpegEstimateKey key;
    std::shared_ptr<const JpegPreparedImage> prepared;
    Result<uint64_t> bytes = CoreError::stopped();
};

class JpegEstimateWork {
public:
    // Prepares the sample of `doc` and estimates `key` from it.
    void start(Document doc, JpegEstimateKey key, EndingThreads& ending);
    // Estimates `key` from a sample prepared before.
    void start(std::shared_ptr<const JpegPreparedImage> prepared, JpegEstimateKey key, EndingThreads& ending);
    bool running() const { return shared_ != nullptr; }
    // The estimate once worked out, once; none while it runs or when nothing runs.
    std::optional<JpegEstimate> take();

private:
    struct Shared;
    void launch(std::function<JpegEstimate()> work, EndingThreads& ending);
    std::shared_ptr<Shared> shared_;
};

}  // namespace orvane
