// The blur engine's outputs pinned by the hash of their bytes, taken from the scalar passes
// before the vector ones: kernels and boxes, on the 8-bit grid and off it, RGBA buffers and
// single planes, on every compiled instruction set, on one thread and on all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "pixels/blur/blur_passes.h"
#include "pixels/blur/blur_rows_kernel.h"
#include "support/byte_hash.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 203, kHeight = 67;  // odd sizes, so rows end inside a vector

// Photo-like values with hard edges, off the 8-bit grid unless `on_grid`; with `extreme`,
// a sprinkling of infinities, NaN, the largest floats and tiny values among them.
std::vector<float> picture(size_t channels, bool on_grid, bool extreme = false) {
    std::vector<float> v(size_t(kWidth) * size_t(kHeight) * channels);
    const float specials[] = {HUGE_VALF, -HUGE_VALF, NAN, 3.4028235e38f, -3.4e38f, 1e-12f, -0.f};
    for (size_t i = 0; i < v.size(); ++i) {
        if (extreme && i % 397 < 7) {
            v[i] = specials[i % 397];
            continue;
        }
        const uint32_t h = uint32_t(i) * 2654435761u;
        const size_t x = (i / channels) % size_t(kWidth);
        const uint32_t level = ((x / 17) % 2 ? 200u : 30u) + (h >> 27);
        v[i] = on_grid ? float(level) / 255.f : float(level) / 251.f + float(h >> 20) * 1e-7f;
    }
    return v;
}

struct Case {
    std::string name;
    size_t channels;
    bool on_grid;
    bool extreme;
    std::function<void(std::vector<float>&)> blur;
    uint64_t hash;
};

std::vector<Case> cases() {
    auto rgba = [](auto f) { return [f](std::vector<float>& b) { f(std::span<float>(b), kWidth, kHeight); }; };
    auto pass = [](auto f, auto arg) {
        return [f, arg](std::vector<float>& b) {
            std::vector<float> out(b.size());
            f(b, out, kWidth, kHeight, arg);
            b = std::move(out);
        };
    };
    const std::vector<float> taps = {0.1f, 0.2f, 0.4f, 0.2f, 0.1f};
    auto kernel_rows = [](std::span<const float> s, std::span<float> d, int32_t w, int32_t h,
                          std::vector<float> k) { kernel_pass_rows(s, d, w, h, k); };
    auto kernel_columns = [](std::span<const float> s, std::span<float> d, int32_t w, int32_t h,
                             std::vector<float> k) { kernel_pass_columns(s, d, w, h, k); };
    return {
        {"GaussianKernel", 4, false, false, rgba([](auto b, int32_t w, int32_t h) { gaussian_blur_buffer(b, w, h, 2.5f); }), 7952409487092950148ull},
        {"GaussianBoxes", 4, false, false, rgba([](auto b, int32_t w, int32_t h) { gaussian_blur_buffer(b, w, h, 23.f); }), 18420620440383047209ull},
        {"GaussianExact", 4, false, false,
         rgba([](auto b, int32_t w, int32_t h) { gaussian_blur_buffer_exact(b, w, h, 1.3f); }), 15568675529649417490ull},
        {"BoxThreePasses", 4, false, false, rgba([](auto b, int32_t w, int32_t h) { box_blur_buffer(b, w, h, 9.f, 3); }), 2610033175609830428ull},
        {"BoxWiderThanPicture", 4, false, false,
         rgba([](auto b, int32_t w, int32_t h) { box_blur_buffer(b, w, h, 150.f, 1); }), 2104896886924276298ull},
        {"RadiusTableOnGrid", 4, true, false, rgba([](auto b, int32_t w, int32_t h) { blur_buffer_by_radius(b, w, h, 1.7f); }), 6459585525870724330ull},
        {"RadiusBoxesOnGrid", 4, true, false, rgba([](auto b, int32_t w, int32_t h) { blur_buffer_by_radius(b, w, h, 12.4f); }), 9286043090221515082ull},
        {"RadiusBoxesOffGrid", 4, false, false,
         rgba([](auto b, int32_t w, int32_t h) { blur_buffer_by_radius(b, w, h, 40.f); }), 7906894544192564098ull},
        {"RadiusGaussian", 4, false, false, rgba([](auto b, int32_t w, int32_t h) { blur_buffer_by_radius(b, w, h, 1500.f); }), 13669104753377874791ull},
        {"BoxRowsPass", 4, false, false, pass(box_pass_rows, 7u), 17641959927722376897ull},
        {"BoxColumnsPass", 4, false, false, pass(box_pass_columns, 70u), 1725978752223339306ull},
        {"KernelRowsPass", 4, false, false, pass(kernel_rows, taps), 3479534443877664818ull},
        {"KernelColumnsPass", 4, false, false, pass(kernel_columns, taps), 17041673140734932010ull},
        {"ExtremeBoxes", 4, false, true, rgba([](auto b, int32_t w, int32_t h) { box_blur_buffer(b, w, h, 4.f, 2); }), 13244088522272344842ull},
        {"ExtremeKernel", 4, false, true,
         rgba([](auto b, int32_t w, int32_t h) { gaussian_blur_buffer(b, w, h, 3.f); }), 14276954403861725154ull},
        {"PlaneKernel", 1, true, false,
         [](std::vector<float>& p) { blur_buffer_with_kernel(p, kWidth, kHeight, 5.5f); }, 9619340064874065974ull},
        {"PlaneThreeBoxes", 1, false, false,
         [](std::vector<float>& p) { blur_plane_three_boxes(p, kWidth, kHeight, 8.f); }, 4361920993428789854ull},
        // Planes through the table kernel and the boxes with the 8-bit rounding between
        // passes (a selection's feather), pinned from the passes before planes ran as vectors.
        {"PlaneKernelSmallOnGrid", 1, true, false,
         [](std::vector<float>& p) { blur_buffer_with_kernel(p, kWidth, kHeight, 1.7f); }, 13020421744166213209ull},
        {"PlaneKernelBoxesOnGrid", 1, true, false,
         [](std::vector<float>& p) { blur_buffer_with_kernel(p, kWidth, kHeight, 12.4f); }, 9599093715985415501ull},
        {"PlaneKernelOffGrid", 1, false, false,
         [](std::vector<float>& p) { blur_buffer_with_kernel(p, kWidth, kHeight, 3.2f); }, 1943361658264678246ull},
        {"PlaneThreeBoxesOnGrid", 1, true, false,
         [](std::vector<float>& p) { blur_plane_three_boxes(p, kWidth, kHeight, 20.f); }, 8586738529026275257ull},
    };
}

TEST(BlurBytes, EveryPassGivesThePinnedBytesOnEveryTargetAndPoolSize) {
    ASSERT_TRUE(test::has_portable_target(blur_rows_compiled_targets()));
    for (const Case& c : cases()) {
        test::for_each_vector_target(blur_rows_compiled_targets(), [&](int64_t) {
            for (size_t workers : {size_t(1), size_t(0)}) {
                std::optional<ScopedPoolSize> pool;
                if (workers > 0) pool.emplace(workers);
                std::vector<float> b = picture(c.channels, c.on_grid, c.extreme);
                c.blur(b);
                // Which NaN an operation on two NaNs gives is left open by IEEE 754 (and by
                // the compiler's order of a + b): every NaN counts as one, all else bit for bit.
                for (float& v : b)
                    if (std::isnan(v)) v = std::numeric_limits<float>::quiet_NaN();
                const uint64_t h = test::fnv1a(b.data(), b.size() * sizeof(float));
                EXPECT_EQ(h, c.hash) << c.name << " workers " << workers;
            }
        });
    }
}

}  // namespace
}  // namespace orvane
