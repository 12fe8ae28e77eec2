// The sharpening filters.
#include "ops/registry/family_rows.h"

namespace orvane {
namespace {

using namespace op_rows;

// Makes the rows that sharpen_rows() keeps. An empty parameter list, as in the first three, means
// the filter has no settings.
std::vector<OpRow> make_rows() {
    // Smart Sharpen and Unsharp Mask share the keys "amount" and "radius" but not their values:
    // defaults 200 and 1 against 100 and 2, largest radius 64 against 250.
    return {
        {"filter.sharpen.sharpen", "Sharpen", {}},
        {"filter.sharpen.more", "Sharpen More", {}},
        {"filter.sharpen.edges", "Sharpen Edges", {}},
        {"filter.sharpen.smart", "Smart Sharpen…",
         {number("amount", "Amount", "%", 1, 500, 200), number("radius", "Radius", "px", 0.1f, 64, 1, 0.1f)}},
        {"filter.sharpen.unsharp_mask", "Unsharp Mask…",
         {number("amount", "Amount", "%", 1, 500, 100), number("radius", "Radius", "px", 0.1f, 250, 2, 0.1f),
          number("threshold", "Threshold", "levels", 0, 255, 0)}},
        {"filter.sharpen.shake_reduction", "Shake Reduction…",
         {number("length", "Blur Trace Bounds", "px", 1, 60, 9), number("angle", "Blur Angle", "°", -90, 90, 0),
          number("smoothing", "Smoothing", "%", 0, 100, 30), number("artifacts", "Artifact Suppression", "%", 0, 100, 30)}},
    };
}

}  // namespace

const std::vector<OpRow>& sharpen_rows() {
    // One list for the whole run, so row addresses stay valid.
    static const std::vector<OpRow> rows = make_rows();
    return rows;
}

}  // namespace orvane
