#pragma once
// The row passes of the span-kernel blurs (Lens Blur and Shape Blur): a kernel given as
// horizontal spans or runs, one or more per kernel row, evaluated from per-row prefix
// sums so the cost per pixel grows with the kernel's height, not its area. Buffers are
// width × height premultiplied RGBA pixels, row by row.
#include <cstdint>
#include <span>
#include <vector>

namespace orvane {

// One horizontal piece of a fractional kernel: edges in pixels relative to the output
// pixel, a weight per pixel of width.
struct KernelSpan {
    int32_t dy = 0;
    float left = 0.f;
    float right = 0.f;
    float weight = 0.f;
};

// One run of whole kernel cells (first and last column offsets inclusive), weight 1.
struct KernelRun {
    int32_t dy = 0;
    int32_t first = 0;
    int32_t last = 0;
};

// Row prefix sums in two levels: the buffer's values replaced by running sums that restart
// every 64 pixels, and per row ⌈width / 64⌉ + 1 double-precision block bases (four
// channels each; the last the whole row's sum).
struct RowPrefixSums {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<float> running;
    std::vector<double> bases;

    size_t blocks() const { return (size_t(width) + 63) / 64; }
    // The sum of pixels 0 … k − 1 of row y in channel c (0 ≤ k ≤ width).
    double prefix(int32_t y, int32_t k, size_t c) const;
    // The value of pixel k of row y in channel c.
    double value(int32_t y, int32_t k, size_t c) const;
};

// The prefix sums of one row: `row` (4 × width floats) overwritten by the running sums,
// `bases` (4 × (blocks + 1) doubles) written.
void integral_image_rows(std::span<float> row, std::span<double> bases, int32_t width);

// The prefix sums of a whole buffer, rows on the pool. The size is checked by the caller.
RowPrefixSums build_row_prefix_sums(std::vector<float> buffer, int32_t width, int32_t height);

// Output row y of the span kernel over the source's prefix sums, divided by `total`
// (the kernel's weight); source rows beyond the buffer repeat its first or last row,
// columns beyond it count as 0.
void fractional_box_blur_rows(const RowPrefixSums& source, std::span<const KernelSpan> spans, double total,
                              int32_t y, std::span<float> out);

// Output row y of the run kernel over the source buffer, divided by the cell count, edge
// rows and columns repeated; colours then held to at most the alpha.
void box_mean_from_integral(std::span<const float> source, int32_t width, int32_t height,
                            std::span<const KernelRun> runs, uint64_t cells, int32_t y, std::span<float> out);

struct LensGrain {
    int32_t amount = 0;      // g, in 8-bit levels
    float sigma = 0.f;       // Gaussian scale
    bool gaussian = false;
    bool mono = false;
};

// The grain of document pixel (x, y) in colour channel ch, in 0 … 1 units.
float lens_blur_noise(const LensGrain& grain, int32_t x, int32_t y, uint32_t ch);

// One pixel's grain and floor: alpha clamped to 0 … 1, grain times alpha added when there
// is grain and alpha, then every colour lowered by 0.49 / 255 × alpha and held to 0 … alpha.
void lens_blur_grain_pass(float* pixel, int32_t doc_x, int32_t doc_y, const LensGrain& grain);

}  // namespace orvane
