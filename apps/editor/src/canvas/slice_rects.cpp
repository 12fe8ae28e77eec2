/*
 * Collects the guides of each orientation as sorted cut positions, then pairs neighbouring cuts
 * into cells, with the row loop outermost.
 */
#include "canvas/slice_rects.h"

#include <algorithm>

namespace orvane {
namespace {

// 0, the size and the guides of one orientation within 0 … size, sorted, no repeats.
std::vector<float> cuts(const std::vector<Guide>& guides, bool vertical, uint32_t size) {
    std::vector<float> at = {0.f, float(size)};
    for (const Guide& g : guides)
        if (g.vertical == vertical && g.pos >= 0.f && g.pos <= float(size)) at.push_back(g.pos);
    std::sort(at.begin(), at.end());
    // unique drops only adjacent repeats, so the sort must come first. A guide lying on a document
    // edge disappears here.
    at.erase(std::unique(at.begin(), at.end()), at.end());
    return at;
}

}  // namespace

// Width 100 with vertical guides at 30 and 30.5 gives cuts 0, 30, 30.5 and 100; the half-pixel
// column is skipped.
std::vector<SliceRect> slice_rects_from_guides(const std::vector<Guide>& guides, uint32_t width, uint32_t height) {
    const std::vector<float> xs = cuts(guides, true, width), ys = cuts(guides, false, height);
    std::vector<SliceRect> out;
    for (size_t j = 1; j < ys.size(); ++j)
        for (size_t i = 1; i < xs.size(); ++i)
            if (xs[i] - xs[i - 1] >= 1.f && ys[j] - ys[j - 1] >= 1.f) out.push_back({xs[i - 1], ys[j - 1], xs[i], ys[j]});
    return out;
}

}  // namespace orvane
