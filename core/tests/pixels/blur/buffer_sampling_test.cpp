/*
 * Checks the helpers that work on a finished dense buffer: repeating edge pixels into a margin,
 * sampling between pixels, transposing a plane and converting to other pixel forms. The ramp image
 * stores its own coordinates in its colours, so each result shows which source pixel it came from.
 * Padding works in document coordinates and sampling in buffer ones. The conversions differ mainly
 * in rounding, clamping and their treatment of near-zero alpha, and one set of inputs is run
 * through several of them to show that.
 */
#include "pixels/blur/buffer_sampling.h"

#include <gtest/gtest.h>

#include <vector>

#include "pixels/blur/buffer_conversions.h"

namespace orvane {
namespace {

// A w × h buffer whose pixel (x, y) is (x, y, x + y, 1).
std::vector<float> ramp(int32_t w, int32_t h) {
    std::vector<float> b(size_t(w) * size_t(h) * 4);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            float* p = &b[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // The third channel is redundant on purpose: x + y must still hold after a copy or a
            // blend of whole pixels.
            p[0] = float(x), p[1] = float(y), p[2] = float(x + y), p[3] = 1.f;
        }
    return b;
}

TEST(PadBufferEdgesClamped, RepeatsTheNearestValidPixelAndLeavesTheInside) {
    // The buffer covers (−2, −1) … (5, 3); the valid rectangle (0, 0) … (2, 1).
    const Rect buffer_rect{-2, -1, 8, 5};
    std::vector<float> b = ramp(8, 5);
    pad_buffer_edges_clamped(b, buffer_rect, Rect{0, 0, 3, 2});
    // Document to buffer coordinates: the buffer starts at (-2, -1), so 2 and 1 are added.
    const auto at = [&](int32_t dx, int32_t dy) { return buffer_pixel_at(b, 8, 5, dx + 2, dy + 1); };
    // In a corner both axes are clamped: document (-2, -1) goes to (0, 0), which is buffer pixel
    // (2, 1).
    EXPECT_EQ(at(-2, -1), (std::array<float, 4>{2, 1, 3, 1}));  // from document (0, 0) = buffer (2, 1)
    EXPECT_EQ(at(5, 3), (std::array<float, 4>{4, 2, 6, 1}));    // from document (2, 1)
    EXPECT_EQ(at(1, 0), (std::array<float, 4>{3, 1, 4, 1}));    // inside: untouched
    EXPECT_EQ(at(-1, 1), (std::array<float, 4>{2, 2, 4, 1}));   // left of row 1: (0, 1)
    EXPECT_EQ(at(5, 0), (std::array<float, 4>{4, 1, 5, 1}));    // right of row 0: (2, 0)
    EXPECT_EQ(at(3, 1), (std::array<float, 4>{4, 2, 6, 1}));    // right of row 1: (2, 1)

    // A valid rectangle from the buffer's left edge: only the right margin and the rows
    // below it repeat.
    std::vector<float> from_left = ramp(8, 5);
    // This rectangle covers document x from -2 to 1 and y from -1 to 1, so there is no left or top
    // margin to fill.
    pad_buffer_edges_clamped(from_left, buffer_rect, Rect{-2, -1, 4, 3});
    const auto left_at = [&](int32_t dx, int32_t dy) { return buffer_pixel_at(from_left, 8, 5, dx + 2, dy + 1); };
    EXPECT_EQ(left_at(-2, 0), (std::array<float, 4>{0, 1, 1, 1}));   // inside: untouched
    EXPECT_EQ(left_at(1, 1), (std::array<float, 4>{3, 2, 5, 1}));    // inside: untouched
    EXPECT_EQ(left_at(4, 0), (std::array<float, 4>{3, 1, 4, 1}));    // right of row 0: (1, 0)
    EXPECT_EQ(left_at(-2, 3), (std::array<float, 4>{0, 2, 2, 1}));   // below: (−2, 1)

    std::vector<float> untouched = ramp(8, 5);
    // The valid rectangle does not meet the buffer, so there is no pixel to repeat and nothing may
    // change.
    pad_buffer_edges_clamped(untouched, buffer_rect, Rect{100, 100, 3, 3});
    EXPECT_EQ(untouched, ramp(8, 5));
}

TEST(SampleBilinearBuffer, CentresEdgesAndTheHalfPixelBorder) {
    const std::vector<float> b = ramp(3, 2);
    // Pixel centres sit at half coordinates, so (0.5, 0.5) returns the first pixel unblended.
    EXPECT_EQ(sample_bilinear_buffer(b, 3, 2, 0.5f, 0.5f), buffer_pixel_at(b, 3, 2, 0, 0));
    EXPECT_EQ(sample_bilinear_buffer(b, 3, 2, -0.5f, 0.5f), buffer_pixel_at(b, 3, 2, 0, 0));
    // Samples up to half a pixel outside take the edge pixel; at 0.6 outside the result is four
    // zeros, not an edge colour.
    EXPECT_EQ(sample_bilinear_buffer(b, 3, 2, -0.6f, 0.5f), (std::array<float, 4>{}));
    // (1, 1) is the corner shared by four pixels, so each weighs a quarter: x and y average 0.5
    // and their sum 1.
    EXPECT_EQ(sample_bilinear_buffer(b, 3, 2, 1.f, 1.f), (std::array<float, 4>{0.5f, 0.5f, 1.f, 1.f}));
    // Direct reads clamp at any distance, unlike the sampler: column -4 becomes 0 and row 9
    // becomes 1.
    EXPECT_EQ(buffer_pixel_at(b, 3, 2, -4, 9), buffer_pixel_at(b, 3, 2, 0, 1));
}

TEST(TransposePlane, ColumnsBecomeRows) {
    const std::vector<float> plane{1, 2, 3, 4, 5, 6};
    // Width 3 and height 2 go in, so the rows 1 2 3 and 4 5 6 come out as three rows of two.
    EXPECT_EQ(transpose_plane(plane, 3, 2), (std::vector<float>{1, 4, 2, 5, 3, 6}));
}

TEST(BufferConversions, QuantisingAndPremultipliedPixelLists) {
    std::vector<float> v{-3.2f, 254.5f, 300.f, 12.9995f, 12.998f};
    std::vector<float> rounded = v;
    round_clamp_255_in_place(rounded);
    // Halves round up, 254.5 to 255, and values outside the range are clamped to 0 or 255.
    EXPECT_EQ(rounded, (std::vector<float>{0.f, 255.f, 255.f, 13.f, 13.f}));
    std::vector<float> floored{12.9995f, 12.998f};
    floor_255_in_place(floored);
    // The floor tolerates a tiny shortfall: 12.9995 counts as 13, while 12.998, four times as far
    // off, drops to 12.
    EXPECT_EQ(floored, (std::vector<float>{13.f, 12.f}));

    // Half-transparent red, a nearly clear pixel and a clear one.
    const std::vector<float> px{0.5f, 0.f, 0.f, 0.5f, 0.00004f, 0.f, 0.f, 0.00005f, 1.f, 1.f, 1.f, 0.f};
    // 0.00004 / 0.00005 = 0.8, so even a tiny alpha is divided out; at alpha 0 the colour is
    // dropped, since it cannot be recovered.
    EXPECT_EQ(unpremultiply_pixels(px), (std::vector<float>{1, 0, 0, 0.5f, 0.8f, 0, 0, 0.00005f, 0, 0, 0, 0}));
    // The eps variant treats alpha 0.00005 as clear and zeroes that alpha as well.
    EXPECT_EQ(unpremultiply_pixels_eps(px), (std::vector<float>{1, 0, 0, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Three values per pixel come out, as alpha is used for the division and then left out.
    EXPECT_EQ(premultiplied_to_rgb255(px), (std::vector<float>{255, 0, 0, 204, 0, 0, 0, 0, 0}));
    const std::vector<float> bright{1.5f, -0.5f, 0.25f, 1.f};
    // No clamping here: 1.5 * 255 = 382.5 gives 383 and -127.5 gives -128, both halves rounded
    // away from zero.
    EXPECT_EQ(premultiplied_to_rgb255(bright), (std::vector<float>{383, -128, 64}));
    // The integer form clamps at both ends, so 382.5 becomes 255.
    EXPECT_EQ(scale_rgb_to_255(bright), (std::vector<int32_t>{255, 0, 64}));
    // Unsigned output, so the negative channel stops at 0, but the upper end is left open at 383.
    EXPECT_EQ(premultiplied_to_rgba255(bright), (std::vector<uint32_t>{383, 0, 64, 255}));
}

}  // namespace
}  // namespace orvane
