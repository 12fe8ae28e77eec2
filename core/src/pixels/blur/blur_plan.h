#pragma once
// How a blur of a given radius is carried out: a 13-tap kernel from a table (radii up to
// 2), a list of box widths (radii up to 1000 on the 0.1 grid) or a true Gaussian.
#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace orvane {

// A symmetric 13-tap kernel, centre at index 6.
struct TableKernel {
    std::array<float, 13> taps{};
};

// Odd box widths; a width w runs as a box of radius w / 2 (width 1 is the identity).
struct BoxWidths {
    std::vector<uint32_t> widths;
};

// No kernel: the caller blurs with a Gaussian of sigma = radius.
struct GaussianPlan {};

using BlurPlan = std::variant<TableKernel, BoxWidths, GaussianPlan>;
// What a separable convolution can run: the plans that carry a kernel.
using BlurKernel = std::variant<TableKernel, BoxWidths>;

// The plan for `radius`: a table kernel for 0.1 … 2.0, table boxes for 2.1 … 30.0,
// computed boxes up to 1000.0, each on the 0.1 grid (within 0.001); Gaussian otherwise.
BlurPlan plan_blur(float radius);

// Box widths whose sum of (w² − 1) equals `variance_sum` (rounded down to a multiple of 8),
// built from `base_count` near-equal boxes; none when those alone exceed the sum.
std::optional<std::vector<uint32_t>> plan_boxes_for_variance(uint64_t variance_sum, uint32_t base_count);

// As plan_blur, with a box plan re-planned into three base boxes.
BlurPlan plan_blur_three_boxes(float radius);

// Pixels a blur by plan_blur(radius) reaches on each side.
int32_t blur_plan_margin(float radius);
// The same for plan_blur_three_boxes, a Gaussian counted one pixel wider.
uint32_t blur_kernel_extent(float radius);

// The kernel of plan_blur, or none when the radius has none (Gaussian).
std::optional<BlurKernel> build_blur_kernel(float radius);

}  // namespace orvane
