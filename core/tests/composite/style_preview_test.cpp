#include "composite/style_preview.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace orvane {
namespace {

TEST(StyleEffectList, PreviewSizes) {
    LayerStyle s;
    s.color_overlay = Overlay{};
    s.color_overlay->color = Rgb{1.f, 0.f, 0.f};
    for (auto [asked, side] : std::vector<std::pair<uint32_t, size_t>>{{4, 8}, {44, 44}, {1000, 256}}) {
        const std::vector<uint8_t> img = render_style_preview_rgba8(LayerStyle{}, asked);
        ASSERT_EQ(img.size(), side * side * 4) << asked;
        // The sample square starts at m = side · 13108 / 65536.
        const size_t m = side * 13108 / 65536;
        EXPECT_EQ(img[3], 0) << asked;  // corner transparent
        const size_t at = (m * side + m) * 4;
        EXPECT_EQ(img[at + 3], 255) << asked;
        EXPECT_EQ(img[at], 209) << asked;  // round(0.82 · 255)
        const size_t before = (m * side + m - 1) * 4;
        EXPECT_EQ(img[before + 3], 0) << asked;
    }
    // The style is drawn on the sample: a red colour overlay covers the square.
    const std::vector<uint8_t> red = render_style_preview_rgba8(s, 44);
    const size_t centre = (22 * 44 + 22) * 4;
    EXPECT_EQ(red[centre], 255);
    EXPECT_EQ(red[centre + 1], 0);
    EXPECT_EQ(red[centre + 3], 255);
}

}  // namespace
}  // namespace orvane
