#include "canvas/visible_area_job.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "base/cancel_flag.h"
#include "platform/frame_wake.h"
#include "platform/system.h"

namespace orvane {
namespace {

// The pieces of one cell row are composited as their bounding rectangle when it holds
// little more than they do (a whole-document change), else one by one.
constexpr int64_t kBandWasteNumerator = 5, kBandWasteDenominator = 4;

int64_t area(const Rect& r) { return int64_t(r.width) * int64_t(r.height); }

// One arena for every window's jobs: a frame that waits for its own pool work never takes
// up a part of a job, and the job runs where the pool has no worker to spare.
tbb::task_arena& job_arena() {
    static tbb::task_arena* arena = new tbb::task_arena;
    return *arena;
}

// The jobs let go of, until joined.
std::vector<std::shared_ptr<VisibleAreaJob>>& ending_jobs() {
    static std::vector<std::shared_ptr<VisibleAreaJob>> jobs;
    return jobs;
}

}  // namespace

void let_job_end_beside_frames(std::shared_ptr<VisibleAreaJob> job) {
    if (!job) return;
    job->stop();
    if (!job->done()) ending_jobs().push_back(std::move(job));
}

void join_ended_jobs() {
    std::erase_if(ending_jobs(), [](const std::shared_ptr<VisibleAreaJob>& job) { return job->done(); });
}

size_t jobs_still_ending() { return ending_jobs().size(); }

VisibleAreaJob::VisibleAreaJob(Document doc, ViewPasses passes, std::vector<JobPiece> pieces, uint8_t level,
                               uint64_t textures_view_id)
    : doc_(std::move(doc)),
      passes_(passes),
      pieces_(std::move(pieces)),
      level_(level),
      textures_view_id_(textures_view_id),
      size_{doc_.width, doc_.height} {
    // Pieces grouped by cell row, in the order given.
    std::vector<int32_t> rows;
    for (const JobPiece& p : pieces_)
        if (std::find(rows.begin(), rows.end(), p.cell.y) == rows.end()) rows.push_back(p.cell.y);
    band_of_piece_.assign(pieces_.size(), 0);
    for (const int32_t row : rows) {
        std::optional<Rect> bounds;
        int64_t covered = 0;
        for (const JobPiece& p : pieces_)
            if (p.cell.y == row) {
                bounds = bounds ? Rect::bounding(*bounds, p.rect) : p.rect;
                covered += area(p.rect);
            }
        const bool together = area(*bounds) * kBandWasteDenominator <= covered * kBandWasteNumerator;
        if (together) bands_.push_back(*bounds);
        for (size_t i = 0; i < pieces_.size(); ++i) {
            if (pieces_[i].cell.y != row) continue;
            if (!together) bands_.push_back(pieces_[i].rect);
            band_of_piece_[i] = bands_.size() - 1;
        }
    }
    band_texels_.resize(bands_.size());
    try {
        runner_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        run();  // without a thread the frame waits for it
    }
}

VisibleAreaJob::~VisibleAreaJob() {
    stop_.store(true, std::memory_order_relaxed);
    if (runner_.joinable()) runner_.join();
}

void VisibleAreaJob::run() {
    platform::set_current_thread_name("orvane-canvas");
    job_arena().execute([this] {
        const CancelScope scope(stop_);
        for (size_t b = 0; b < bands_.size() && !stop_.load(std::memory_order_relaxed); ++b)
            band_texels_[b] = render_view_rect(passes_, doc_, bands_[b], level_);
    });
    doc_ = Document{};  // the copy's tiles go here, not in a frame
    done_.store(true, std::memory_order_release);
    platform::wake_frame_loop();
}

DisplayImage VisibleAreaJob::texels_of(size_t i) const {
    const Rect& band = bands_[band_of_piece_[i]];
    const DisplayImage& from = band_texels_[band_of_piece_[i]];
    const Rect& piece = pieces_[i].rect;
    const int32_t step = 1 << level_;
    DisplayImage out;
    out.width = uint32_t((piece.width + step - 1) / step);
    out.height = uint32_t((piece.height + step - 1) / step);
    out.rgba.assign(size_t(out.width) * out.height * 4, 0);
    const uint32_t ox = uint32_t((piece.x - band.x) / step), oy = uint32_t((piece.y - band.y) / step);
    if (ox + out.width > from.width || oy + out.height > from.height) return out;  // stopped or short
    for (uint32_t r = 0; r < out.height; ++r)
        std::memcpy(out.rgba.data() + size_t(r) * out.width * 4,
                    from.rgba.data() + (size_t(oy + r) * from.width + ox) * 4, size_t(out.width) * 4);
    return out;
}

}  // namespace orvane
