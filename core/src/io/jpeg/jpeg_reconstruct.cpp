#include "io/jpeg/jpeg_reconstruct.h"

#include <algorithm>
#include <cmath>

#include "io/jpeg/jpeg_idct.h"
#include "base/parallel.h"

namespace orvane {

bool reconstruct_progressive_planes(std::span<JpegDecodeComponent> components) {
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
                uint8_t* band = c.samples.data() + r * 8 * stride;
                int32_t deq[64];
                for (size_t b = 0; b < c.blocks_per_line; ++b) {
                    dequantize_block(coef + b * 64, c.quant.data(), deq);
                    idct_block_8x8(deq, band + b * 8, stride);
                }
            });
        }
        std::vector<int16_t>().swap(c.coefficients);
    });
    return std::all_of(ok.begin(), ok.end(), [](uint8_t v) { return v != 0; });
}

namespace {

struct ChromaProducts {
    float r_cr[256], g_cb[256], g_cr[256], b_cb[256];
};

const ChromaProducts& chroma_products() {
    // The same 32-bit products the formulas form per pixel, looked up by sample value.
    static const ChromaProducts p = [] {
        ChromaProducts t{};
        for (int i = 0; i < 256; ++i) {
            const float d = float(i) - 128.f;
            t.r_cr[i] = 1.402f * d;
            t.g_cb[i] = 0.344136f * d;
            t.g_cr[i] = 0.714136f * d;
            t.b_cb[i] = 1.772f * d;
        }
        return t;
    }();
    return p;
}

inline uint8_t to_sample(float v) {
    float r = std::floor(v + 0.5f);
    r = r < 0.f ? 0.f : (r > 255.f ? 255.f : r);
    return uint8_t(r);
}

}  // namespace

void ycbcr_row_to_rgb(uint32_t y, const JpegDecodeComponent& luma, const JpegDecodeComponent& cb,
                      const JpegDecodeComponent& cr, const JpegFrameGeometry& frame, uint8_t* out_row,
                      uint8_t* cb_row, uint8_t* cr_row) {
    const uint32_t w = frame.width;
    const uint32_t ch = (frame.height + frame.max_v - 1) / frame.max_v;
    const uint32_t cy = std::min(y / frame.max_v, ch - 1);
    const uint8_t* yl = luma.samples.data() + size_t(y) * luma.stride();
    const uint8_t* cbl = cb.samples.data() + size_t(cy) * cb.stride();
    const uint8_t* crl = cr.samples.data() + size_t(cy) * cr.stride();
    if (frame.max_h == 2) {
        for (uint32_t x = 0; x < w; ++x) {
            cb_row[x] = cbl[x / 2];
            cr_row[x] = crl[x / 2];
        }
    } else {
        std::copy(cbl, cbl + w, cb_row);
        std::copy(crl, crl + w, cr_row);
    }
    const ChromaProducts& p = chroma_products();
    for (uint32_t x = 0; x < w; ++x) {
        const float yv = float(yl[x]);
        const uint8_t b = cb_row[x], r = cr_row[x];
        out_row[3 * size_t(x) + 0] = to_sample(yv + p.r_cr[r]);
        out_row[3 * size_t(x) + 1] = to_sample(yv - p.g_cb[b] - p.g_cr[r]);
        out_row[3 * size_t(x) + 2] = to_sample(yv + p.b_cb[b]);
    }
}

}  // namespace orvane
