/*
 * Turns RGB pixels into quantised blocks for each colour component. build_jpeg_components_into
 * lays out the components and their quantisation tables first, then runs the MCU rows in parallel.
 * For each block row, component_sample_row makes eight lines of samples, which the fdct_blocks
 * kernel turns into that row's blocks. Tasks share the source and tables read-only and write
 * separate block rows, so they need no lock. next_component_block works out one block's samples
 * directly from the pixels.
 */
#include "io/jpeg/jpeg_component.h"

#include <algorithm>

#include "io/jpeg/jpeg_fdct.h"
#include "io/jpeg/jpeg_kernels.h"
#include "io/jpeg/jpeg_quant.h"
#include "base/numeric.h"
#include "base/parallel.h"

namespace orvane {

void next_component_block(const JpegEncodeSource& src, const JpegColourWeights& wt, uint32_t f, uint32_t bx,
                          uint32_t by, std::array<float, 64>& out) {
    // Rounded up, so a partly filled box still gives a sample: width 5 with f = 2 makes 3.
    const uint32_t pw = (src.width + f - 1) / f;
    const uint32_t ph = (src.height + f - 1) / f;
    const bool round_samples = f == 1 && src.raw_quality < 9;
    const size_t row_bytes = size_t(src.width) * 3;
    for (uint32_t i = 0; i < 8; ++i) {
        // Rows below the plane repeat its last row: with ph = 10, block row 1 reads rows 8 and 9,
        // then row 9 six more times.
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
            // A box cut off by the image edge is divided by the pixels it really holds: at width 5
            // and f = 2, the last box is one pixel wide.
            float s = sum / float((y1 - y0) * (x1 - x0));
            // component_sample_row adds the same bias; the two must change together to keep giving
            // the same samples.
            if (f >= 2) s += 0.25f;
            out[size_t(i) * 8 + j] = s - 128.f;
        }
    }
}

namespace {

// The layout of `spec`'s component in `c`, its blocks' storage kept (the transforms write
// every block).
void lay_out_component(const JpegEncodeSource& src, const JpegComponentSpec& spec, JpegComponent& c) {
    // With 16-pixel MCUs, a full-size component gets 2 and one downsampled by 2 gets 1.
    c.sampling = src.mcu_size / (8 * spec.downsample);
    c.table = spec.table;
    c.id = spec.id;
    c.blocks_per_row = c.sampling * src.mcus_per_row;
    const uint32_t pw = (src.width + spec.downsample - 1) / spec.downsample;
    const uint32_t ph = (src.height + spec.downsample - 1) / spec.downsample;
    // Counts only blocks that hold real samples, while blocks_per_row includes the padding: a
    // plane 17 wide has 3, but two MCUs of sampling 2 give 4 per row.
    c.blocks_wide = (pw + 7) / 8;
    c.blocks_high = (ph + 7) / 8;
    c.blocks.resize(size_t(c.sampling) * src.mcu_rows * c.blocks_per_row);
}

// The level-shifted samples of plane row y (clamped to the plane), out[0 … stride): the
// boxes that lie wholly inside the image through the row kernels, the clipped ones at the
// right and bottom edges sample by sample, then the last sample repeated to the block grid.
void component_sample_row(const JpegEncodeSource& src, const JpegComponentSpec& spec, uint32_t y,
                          const JpegKernels& k, std::vector<float>& rows, float* out, size_t stride) {
    // Must be 1 or 2, since the averaging below takes boxes two pixels wide.
    const uint32_t f = spec.downsample;
    const uint32_t w = src.width;
    const uint32_t pw = (w + f - 1) / f;
    const size_t row_bytes = size_t(w) * 3;
    const bool round_samples = f == 1 && src.raw_quality < 9;
    float* row0 = rows.data();
    float* row1 = rows.data() + w;
    const uint32_t y0 = f * y, y1 = std::min(f * y + f, src.height);
    k.weigh_row(src.pixels.data() + size_t(y0) * row_bytes, w, spec.weights.data(), round_samples, row0);
    if (f == 1) {
        k.shift_row(row0, w, out);
    } else {
        if (y1 - y0 == 2) k.weigh_row(src.pixels.data() + size_t(y0 + 1) * row_bytes, w, spec.weights.data(), false, row1);
        // The kernel takes only full 2 × 2 boxes. At width 5 it makes two samples and the loop
        // makes the third; on the last line of an odd height row1 is not filled, so the loop makes
        // every sample from row0 alone.
        const uint32_t whole = y1 - y0 == 2 ? w / 2 : 0;
        if (whole > 0) k.box_row(row0, row1, whole, out);
        for (uint32_t x = whole; x < pw; ++x) {
            const uint32_t x0 = 2 * x, x1 = std::min(2 * x + 2, w);
            float sum = 0.f;
            for (uint32_t py = y0; py < y1; ++py)
                for (uint32_t px = x0; px < x1; ++px) sum += (py == y0 ? row0 : row1)[px];
            float s = sum / float((y1 - y0) * (x1 - x0));
            s += 0.25f;
            out[x] = s - 128.f;
        }
    }
    // Needs a width of at least 1, as it reads the last real sample.
    std::fill(out + pw, out + stride, out[pw - 1]);
}

}  // namespace

void build_jpeg_components_into(const JpegEncodeSource& src, std::span<const JpegComponentSpec> specs,
                                const JpegKernels& kernels, std::vector<JpegComponent>& comps) {
    // Components already present keep their block vectors, whose capacity lay_out_component then
    // reuses.
    comps.resize(specs.size());
    std::vector<JpegQuantTables> tables;
    for (size_t ci = 0; ci < specs.size(); ++ci) {
        lay_out_component(src, specs[ci], comps[ci]);
        // The cap at 12 applies to the table choice only; the rounding test elsewhere uses the
        // uncapped quality.
        tables.push_back(jpeg_quant_tables(std::min<int>(src.raw_quality, 12), specs[ci].table == 1, src.large_image));
    }
    parallel_for_index(src.mcu_rows, [&](size_t my) {
        // Kept by the thread from row to row: nothing in here waits for other work, so no
        // other row's task can run on this thread while they are in use.
        thread_local std::vector<float> rows, band;
        // Room for the two weighted pixel rows, row0 and row1, of component_sample_row.
        rows.resize(size_t(src.width) * 2);
        for (size_t ci = 0; ci < comps.size(); ++ci) {
            JpegComponent& c = comps[ci];
            const JpegComponentSpec& spec = specs[ci];
            const uint32_t ph = (src.height + spec.downsample - 1) / spec.downsample;
            const size_t stride = size_t(c.blocks_per_row) * 8;
            // Old samples may remain after the resize, but the eight calls below overwrite every
            // line up to stride.
            band.resize(stride * 8);
            // With sampling 2, MCU row 3 covers block rows 6 and 7, so no two tasks write the same
            // blocks.
            for (uint32_t r = uint32_t(my) * c.sampling; r < (uint32_t(my) + 1) * c.sampling; ++r) {
                for (uint32_t i = 0; i < 8; ++i)
                    component_sample_row(src, spec, std::min(8 * r + i, ph - 1), kernels, rows,
                                         band.data() + i * stride, stride);
                kernels.fdct_blocks(band.data(), stride, c.blocks_per_row, tables[ci],
                                    c.blocks.data() + size_t(r) * c.blocks_per_row);
            }
        }
    });
}

std::vector<JpegComponent> build_jpeg_components(const JpegEncodeSource& src, std::span<const JpegComponentSpec> specs,
                                                 const JpegKernels& kernels) {
    std::vector<JpegComponent> comps;
    build_jpeg_components_into(src, specs, kernels, comps);
    return comps;
}

JpegComponent build_jpeg_component(const JpegEncodeSource& src, const JpegColourWeights& weights,
                                   uint32_t downsample, uint32_t table, uint8_t id) {
    const JpegComponentSpec spec{weights, downsample, table, id};
    // One spec gives exactly one component, so front() exists and can be moved out of the
    // temporary vector.
    return std::move(build_jpeg_components(src, std::span(&spec, 1), jpeg_vector_kernels()).front());
}

}  // namespace orvane
