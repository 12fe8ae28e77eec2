/*
 * Runs separable blurs over dense buffers of four floats per pixel or one, as sliding box sums or
 * as weighted taps. A row pass goes from the buffer to a scratch block and a column pass brings it
 * back, so each pair leaves its result in the buffer. The public functions check sizes and choose
 * between taps and boxes, and the templates share the work among pool tasks that write separate
 * parts. Tap passes repeat the edge pixels, while box passes count everything beyond the edge as
 * zero. Once a stop is raised the remaining tasks return without writing, so the buffer's contents
 * are then unfinished.
 */
#include "pixels/blur/blur_passes.h"

#include <algorithm>
#include <array>
#include <utility>
#include <cmath>
#include <functional>
#include <vector>

#include "base/numeric.h"
#include "base/cancel_flag.h"
#include "base/parallel.h"
#include "base/recycled_memory.h"
#include "pixels/blur/blur_rows_kernel.h"

namespace orvane {
namespace {

// Columns handled by one task of a column pass: enough to keep each row access contiguous.
constexpr int32_t kColumnBlock = 32;
// Floats per task of an element-wise pass.
constexpr size_t kElementChunk = 1 << 16;
// Rows handled by one task of a row pass.
constexpr size_t kRowGroup = 4;

// Floats of a width × height RGBA buffer, or 0 for an empty or unrepresentable size.
size_t rgba_floats(int32_t width, int32_t height) {
    // The signs are tested before the casts, since a negative size would turn into a huge unsigned
    // one.
    if (width <= 0 || height <= 0) return 0;
    return size_t(width) * size_t(height) * 4;
}

// A longer buffer is accepted, but an empty size never fits, so callers need no separate test for
// it.
bool fits(size_t have, int32_t width, int32_t height) {
    const size_t need = rgba_floats(width, height);
    return need != 0 && have >= need;
}

float box_output(double sum, double inv) {
    const double v = sum * inv;
    // A running sum that has added and then subtracted the same pixels can keep a tiny rounding
    // residue; snapping it to 0 keeps empty areas exactly empty.
    return std::fabs(v) < 1e-9 ? 0.f : float(v);
}

// The passes' intermediate buffer: every pass writes it whole before it is read, so it comes
// from recycled memory and is never zero-filled.
class Scratch {
public:
    explicit Scratch(size_t floats)
        : floats_(floats), data_(static_cast<float*>(acquire_block(floats * sizeof(float)))) {}
    // The release passes the same byte count as the constructor's request. Copying is deleted
    // because two owners would release the block twice.
    ~Scratch() { release_block(data_, floats_ * sizeof(float)); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::span<float> span() { return {data_, floats_}; }

private:
    size_t floats_;
    float* data_;
};

void round_to_8bit_grid(std::span<float> values) {
    // Rounded up so that the tail gets a task of its own: 100000 floats make chunks of 65536 and
    // 34464.
    const size_t chunks = (values.size() + kElementChunk - 1) / kElementChunk;
    const CancelCheck stop;
    parallel_for_index(chunks, [&](size_t c) {
        if (stop()) return;
        const size_t first = c * kElementChunk;
        round_to_levels_kernel(values.data() + first, std::min(values.size(), first + kElementChunk) - first);
    });
}

}  // namespace

// `s` must be above zero, since the weights divide by it. The taps reach 3 × s to each side: s = 1
// gives r = 3 and 7 taps, with a centre weight of about 0.40 after the division.
std::vector<float> gaussian_taps(float s) {
    const int32_t r = std::max<int32_t>(1, to_i32(std::ceil(3.f * s)));
    std::vector<float> taps(size_t(2 * int64_t(r) + 1));
    float sum = 0.f;
    for (int32_t i = 0; i <= 2 * r; ++i) {
        const float d = float(i - r);
        taps[size_t(i)] = std::exp(-(d * d) / (2.f * s * s));
        sum += taps[size_t(i)];
    }
    // Weights that add up to 1 leave an even area at its own value.
    for (float& t : taps) t /= sum;
    return taps;
}

// Finds three box widths whose combined spread comes close to a Gaussian of `s`. For s = 10.2 the
// ideal width is about 20.4, so wl becomes 19 and m rounds from 0.89 to 1: one box of 19 and two
// of 21, hence radii 9, 10 and 10.
std::array<uint32_t, 3> gaussian_box_radii(float s) {
    const float s2 = 12.f * s * s;
    const float ideal = std::sqrt(s2 / 3.f + 1.f);
    int32_t wl = to_i32(std::floor(ideal));
    // A box needs an odd width to have a centre pixel, so an even one drops to the odd width
    // below.
    if (wl % 2 == 0) wl -= 1;
    const float wlf = float(wl);
    // `m` is how many of the three boxes take the narrower width; the others take the next odd
    // one.
    const float m = round_half_away((s2 - 3.f * wlf * wlf - 12.f * wlf - 9.f) / (-4.f * wlf - 4.f));
    std::array<uint32_t, 3> radii{};
    for (int32_t i = 0; i < 3; ++i) {
        const int64_t w = float(i) < m ? wl : int64_t(wl) + 2;
        // At least 1, because a box of radius 0 would only copy its input.
        radii[size_t(i)] = uint32_t(std::max<int64_t>(1, (w - 1) / 2));
    }
    return radii;
}

namespace {

void kernel_pass_pair(std::span<float> buffer, int32_t width, int32_t height, std::span<const float> taps) {
    Scratch memory(rgba_floats(width, height));
    // The row pass fills the scratch before the column pass reads it; swapping the two calls would
    // read unset memory.
    const std::span<float> scratch = memory.span();
    kernel_pass_rows(buffer, scratch, width, height, taps);
    kernel_pass_columns(scratch, buffer, width, height, taps);
}

void box_pass_pair(std::span<float> buffer, std::span<float> scratch, int32_t width, int32_t height, uint32_t r) {
    box_pass_rows(buffer, scratch, width, height, r);
    box_pass_columns(scratch, buffer, width, height, r);
}

// The passes over buffers of C floats per pixel; every float is worked out with the same
// operations in the same order whatever C is.
template <size_t C>
void box_rows(std::span<const float> src, std::span<float> dst, int32_t width, int32_t height, uint32_t r) {
    // The divisor is the full window even where the window hangs over the edge. With r = 1 the row
    // 3, 3, 3 becomes 2, 3, 2, so colour fades towards the buffer's border and callers need a
    // margin around their pixels.
    const double inv = 1.0 / (2.0 * double(r) + 1.0);
    const int64_t n = width;
    const CancelCheck stop;
    if constexpr (C == 4) {
        const size_t stride = size_t(width) * C;
        parallel_for_index((size_t(height) + kRowGroup - 1) / kRowGroup, [&](size_t g) {
            if (stop()) return;
            const size_t y = g * kRowGroup;
            // The last group may hold fewer than kRowGroup rows.
            const size_t rows = std::min(kRowGroup, size_t(height) - y);
            box_rows_rgba_kernel(src.data() + y * stride, dst.data() + y * stride, stride, rows, n, r, inv);
        });
        return;
    }
    if constexpr (C == 1) {
        // Four rows side by side are one row of four-float pixels: the RGBA kernel runs them
        // with the very operations of the loop below, one lane per row.
        parallel_for_index((size_t(height) + 3) / 4, [&](size_t g) {
            if (stop()) return;
            const size_t y0 = g * 4, rows = std::min<size_t>(4, size_t(height) - y0), w = size_t(width);
            // Kept per worker thread so that the groups reuse the same memory; each group
            // overwrites both in full before reading them.
            thread_local std::vector<float> side_by_side, blurred;
            side_by_side.resize(w * 4);
            blurred.resize(w * 4);
            // Rows past the plane's end read the last row again; their lanes are not written.
            const float* in[4];
            for (size_t j = 0; j < 4; ++j) in[j] = src.data() + (y0 + std::min(j, rows - 1)) * w;
            interleave_four_kernel(in, side_by_side.data(), w);
            box_rows_rgba_kernel(side_by_side.data(), blurred.data(), w * 4, 1, n, r, inv);
            if (rows == 4) {
                float* out[4];
                for (size_t j = 0; j < 4; ++j) out[j] = dst.data() + (y0 + j) * w;
                deinterleave_four_kernel(blurred.data(), out, w);
                return;
            }
            // The four-way split would write four rows, past the plane's end here, so a short last
            // group copies its real lanes one by one. A plane 10 rows high ends with such a group
            // of 2.
            for (size_t j = 0; j < rows; ++j)
                for (size_t x = 0; x < w; ++x) dst[(y0 + j) * w + x] = blurred[x * 4 + j];
        });
        return;
    }
    parallel_for_index(size_t(height), [&](size_t y) {
        if (stop()) return;
        const float* in = src.data() + y * size_t(width) * C;
        float* out = dst.data() + y * size_t(width) * C;
        double sum[C] = {};
        // The window of pixel 0 holds the pixels 0 to r, or the whole row when it is shorter than
        // that.
        const int64_t first = std::min<int64_t>(n, int64_t(r) + 1);
        for (int64_t x = 0; x < first; ++x)
            for (size_t c = 0; c < C; ++c) sum[c] += in[size_t(x) * C + c];
        // The sum already holds the window of x when the pixel is written; then x + r + 1 enters
        // and x - r leaves, ready for x + 1. Pixels beyond either end are simply never added or
        // subtracted. Changing the order of these additions could change the last bits of the
        // result.
        for (int64_t x = 0; x < n; ++x) {
            for (size_t c = 0; c < C; ++c) out[size_t(x) * C + c] = box_output(sum[c], inv);
            if (x + int64_t(r) + 1 < n)
                for (size_t c = 0; c < C; ++c) sum[c] += in[size_t(x + r + 1) * C + c];
            if (x >= int64_t(r))
                for (size_t c = 0; c < C; ++c) sum[c] -= in[size_t(x - r) * C + c];
        }
    });
}

template <size_t C>
void box_columns(std::span<const float> src, std::span<float> dst, int32_t width, int32_t height, uint32_t r) {
    const double inv = 1.0 / (2.0 * double(r) + 1.0);
    const int64_t n = height;
    const size_t stride = size_t(width) * C;
    // Planes take narrower blocks, so that a plane a few thousand wide still gives the pool
    // enough tasks.
    constexpr size_t kBlockFloats = C == 1 ? 64 : size_t(kColumnBlock) * 4;
    // Blocks are counted in floats: an RGBA row 100 pixels wide has 400 floats, so it makes four
    // blocks of up to 128, the last with 16 lanes.
    const size_t blocks = (stride + kBlockFloats - 1) / kBlockFloats;
    const CancelCheck stop;
    parallel_for_index(blocks, [&](size_t b) {
        if (stop()) return;
        // Each column keeps its own running sums; a block walks its columns row by row
        // so that every read is contiguous, with the same order of additions per column.
        const size_t x0 = b * kBlockFloats;
        const size_t lanes = std::min<size_t>(stride - x0, kBlockFloats);
        box_columns_block_kernel(src.data() + x0, dst.data() + x0, stride, n, lanes, r, inv);
    });
}

// One row of the kernel pass: the pixels [inner_first, inner_end) through the vector kernel,
// the edges through the clamped loop.
template <size_t C>
void kernel_one_row(const float* in, float* out, int64_t width, std::span<const float> kernel, int64_t inner_first,
                    int64_t inner_end) {
    const int64_t len = int64_t(kernel.size()), centre = len / 2;
    auto clamped_pixel = [&](int64_t x) {
        float acc[C] = {};
        for (int64_t l = 0; l < len; ++l) {
            // Taps past either end read the end pixel again: at x = 0 with 7 taps the first four
            // all read pixel 0. The weights thus still add up to 1 at the edges and an even area
            // stays even there.
            const int64_t sx = std::clamp<int64_t>(x - centre + l, 0, width - 1);
            for (size_t c = 0; c < C; ++c) acc[c] += kernel[size_t(l)] * in[size_t(sx) * C + c];
        }
        for (size_t c = 0; c < C; ++c) out[size_t(x) * C + c] = acc[c];
    };
    // The two clamped loops and the vector part together write each pixel of the row once.
    for (int64_t x = 0; x < inner_first; ++x) clamped_pixel(x);
    if (inner_end > inner_first)
        kernel_row_interior_kernel(in, out, size_t(inner_first) * C, size_t(inner_end) * C, kernel.data(),
                                   kernel.size(), C);
    for (int64_t x = inner_end; x < width; ++x) clamped_pixel(x);
}

// Where kernel_one_row's vector part begins and ends in a row `width` pixels long.
std::pair<int64_t, int64_t> kernel_row_inner(int64_t width, size_t taps) {
    // For 100 pixels and 7 taps the inner part is [3, 97), where no tap leaves the row. For 5
    // pixels it is empty, [3, 3), and the clamped loops do the whole row. Without taps the inner
    // part is empty too.
    const int64_t len = int64_t(taps), centre = len / 2;
    const int64_t inner_first = len > 0 ? std::min<int64_t>(centre, width) : width;
    const int64_t inner_end = std::clamp<int64_t>(width - len + centre + 1, inner_first, width);
    return {inner_first, inner_end};
}

template <size_t C>
void kernel_rows(std::span<const float> src, std::span<float> dst, int32_t width, int32_t height,
                 std::span<const float> kernel) {
    // Pixels whose taps all lie inside the row run through the vector kernel.
    const auto [inner_first, inner_end] = kernel_row_inner(width, kernel.size());
    const CancelCheck stop;
    // The bounds are captured as copies: clang 14 cannot capture structured bindings.
    parallel_for_index(size_t(height), [&, inner_first = inner_first, inner_end = inner_end](size_t y) {
        if (stop()) return;
        kernel_one_row<C>(src.data() + y * size_t(width) * C, dst.data() + y * size_t(width) * C, width, kernel,
                          inner_first, inner_end);
    });
}

template <size_t C>
void kernel_columns(std::span<const float> src, std::span<float> dst, int32_t width, int32_t height,
                    std::span<const float> kernel) {
    const size_t stride = size_t(width) * C;
    const CancelCheck stop;
    // Each task writes one output row but reads source rows above and below it, so `src` and `dst`
    // must not overlap.
    parallel_for_index(size_t(height), [&](size_t y) {
        if (stop()) return;
        kernel_column_row_kernel(src.data(), dst.data() + y * stride, stride, int64_t(y), height, kernel.data(),
                                 kernel.size());
    });
}

// convolve_buffer_separable over a buffer of exactly width × height × C floats.
template <size_t C>
void convolve_separable(std::span<float> buffer, int32_t width, int32_t height, const BlurKernel& kernel) {
    // Tested once before the first pass, because the blur itself moves the values off the grid.
    // Input made of whole 8-bit levels is rounded back to them between the passes; other input
    // keeps its full precision.
    const bool on_grid = is_on_8bit_grid(buffer);
    Scratch memory(buffer.size());
    const std::span<float> scratch = memory.span();
    if (const auto* boxes = std::get_if<BoxWidths>(&kernel)) {
        std::vector<uint32_t> widths = boxes->widths;
        // Widest box first. The list is a copy because the kernel is const, and the order matters
        // since rounding between the boxes makes their sequence visible in the result.
        std::sort(widths.begin(), widths.end(), std::greater<>());
        for (uint32_t w : widths) {
            box_rows<C>(buffer, scratch, width, height, w / 2);
            box_columns<C>(scratch, buffer, width, height, w / 2);
            // Boxes are rounded after each row and column pair, whereas the tap kernel below is
            // rounded after its row pass as well.
            if (on_grid) round_to_8bit_grid(buffer);
        }
        return;
    }
    const auto& taps = std::get<TableKernel>(kernel).taps;
    kernel_rows<C>(buffer, scratch, width, height, taps);
    if (on_grid) round_to_8bit_grid(scratch);
    kernel_columns<C>(scratch, buffer, width, height, taps);
    if (on_grid) round_to_8bit_grid(buffer);
}

}  // namespace

bool is_on_8bit_grid(std::span<const float> values) {
    const size_t chunks = (values.size() + kElementChunk - 1) / kElementChunk;
    const std::vector<char> on = parallel_collect(chunks, [&](size_t c) -> char {
        const size_t end = std::min(values.size(), (c + 1) * kElementChunk);
        for (size_t i = c * kElementChunk; i < end; ++i) {
            const float s = values[i] * 255.f;
            // The distance is measured in 8-bit steps: 0.2 gives 51 and passes, 0.5 gives 127.5
            // and fails. The negated comparison also turns NaN away. An empty span has no chunks
            // and counts as on the grid.
            if (!(std::fabs(s - round_half_away(s)) < 0.001f)) return 0;
        }
        return 1;
    });
    return std::all_of(on.begin(), on.end(), [](char v) { return v != 0; });
}

void box_row_rgba(const float* in, float* out, int32_t width, uint32_t r) {
    if (width <= 0) return;
    // One row through the kernel that box_rows uses, with the same divisor, so a caller working
    // row by row gets the same floats as the whole-buffer pass.
    box_rows_rgba_kernel(in, out, size_t(width) * 4, 1, width, r, 1.0 / (2.0 * double(r) + 1.0));
}

void kernel_row_rgba(const float* in, float* out, int32_t width, std::span<const float> kernel) {
    if (width <= 0) return;
    // The same inner range as in kernel_rows, so the same pixels take the vector path and the
    // results agree.
    const auto [inner_first, inner_end] = kernel_row_inner(width, kernel.size());
    kernel_one_row<4>(in, out, width, kernel, inner_first, inner_end);
}

void box_pass_rows(std::span<const float> src, std::span<float> dst, int32_t width, int32_t height, uint32_t r) {
    // A buffer that is too small makes the pass do nothing and `dst` keeps its old contents;
    // nothing is reported. The other public passes follow the same rule.
    if (!fits(src.size(), width, height) || !fits(dst.size(), width, height)) return;
    box_rows<4>(src, dst, width, height, r);
}

void box_pass_columns(std::span<const float> src, std::span<float> dst, int32_t width, int32_t height,
                      uint32_t r) {
    if (!fits(src.size(), width, height) || !fits(dst.size(), width, height)) return;
    box_columns<4>(src, dst, width, height, r);
}

void kernel_pass_rows(std::span<const float> src, std::span<float> dst, int32_t width, int32_t height,
                      std::span<const float> kernel) {
    if (!fits(src.size(), width, height) || !fits(dst.size(), width, height)) return;
    kernel_rows<4>(src, dst, width, height, kernel);
}

void kernel_pass_columns(std::span<const float> src, std::span<float> dst, int32_t width, int32_t height,
                         std::span<const float> kernel) {
    if (!fits(src.size(), width, height) || !fits(dst.size(), width, height)) return;
    kernel_columns<4>(src, dst, width, height, kernel);
}

void convolve_buffer_separable(std::span<float> buffer, int32_t width, int32_t height, const BlurKernel& kernel) {
    if (!fits(buffer.size(), width, height)) return;
    // Trimmed to the exact size so that spare floats at the end neither sway the grid test nor get
    // rounded.
    convolve_separable<4>(buffer.first(rgba_floats(width, height)), width, height, kernel);
}

void gaussian_blur_buffer(std::span<float> buffer, int32_t width, int32_t height, float sigma) {
    // Written as a negated comparison so that a NaN sigma is refused together with zero and
    // negative ones.
    if (!(sigma > 0.f) || !fits(buffer.size(), width, height)) return;
    const float s = std::sqrt(sigma * sigma + 0.15f);
    // The choice depends on the widened value, not on `sigma`: sigma = 8 gives s of about 8.01 and
    // already takes the boxes.
    if (s <= 8.f) {
        kernel_pass_pair(buffer, width, height, gaussian_taps(s));
        return;
    }
    Scratch memory(rgba_floats(width, height));
    const std::span<float> scratch = memory.span();
    // The three pairs share one scratch block, which works because each pair ends with its result
    // back in `buffer`.
    for (const uint32_t r : gaussian_box_radii(s)) box_pass_pair(buffer, scratch, width, height, r);
}

void gaussian_blur_buffer_exact(std::span<float> buffer, int32_t width, int32_t height, float sigma) {
    if (!(sigma > 0.f) || !fits(buffer.size(), width, height)) return;
    if (sigma > 8.f) {
        // Takes off beforehand the 0.15 that gaussian_blur_buffer adds, so that the boxes are
        // chosen for `sigma` itself.
        gaussian_blur_buffer(buffer, width, height, std::sqrt(sigma * sigma - 0.15f));
        return;
    }
    kernel_pass_pair(buffer, width, height, gaussian_taps(sigma));
}

void box_blur_buffer(std::span<float> buffer, int32_t width, int32_t height, float radius, uint32_t passes) {
    if (!(radius > 0.f) || passes == 0 || !fits(buffer.size(), width, height)) return;
    const float s = radius / 2.f;
    // With two or more passes and a radius below 4, one Gaussian tap pair stands in for all the
    // passes, whatever their number.
    if (passes >= 2 && s < 2.f) {
        kernel_pass_pair(buffer, width, height, gaussian_taps(s));
        return;
    }
    // A single pass uses the radius as it is. Several passes share the spread of a Gaussian of s:
    // radius 10 in 3 passes gives s = 5 and b of about 4.5, which rounds to boxes of radius 5.
    const float b = passes == 1 ? radius : (std::sqrt(12.f * s * s / float(passes) + 1.f) - 1.f) / 2.f;
    const int32_t box = std::max<int32_t>(1, round_to_i32(b));
    Scratch memory(rgba_floats(width, height));
    const std::span<float> scratch = memory.span();
    for (uint32_t p = 0; p < passes; ++p) box_pass_pair(buffer, scratch, width, height, uint32_t(box));
}

bool blur_buffer_with_kernel(std::span<float> plane, int32_t width, int32_t height, float radius) {
    const auto kernel = build_blur_kernel(radius);
    // False means that this radius has no kernel and the plane is untouched; true is also returned
    // when there was nothing to blur.
    if (!kernel) return false;
    const size_t n = rgba_floats(width, height) / 4;
    if (n == 0 || plane.size() < n) return true;  // nothing to blur
    // One channel on its own: the same result as the plane in the first channel of an
    // RGBA buffer whose other channels are 0.
    convolve_separable<1>(plane.first(n), width, height, *kernel);
    return true;
}

bool blur_plane_three_boxes(std::span<float> plane, int32_t width, int32_t height, float radius) {
    BlurPlan plan = plan_blur_three_boxes(radius);
    // A Gaussian plan is not carried out here: the plane stays as it was and false lets the caller
    // blur it another way.
    if (std::holds_alternative<GaussianPlan>(plan)) return false;
    const size_t n = rgba_floats(width, height) / 4;
    if (n == 0 || plane.size() < n) return true;
    // The plan can hold one alternative more than a kernel can, so the one it has is copied over
    // into a BlurKernel.
    const BlurKernel kernel = std::holds_alternative<TableKernel>(plan) ? BlurKernel{std::get<TableKernel>(plan)}
                                                                        : BlurKernel{std::get<BoxWidths>(plan)};
    convolve_separable<1>(plane.first(n), width, height, kernel);
    return true;
}

void blur_buffer_by_radius(std::span<float> buffer, int32_t width, int32_t height, float radius) {
    // Table and box plans go through the separable convolution with its grid rounding; the
    // remaining plan hands the radius over as sigma and is never rounded to the grid.
    const BlurPlan plan = plan_blur(radius);
    if (const auto* k = std::get_if<TableKernel>(&plan))
        convolve_buffer_separable(buffer, width, height, *k);
    else if (const auto* b = std::get_if<BoxWidths>(&plan))
        convolve_buffer_separable(buffer, width, height, *b);
    else
        gaussian_blur_buffer(buffer, width, height, radius);
}

}  // namespace orvane
