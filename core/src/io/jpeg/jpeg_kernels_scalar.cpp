// The per-sample kernels: the arithmetic the vector kernels reproduce lane by lane.
#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "io/jpeg/jpeg_fdct.h"
#include "io/jpeg/jpeg_idct.h"
#include "io/jpeg/jpeg_kernels.h"

namespace orvane {

namespace {

// Coefficient blocks lie end to end, 64 values each, while their samples land side by side: block
// 2 starts 16 samples into dst. A stride below 8 * count would make the lines overlap.
void idct_blocks(const int16_t* coefficients, size_t count, const uint16_t* quant, uint8_t* dst, size_t stride) {
    int32_t deq[64];
    for (size_t b = 0; b < count; ++b) {
        dequantize_block(coefficients + 64 * b, quant, deq);
        idct_block_8x8(deq, dst + 8 * b, stride);
    }
}

// The fill must follow the transform, which reads the same buffer; exactly 64 * count values are
// zeroed.
void idct_blocks_clearing(int16_t* coefficients, size_t count, const uint16_t* quant, uint8_t* dst, size_t stride) {
    idct_blocks(coefficients, count, quant, dst, stride);
    std::fill(coefficients, coefficients + 64 * count, int16_t(0));
}

// The width counts output samples: width 5 reads in[0], in[0], in[1], in[1], in[2], so an odd
// width uses its last input once.
void double_row(const uint8_t* in, size_t width, uint8_t* out) {
    for (size_t x = 0; x < width; ++x) out[x] = in[x / 2];
}

struct ChromaProducts {
    float r_cr[256], g_cb[256], g_cr[256], b_cb[256];
};

// Built on the first call and shared by later ones; the language runs a local static's initialiser
// once even when several threads arrive together.
const ChromaProducts& chroma_products() {
    // The same 32-bit products the formulas form per pixel, looked up by sample value.
    static const ChromaProducts p = [] {
        ChromaProducts t{};
        for (int i = 0; i < 256; ++i) {
            const float d = float(i) - 128.f;
            // Sample 128 gives 0 and sample 255 gives 1.402 * 127 = 178.054.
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
    // Halves round upwards, so 28.5 gives 29. The clamp comes before the cast because converting
    // an out-of-range float to uint8_t is undefined.
    float r = std::floor(v + 0.5f);
    r = r < 0.f ? 0.f : (r > 255.f ? 255.f : r);
    return uint8_t(r);
}

// With y 100, b 128 and r 228, red is 100 + 140.2, stored as 240, green is 100 - 71.4136, stored
// as 29, and blue stays 100.
inline void put_rgb(const ChromaProducts& p, uint8_t y, uint8_t b, uint8_t r, uint8_t* rgb) {
    const float yv = float(y);
    rgb[0] = to_sample(yv + p.r_cr[r]);
    rgb[1] = to_sample(yv - p.g_cb[b] - p.g_cr[r]);
    rgb[2] = to_sample(yv + p.b_cb[b]);
}

void ycbcr_to_rgb(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, size_t width, uint8_t* rgb) {
    const ChromaProducts& p = chroma_products();
    for (size_t x = 0; x < width; ++x) put_rgb(p, y[x], cb[x], cr[x], rgb + 3 * x);
}

// Both luma rows take the same chroma line. A null y1 means one row, and rgb1 is then never
// touched.
void ycbcr_pair_to_rgb(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr, size_t width,
                       bool doubled, uint8_t* rgb0, uint8_t* rgb1) {
    const ChromaProducts& p = chroma_products();
    for (size_t x = 0; x < width; ++x) {
        const size_t c = doubled ? x / 2 : x;
        put_rgb(p, y0[x], cb[c], cr[c], rgb0 + 3 * x);
        if (y1) put_rgb(p, y1[x], cb[c], cr[c], rgb1 + 3 * x);
    }
}

// The weights are three factors and an offset, w[3]. Without `round` the result is neither rounded
// nor limited to 0 … 255.
void weigh_row(const uint8_t* rgb, size_t width, const float* w, bool round, float* out) {
    for (size_t x = 0; x < width; ++x) {
        const uint8_t* px = rgb + 3 * x;
        float v = w[0] * float(px[0]) + w[1] * float(px[1]) + w[2] * float(px[2]) + w[3];
        if (round) v = std::clamp(round_half_away(v), 0.f, 255.f);
        out[x] = v;
    }
}

void shift_row(const float* in, size_t width, float* out) {
    for (size_t x = 0; x < width; ++x) out[x] = in[x] - 128.f;
}

// Reads 2 * width values from each row. Samples 10, 11, 12, 13 sum to 46, average 11.5, become
// 11.75 with the bias and -116.25 after the shift.
void box_row(const float* row0, const float* row1, size_t width, float* out) {
    for (size_t x = 0; x < width; ++x) {
        float sum = 0.f;
        sum += row0[2 * x];
        sum += row0[2 * x + 1];
        sum += row1[2 * x];
        sum += row1[2 * x + 1];
        float s = sum / 4.f;
        s += 0.25f;
        out[x] = s - 128.f;
    }
}

// Gathers each block from eight lines that lie `stride` floats apart, since the transform takes 64
// contiguous values.
void fdct_blocks(const float* samples, size_t stride, size_t count, const JpegQuantTables& tables,
                 std::array<int16_t, 64>* out) {
    std::array<float, 64> block;
    for (size_t b = 0; b < count; ++b) {
        for (size_t i = 0; i < 8; ++i)
            std::copy(samples + i * stride + 8 * b, samples + i * stride + 8 * b + 8, block.begin() + 8 * i);
        fdct_quantize_block(block, tables, out[b]);
    }
}

}  // namespace

const JpegKernels& jpeg_scalar_kernels() {
    // The entries are matched by position, so their order must follow that of JpegKernels.
    static const JpegKernels k{idct_blocks, idct_blocks_clearing, double_row, ycbcr_to_rgb, ycbcr_pair_to_rgb,
                               weigh_row, shift_row, box_row, fdct_blocks};
    return k;
}

}  // namespace orvane
