/*
 * Counts a document's pixels per level and draws the counts with their statistics. Each frame
 * draw() compares a key of the view's state with that of the kept bins and, when they differ,
 * starts a job on a clone of the document. take_finished() later moves the job's bins into the
 * panel, and for large documents sampled bins can fill the gap until then. Panel and worker share
 * the job object, whose done flag hands the bins over.
 */
#include "panels/histogram_panel.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "base/pool_isolation.h"
#include "canvas/core_session.h"
#include "canvas/display_textures.h"
#include "canvas/mapped_layers_document.h"
#include "composite/compositor.h"
#include "pixels/level_reduce.h"
#include "composite/thumbnails.h"
#include "panels/dock_metrics.h"
#include "platform/system.h"
#include "ui/colours.h"

namespace orvane {

namespace {

constexpr uint32_t kLongest = 512;
// While the counts are made, the next frame comes this soon to take them.
constexpr double kRefreshPollSeconds = 0.01;
// Documents up to this many pixels are counted within the frame, well inside its time.
constexpr uint64_t kCountInFramePixels = uint64_t(1) << 20;
// The statistics' text starts 20 above the bottom edge (9 plus its size of 11), inside the 26 kept
// free under the plot.
constexpr float kInset = 8.f, kBottomRoom = 26.f, kTextSize = 11.f;
constexpr ImU32 kPlotFill = IM_COL32(0x0F, 0x0F, 0x0F, 255);
constexpr ImU32 kAllThree = IM_COL32(0xBE, 0xBE, 0xBE, 255);
// Two channels above the lowest: red+green, red+blue, green+blue; one: red, green, blue.
constexpr ImU32 kPairs[3] = {IM_COL32(0xE1, 0xCD, 0x3C, 255), IM_COL32(0xCD, 0x46, 0xD2, 255),
                             IM_COL32(0x3C, 0xC3, 0xD7, 255)};
constexpr ImU32 kSingles[3] = {IM_COL32(0xDC, 0x37, 0x37, 255), IM_COL32(0x3C, 0xC8, 0x3C, 255),
                               IM_COL32(0x3C, 0x64, 0xEB, 255)};

// The largest count among levels 2 … 253 of every block, at least 1.
uint32_t divisor(const HistogramBins& bins) {
    uint32_t m = 0;
    // The two lowest and two highest levels are left out, so that large areas of plain black or
    // white do not flatten all other bars.
    for (size_t block = 0; block < 4; ++block)
        for (size_t i = 2; i <= 253; ++i) m = std::max(m, bins[block * 256 + i]);
    // At least 1, because draw_bars divides by it even when these levels are empty.
    return std::max(m, 1u);
}

void draw_bars(ImDrawList& dl, const HistogramBins& bins, ImVec2 min, ImVec2 max) {
    const float w = (max.x - min.x) / 256.f, h = max.y - min.y;
    const float m = float(divisor(bins));
    for (size_t i = 0; i < 256; ++i) {
        std::array<std::pair<float, size_t>, 3> hs;
        // The levels left out of the divisor can exceed it, so the ratio is capped at the full
        // height of the plot.
        for (size_t c = 0; c < 3; ++c) hs[c] = {std::min(float(bins[c * 256 + i]) / m, 1.f) * h, c};
        // Sorted by height, each column becomes up to three stacked pieces. With red 10, green 30
        // and blue 20, grey fills 0 to 10, the green+blue colour (index 2 - 0) 10 to 20, and green
        // alone 20 to 30.
        std::stable_sort(hs.begin(), hs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // The extra half pixel overlaps the next bar, so no seams show between columns of
        // fractional width.
        const float x0 = min.x + float(i) * w, x1 = x0 + w + 0.5f;
        const auto [low, low_c] = hs[0];
        const auto [mid, mid_c] = hs[1];
        const auto [high, high_c] = hs[2];
        if (low > 0.f) dl.AddRectFilled(ImVec2(x0, max.y - low), ImVec2(x1, max.y), kAllThree);
        if (low < mid) {
            // The pair reaching above the lowest: the two channels other than low_c.
            dl.AddRectFilled(ImVec2(x0, max.y - mid), ImVec2(x1, max.y - low), kPairs[2 - low_c]);
        }
        if (mid < high) dl.AddRectFilled(ImVec2(x0, max.y - high), ImVec2(x1, max.y - mid), kSingles[high_c]);
        (void)mid_c;
    }
    std::array<ImVec2, 256> line;
    // Each point sits over the middle of its bar, and the shared divisor keeps the line on the
    // same scale as the bars.
    for (size_t i = 0; i < 256; ++i)
        line[i] = ImVec2(min.x + (float(i) + 0.5f) * w, max.y - std::min(float(bins[768 + i]) / m, 1.f) * h);
    dl.AddPolyline(line.data(), int(line.size()), ImGui::GetColorU32(ui::rgb_hex(kNormalText)), 0, 1.f);
}

}  // namespace

HistogramBins histogram_of_rgba8(const ThumbnailImage& image) {
    HistogramBins bins(1024, 0);
    // The smaller of the stated size and what the buffer holds, so a short buffer is not read past
    // its end.
    const size_t n = std::min(size_t(image.width) * image.height, image.rgba.size() / 4);
    for (size_t p = 0; p < n; ++p) {
        const uint8_t* px = &image.rgba[p * 4];
        if (px[3] == 0) continue;
        ++bins[px[0]];
        ++bins[256 + px[1]];
        ++bins[512 + px[2]];
        // Pure red of 255 gives 76.245, which counts at level 76, that is bin 844.
        const float l = 0.299f * float(px[0]) + 0.587f * float(px[1]) + 0.114f * float(px[2]);
        ++bins[768 + std::min<uint32_t>(uint32_t(std::round(l)), 255)];
    }
    return bins;
}

HistogramBins compute_document_histogram(const Document& doc) {
    // A failed rendering yields all-zero bins rather than an error; histogram_statistics() then
    // returns none and draw() leaves the text out.
    Result<ThumbnailImage> image = render_document_thumbnail_rgba8(doc, kLongest);
    return image ? histogram_of_rgba8(*image) : HistogramBins(1024, 0);
}

std::optional<HistogramBins> sampled_document_histogram(const Document& doc) {
    if (doc.width == 0 || doc.height == 0) return std::nullopt;
    const ThumbnailSize fit = thumbnail_fit_size(doc.width, doc.height, kLongest);
    // The centre of footprint k of n over `size` pixels.
    const auto centres = [](uint32_t size, uint32_t n) {
        std::vector<int32_t> at(n);
        // For 1000 pixels and 4 samples the centres are 125, 375, 625 and 875. The product is
        // formed in 64 bits so that a large size cannot wrap it.
        for (uint32_t k = 0; k < n; ++k) at[k] = int32_t((uint64_t(2 * k + 1) * size) / (2 * uint64_t(n)));
        return at;
    };
    const std::vector<int32_t> xs = centres(doc.width, fit.width), ys = centres(doc.height, fit.height);
    const std::optional<Document> sampled = document_with_carried_layers(
        doc, fit.width, fit.height, [&](const TileMap& t) { return sample_tiles_at(t, xs, ys); },
        [&](const MaskTiles& m) { return sample_mask_at(m, xs, ys); });
    if (!sampled) return std::nullopt;
    const int32_t w = int32_t(fit.width), h = int32_t(fit.height);
    const DisplayImage bytes = display_texels_of(composite_visible_layers(*sampled, Rect{0, 0, w, h}), w, h, 0);
    return histogram_of_rgba8(ThumbnailImage{bytes.width, bytes.height, bytes.rgba});
}

std::optional<HistogramStatistics> histogram_statistics(std::span<const uint32_t> counts) {
    double total = 0.0, sum = 0.0;
    for (size_t i = 0; i < counts.size(); ++i) total += counts[i], sum += double(i) * counts[i];
    // Without any counts the divisions below would be by zero.
    if (total <= 0.0) return std::nullopt;
    HistogramStatistics s;
    s.mean = sum / total;
    double spread = 0.0, running = 0.0;
    for (size_t i = 0; i < counts.size(); ++i) spread += counts[i] * (double(i) - s.mean) * (double(i) - s.mean);
    s.deviation = std::sqrt(spread / total);
    // The median is the lowest level at which the running count reaches half the total. Counts of
    // 1, 1 and 2 at levels 10, 20 and 30 reach 2 of 4 at level 20, while their mean is 22.5.
    for (size_t i = 0; i < counts.size(); ++i) {
        running += counts[i];
        if (running >= total / 2.0) {
            s.median = uint32_t(i);
            break;
        }
    }
    return s;
}

std::string histogram_statistics_text(const HistogramStatistics& s) {
    char numbers[3][48];
    std::snprintf(numbers[0], sizeof numbers[0], "%.1f", s.mean);
    std::snprintf(numbers[1], sizeof numbers[1], "%.1f", s.deviation);
    std::snprintf(numbers[2], sizeof numbers[2], "%u", unsigned(s.median));
    return translate("Mean:") + " " + numbers[0] + "   " + translate("Std Dev:") + " " + numbers[1] + "   " +
           translate("Median:") + " " + numbers[2];
}

HistogramPanel::~HistogramPanel() = default;

bool HistogramPanel::take_finished(bool wait) {
    // True means that no job is left, so the caller may start another.
    if (!job_) return true;
    if (wait) counting_.wait();
    // The acquire pairs with the worker's release store: once the flag reads true, the bins
    // written before it are visible here.
    if (!job_->done.load(std::memory_order_acquire)) return false;
    bins_ = std::move(job_->bins);
    // The key is the one the job was started with. If the document has changed since, it differs
    // from the current key and draw() starts a new count.
    key_ = job_->key;
    job_.reset();
    return true;
}

void HistogramPanel::draw(App& app) {
    DocView* view = app.active_view();
    auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return;
    // The limit is 1,048,576 pixels, so a 1024 × 1024 document is still waited for. The product is
    // taken in 64 bits to keep huge sizes from wrapping below it.
    const bool wait = app.run.settings_frozen ||
                      uint64_t(view->doc_width()) * view->doc_height() <= kCountInFramePixels;
    const HistogramKey key{view->view_id, view->change_counter, view->doc_width(), view->doc_height()};
    // One count at a time: a newer document waits for the one being counted to finish.
    if (take_finished(wait) && (!bins_ || !(key_ == key)) && !view->stroke) {
        // Drawn as the counts of this document until the exact ones replace them; made
        // before the exact count starts beside the frame, so the two do not share the cores.
        std::optional<HistogramBins> first;
        if (!wait) first = run_isolated([&] { return sampled_document_histogram(core->session().document); });
        job_ = std::make_shared<Job>();
        job_->key = key;
        // The task owns all it uses: a share of the job, a copy of the counting function and a
        // clone of the document. It touches neither the panel nor the live document, which may
        // change meanwhile.
        counting_.run([job = job_, count = count_, doc = core->session().document.clone()] {
            platform::set_current_thread_name("orvane-histogram");
            job->bins = count(doc);
            // Set last, since the panel moves the bins out as soon as it sees the flag.
            job->done.store(true, std::memory_order_release);
        });
        // When waiting, this fetches the exact counts in the same frame. Otherwise the job may
        // still be running, and only then do the sampled counts go in, so they cannot overwrite
        // exact ones.
        take_finished(wait);
        if (job_ && first) {
            bins_ = std::move(*first);
            // With the current key on the sampled bins, later frames do not start a second count;
            // the running job still replaces them.
            key_ = key;
        }
    }
    if (job_) app.want_frame_after(kRefreshPollSeconds);
    if (!bins_) return;
    const ImVec2 origin = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    const float top = ImGui::GetCursorScreenPos().y;
    const ImVec2 body_max(origin.x + size.x, origin.y + size.y);
    const ImVec2 min(origin.x + kInset, top + kInset), max(body_max.x - kInset, body_max.y - kBottomRoom);
    // A flyout too small for the insets has no plot area left, so neither plot nor text is drawn.
    if (max.x <= min.x || max.y <= min.y) return;
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    dl.PushClipRect(min, max, true);
    dl.AddRectFilled(min, max, kPlotFill);
    draw_bars(dl, *bins_, min, max);
    dl.PopClipRect();
    if (auto stats = histogram_statistics(std::span<const uint32_t>(*bins_).subspan(768, 256))) {
        const std::string text = histogram_statistics_text(*stats);
        dl.AddText(ImGui::GetFont(), kTextSize, ImVec2(origin.x + kInset, body_max.y - 9.f - kTextSize),
                   ImGui::GetColorU32(ui::rgb_hex(kDimmedText)), text.c_str());
    }
}

}  // namespace orvane
