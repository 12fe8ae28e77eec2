// The noise filters and NTSC Colors.
#include "ops/registry/family_rows.h"

namespace orvane {
namespace {

using namespace op_rows;

// Despeckle and NTSC Colors have no parameters, and their titles lack the "…" the others carry.
// Add Noise's amount passes its own step of 0.1, since steps of 1 from the minimum of 0.1 would
// not land on the default 12.5.
std::vector<OpRow> make_rows() {
    return {
        {"filter.noise.add", "Add Noise…",
         {number("amount", "Amount", "%", 0.1f, 400, 12.5f, 0.1f),
          choice("distribution", "Distribution", {"Uniform", "Gaussian"}, 0), no_yes("mono", "Monochromatic", 0)}},
        {"filter.noise.despeckle", "Despeckle", {}},
        {"filter.video.ntsc_colors", "NTSC Colors", {}},
        {"filter.noise.dust", "Dust & Scratches…",
         {number("radius", "Radius", "px", 1, 500, 1), number("threshold", "Threshold", "", 0, 255, 0)}},
        {"filter.noise.median", "Median…", {number("radius", "Radius", "px", 1, 500, 1)}},
        {"filter.noise.reduce", "Reduce Noise…",
         {number("strength", "Strength", "", 0, 10, 6), number("preserve", "Preserve Details", "%", 0, 100, 60),
          number("color", "Reduce Color Noise", "%", 0, 100, 45),
          number("sharpen", "Sharpen Details", "%", 0, 100, 25)}},
    };
}

}  // namespace

// None of these rows is live, so the table alone settles what each description says.
const std::vector<OpRow>& noise_rows() {
    static const std::vector<OpRow> rows = make_rows();
    return rows;
}

}  // namespace orvane
