/*
 * Turns stored progressive coefficients into sample planes, in parallel over components and their
 * block rows, and converts luma and chroma lines to RGB. The row converter only locates its lines
 * in the planes and hands them to the line converter, which calls the kernel.
 */
#include "io/jpeg/jpeg_reconstruct.h"

#include <algorithm>

#include "base/parallel.h"

namespace orvane {

bool reconstruct_progressive_planes(std::span<JpegDecodeComponent> components, const JpegKernels& kernels) {
    // Bytes rather than vector<bool>, whose packed bits would make writes from different tasks
    // collide.
    std::vector<uint8_t> ok(components.size(), 1);
    parallel_for_index(components.size(), [&](size_t ci) {
        JpegDecodeComponent& c = components[ci];
        if (!c.quant_bound) {
            ok[ci] = 0;
        } else {
            const size_t row_coefficients = size_t(c.blocks_per_line) * 64;
            const size_t stride = c.stride();
            parallel_for_index(c.block_rows, [&](size_t r) {
                const int16_t* coef = c.coefficients.data() + r * row_coefficients;
                // Each block row owns eight sample lines, so the tasks write disjoint bands.
                uint8_t* band = c.samples.data() + r * 8 * stride;
                kernels.idct_blocks(coef, c.blocks_per_line, c.quant.data(), band, stride);
            });
        }
        // Swapping with an empty vector gives the memory back, which clear() would not; an unbound
        // component is released too.
        std::vector<int16_t>().swap(c.coefficients);
    });
    return std::all_of(ok.begin(), ok.end(), [](uint8_t v) { return v != 0; });
}

void ycbcr_row_to_rgb(uint32_t y, const JpegDecodeComponent& luma, const JpegDecodeComponent& cb,
                      const JpegDecodeComponent& cr, const JpegFrameGeometry& frame, uint8_t* out_row,
                      uint8_t* next_row, const JpegKernels& kernels) {
    const uint32_t ch = (frame.height + frame.max_v - 1) / frame.max_v;
    const uint32_t cy = std::min(y / frame.max_v, ch - 1);
    const uint8_t* y_line = luma.samples.data() + size_t(y) * luma.stride();
    ycbcr_lines_to_rgb(y_line, next_row ? y_line + luma.stride() : nullptr, cb.samples.data() + size_t(cy) * cb.stride(),
                       cr.samples.data() + size_t(cy) * cr.stride(), frame, out_row, next_row, kernels);
}

void ycbcr_lines_to_rgb(const uint8_t* y_line, const uint8_t* next_y_line, const uint8_t* cb_line,
                        const uint8_t* cr_line, const JpegFrameGeometry& frame, uint8_t* out_row, uint8_t* next_row,
                        const JpegKernels& kernels) {
    kernels.ycbcr_pair_to_rgb(y_line, next_y_line, cb_line, cr_line, frame.width, frame.max_h == 2, out_row,
                              next_row);
}

}  // namespace orvane
