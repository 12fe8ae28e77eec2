#pragma once
// The decoder's component planes, the progressive coefficient-to-sample pass and the
// YCbCr to RGB conversion of one output row.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "io/jpeg/jpeg_kernels.h"

namespace orvane {

// Leaves new elements uninitialised, so that a large plane can be cleared on the pool
// (its pages first touched by many threads) rather than by the thread that allocates it.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

struct JpegDecodeComponent {
    uint8_t id = 0;  // identifier of the frame header
    uint32_t h = 1, v = 1;
    uint8_t quant_table = 0;
    uint32_t blocks_per_line = 0;  // MCUs per line × h
    uint32_t block_rows = 0;       // MCU rows × v
    uint32_t blocks_wide = 0;      // own block counts, without MCU padding
    uint32_t blocks_high = 0;
    // block_rows × 8 lines of blocks_per_line × 8 samples.
    std::vector<uint8_t, UninitialisedAllocator<uint8_t>> samples;
    // Progressive frames only: block (r, c) at (r × blocks_per_line + c) × 64, natural order.
    std::vector<int16_t> coefficients;
    uint8_t dc_table = 0, ac_table = 0;
    bool quant_bound = false;
    std::array<uint16_t, 64> quant{};
    bool named = false;  // named by a scan header

    size_t stride() const { return size_t(blocks_per_line) * 8; }
};

struct JpegFrameGeometry {
    uint32_t width = 0, height = 0;
    uint32_t max_h = 1, max_v = 1;
};

// Turns each component's coefficient plane into its sample plane and releases it.
// False when a component's quantisation table was never bound.
bool reconstruct_progressive_planes(std::span<JpegDecodeComponent> components,
                                    const JpegKernels& kernels = jpeg_vector_kernels());

// Fills output row y (3 × width bytes) from the Y, Cb and Cr planes; with `next_row`, row
// y + 1 too, which must take the same chroma line (chroma halved down, y even).
void ycbcr_row_to_rgb(uint32_t y, const JpegDecodeComponent& luma, const JpegDecodeComponent& cb,
                      const JpegDecodeComponent& cr, const JpegFrameGeometry& frame, uint8_t* out_row,
                      uint8_t* next_row = nullptr, const JpegKernels& kernels = jpeg_vector_kernels());
// The same from the sample lines of one or two rows wherever they lie: their luma lines
// (`next_y_line` null for one row) and the chroma lines they take (those of row
// y / frame.max_v).
void ycbcr_lines_to_rgb(const uint8_t* y_line, const uint8_t* next_y_line, const uint8_t* cb_line,
                        const uint8_t* cr_line, const JpegFrameGeometry& frame, uint8_t* out_row, uint8_t* next_row,
                        const JpegKernels& kernels);

}  // namespace orvane
