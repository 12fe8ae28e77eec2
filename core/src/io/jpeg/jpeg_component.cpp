#include "io/jpeg/jpeg_component.h"

#include <algorithm>

#include "io/jpeg/jpeg_fdct.h"
#include "io/jpeg/jpeg_quant.h"
#include "base/numeric.h"
#include "base/parallel.h"

namespace orvane {

void next_component_block(const JpegEncodeSource& src, const JpegColourWeights& wt, uint32_t f, uint32_t bx,
                          uint32_t by, std::array<float, 64>& out) {
    const uint32_t pw = (src.width + f - 1) / f;
    const uint32_t ph = (src.height + f - 1) / f;
    const bool round_samples = f == 1 && src.raw_quality < 9;
    const size_t row_bytes = size_t(src.width) * 3;
    for (uint32_t i = 0; i < 8; ++i) {
        const uint32_t y = std::min(8 * by + i, ph - 1);
        const uint32_t y0 = f * y, y1 = std::min(f * y + f, src.height);
        for (uint32_t j = 0; j < 8; ++j) {
            const uint32_t x = std::min(8 * bx + j, pw - 1);
            const uint32_t x0 = f * x, x1 = std::min(f * x + f, src.width);
            float sum = 0.f;
            for (uint32_t py = y0; py < y1; ++py) {
                const uint8_t* px = src.pixels.data() + size_t(py) * row_bytes + size_t(x0) * 3;
                for (uint32_t pxi = x0; pxi < x1; ++pxi, px += 3) {
                    float v = wt[0] * float(px[0]) + wt[1] * float(px[1]) + wt[2] * float(px[2]) + wt[3];
                    if (round_samples) v = std::clamp(round_half_away(v), 0.f, 255.f);
                    sum += v;
                }
            }
            float s = sum / float((y1 - y0) * (x1 - x0));
            if (f >= 2) s += 0.25f;
            out[size_t(i) * 8 + j] = s - 128.f;
        }
    }
}

JpegComponent build_jpeg_component(const JpegEncodeSource& src, const JpegColourWeights& weights,
                                   uint32_t downsample, uint32_t table, uint8_t id) {
    JpegComponent c;
    c.sampling = src.mcu_size / (8 * downsample);
    c.table = table;
    c.id = id;
    c.blocks_per_row = c.sampling * src.mcus_per_row;
    const uint32_t pw = (src.width + downsample - 1) / downsample;
    const uint32_t ph = (src.height + downsample - 1) / downsample;
    c.blocks_wide = (pw + 7) / 8;
    c.blocks_high = (ph + 7) / 8;
    const uint32_t grid_rows = c.sampling * src.mcu_rows;
    c.blocks.resize(size_t(grid_rows) * c.blocks_per_row);
    const JpegQuantTables tables = jpeg_quant_tables(std::min<int>(src.raw_quality, 12), table == 1, src.large_image);
    parallel_for_index(grid_rows, [&](size_t row) {
        std::array<float, 64> samples;
        for (uint32_t col = 0; col < c.blocks_per_row; ++col) {
            next_component_block(src, weights, downsample, col, uint32_t(row), samples);
            fdct_quantize_block(samples, tables, c.blocks[row * c.blocks_per_row + col]);
        }
    });
    return c;
}

}  // namespace orvane
