#pragma once
// The encoder's colour components: sampling of each 8 × 8 block from the RGB pixels
// (colour weights, box downsampling, edge repetition), then transform and quantisation.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "io/jpeg/jpeg_kernels.h"

namespace orvane {

struct JpegComponent {
    // Every block of the padded block grid, block rows top to bottom, natural order.
    std::vector<std::array<int16_t, 64>> blocks;
    uint32_t sampling = 1;        // horizontal and vertical factor
    uint32_t table = 0;           // quantisation and DC table: 0 luma, 1 chroma
    uint32_t blocks_per_row = 0;  // sampling × MCUs per row
    uint32_t blocks_wide = 0;     // ceil(plane width / 8)
    uint32_t blocks_high = 0;     // ceil(plane height / 8)
    uint8_t id = 1;
};

// What every block of one encoding reads.
struct JpegEncodeSource {
    std::span<const uint8_t> pixels;  // RGB, width × height × 3
    uint32_t width = 0, height = 0;
    uint8_t raw_quality = 0;  // the quality argument as given (may exceed 12)
    bool large_image = false;
    uint32_t mcu_size = 8;  // 16 when chroma is subsampled
    uint32_t mcus_per_row = 0, mcu_rows = 0;
};

// w0·R + w1·G + w2·B + offset.
using JpegColourWeights = std::array<float, 4>;

// The 64 level-shifted samples of block (bx, by) of a component downsampled by `f`.
void next_component_block(const JpegEncodeSource& src, const JpegColourWeights& weights, uint32_t f, uint32_t bx,
                          uint32_t by, std::array<float, 64>& out);

// One component of an encoding: its colour weights, box size, table and identifier.
struct JpegComponentSpec {
    JpegColourWeights weights;
    uint32_t downsample = 1;
    uint32_t table = 0;
    uint8_t id = 1;
};

// All blocks of the components, the same as next_component_block and fdct_quantize_block
// give: MCU rows run on the pool, each weighing, averaging, transforming and quantising its
// rows of every component with the kernels.
std::vector<JpegComponent> build_jpeg_components(const JpegEncodeSource& src, std::span<const JpegComponentSpec> specs,
                                                 const JpegKernels& kernels);
// The same into `comps`, keeping the storage of the blocks it already holds (a band after
// band of one picture then allocates nothing).
void build_jpeg_components_into(const JpegEncodeSource& src, std::span<const JpegComponentSpec> specs,
                                const JpegKernels& kernels, std::vector<JpegComponent>& comps);

// All blocks of one component with the vector kernels.
JpegComponent build_jpeg_component(const JpegEncodeSource& src, const JpegColourWeights& weights,
                                   uint32_t downsample, uint32_t table, uint8_t id);

}  // namespace orvane
