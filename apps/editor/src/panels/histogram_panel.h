#pragma once
// The Histogram flyout: red, green and blue levels as overlapping bars, luminosity as a
// line over them, and the luminosity's mean, deviation and median, from a rendering of the
// document at most 512 px long, kept until the document, its size or the view changes.
// The counts are made on the pool from a copy of the document (tiles shared) while the
// frames go on drawing the last ones; scripted runs and small documents wait for them. A
// large document's first counts are made within the frame from its layers sampled at one
// point per pixel of that rendering, and shown until the exact counts replace them.
#include <array>
#include <atomic>
#include <memory>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/thumbnail_image.h"
#include "base/own_thread_work.h"
#include "panels/panel.h"

namespace orvane {

// 1024 counts: red 0 … 255, green 256 …, blue 512 …, luminosity 768 … 1023.
using HistogramBins = std::vector<uint32_t>;

// The counts of every pixel whose alpha is not 0; luminosity 0.299 R + 0.587 G + 0.114 B in
// floats, rounded half away from zero, at most 255.
HistogramBins histogram_of_rgba8(const ThumbnailImage& image);
// The bins of the flattened document scaled to fit 512 × 512.
HistogramBins compute_document_histogram(const Document& doc);

// The first counts of a document too large to count within a frame: each pixel of the
// 512-px rendering the document's composite at the centre of its footprint, counted as the
// rendering's pixels are; none where the layers do not blend pixel by pixel (the layers
// are sampled, then composited).
std::optional<HistogramBins> sampled_document_histogram(const Document& doc);

struct HistogramStatistics {
    double mean = 0.0, deviation = 0.0;
    uint32_t median = 0;
};
// None when all 256 counts are 0.
std::optional<HistogramStatistics> histogram_statistics(std::span<const uint32_t> counts);
// "Mean: 255.0   Std Dev: 0.0   Median: 255" (labels translated).
std::string histogram_statistics_text(const HistogramStatistics& s);

// The cache's key: the view by its id, which a closed tab never hands to another view.
struct HistogramKey {
    uint64_t view_id = 0, change_counter = 0;
    uint32_t width = 0, height = 0;
    friend bool operator==(const HistogramKey&, const HistogramKey&) = default;
};

class HistogramPanel final : public Panel {
public:
    // How the exact counts are made beside the frames (tests hold them).
    using Count = std::function<HistogramBins(const Document&)>;
    explicit HistogramPanel(Count count = compute_document_histogram) : count_(std::move(count)) {}
    HistogramPanel(const HistogramPanel&) = delete;
    HistogramPanel& operator=(const HistogramPanel&) = delete;
    ~HistogramPanel() override;
    std::string_view id() const override { return "histogram"; }
    std::string_view title() const override { return "Histogram"; }
    void draw(App& app) override;
    const std::optional<HistogramBins>& bins() const { return bins_; }

    // The exact counts are being made: for a newer document than the ones drawn, or for
    // the document whose sampled first counts are drawn.
    bool refreshing() const { return job_ != nullptr; }

private:
    struct Job {
        HistogramKey key;
        HistogramBins bins;
        std::atomic<bool> done{false};
    };
    // Takes the finished counts (waiting for them when `wait`); false while they run.
    bool take_finished(bool wait);

    std::optional<HistogramBins> bins_;
    HistogramKey key_;
    std::shared_ptr<Job> job_;
    Count count_;
    OwnThreadWork counting_;  // the exact counts, beside the frames
};

}  // namespace orvane
