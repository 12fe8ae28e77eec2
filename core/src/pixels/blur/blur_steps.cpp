/*
 * Turns a blur radius into the ordered list of row, column and rounding passes that carry it out.
 * plan_blur chooses between a table kernel, a list of boxes and a Gaussian, which is expanded here
 * into taps or three boxes. Rounding steps come only from the first two, and only when the caller
 * reports a buffer on the grid.
 */
#include "pixels/blur/blur_steps.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <variant>

#include "pixels/blur/blur_passes.h"
#include "pixels/blur/blur_plan.h"

namespace orvane {
namespace {

using Kind = BlurStep::Kind;

BlurStep box(Kind kind, uint32_t r) { return BlurStep{kind, r, {}}; }
BlurStep kernel(Kind kind, const std::vector<float>& taps) { return BlurStep{kind, 0, taps}; }
BlurStep round_step() { return BlurStep{Kind::RoundToGrid, 0, {}}; }

}  // namespace

bool blur_steps_may_round(float radius) { return !std::holds_alternative<GaussianPlan>(plan_blur(radius)); }

std::vector<BlurStep> blur_steps_for_radius(float radius, bool on_grid) {
    std::vector<BlurStep> steps;
    const BlurPlan plan = plan_blur(radius);
    // As convolve_buffer_separable: rows, then columns, rounded after each step on the grid.
    if (const auto* table = std::get_if<TableKernel>(&plan)) {
        const std::vector<float> taps(table->taps.begin(), table->taps.end());
        steps.push_back(kernel(Kind::KernelRows, taps));
        if (on_grid) steps.push_back(round_step());
        steps.push_back(kernel(Kind::KernelColumns, taps));
        if (on_grid) steps.push_back(round_step());
        return steps;
    }
    if (const auto* boxes = std::get_if<BoxWidths>(&plan)) {
        std::vector<uint32_t> widths = boxes->widths;
        // Widest box first. The order matters because each pass rounds its floats.
        std::sort(widths.begin(), widths.end(), std::greater<>());
        for (const uint32_t w : widths) {
            steps.push_back(box(Kind::BoxRows, w / 2));
            steps.push_back(box(Kind::BoxColumns, w / 2));
            // One rounding per row and column pair, while the table kernel above rounds after each
            // single pass.
            if (on_grid) steps.push_back(round_step());
        }
        return steps;
    }
    // As gaussian_blur_buffer of sigma = radius.
    if (!(radius > 0.f)) return steps;
    // The limit of 8 applies to s, not to the radius: 7.995 gives s ≈ 8.004 and so takes the
    // boxes.
    const float s = std::sqrt(radius * radius + 0.15f);
    if (s <= 8.f) {
        const std::vector<float> taps = gaussian_taps(s);
        steps.push_back(kernel(Kind::KernelRows, taps));
        steps.push_back(kernel(Kind::KernelColumns, taps));
        return steps;
    }
    for (const uint32_t r : gaussian_box_radii(s)) {
        steps.push_back(box(Kind::BoxRows, r));
        steps.push_back(box(Kind::BoxColumns, r));
    }
    return steps;
}

}  // namespace orvane
