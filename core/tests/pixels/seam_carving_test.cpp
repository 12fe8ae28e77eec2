#include "pixels/seam_carving.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

RgbaImage uniform(uint32_t w, uint32_t h, Rgba p) { return RgbaImage{std::vector<Rgba>(size_t(w) * h, p), w, h}; }

// A picture whose columns differ in brightness, so that seams have somewhere to go.
RgbaImage striped(uint32_t w, uint32_t h) {
    RgbaImage image = uniform(w, h, Rgba{0.f, 0.f, 0.f, 1.f});
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const float v = float((x * 37 + y * 11) % 17) / 16.f;
            image.pixels[size_t(y) * w + x] = Rgba{v, 1.f - v, 0.5f, 1.f};
        }
    return image;
}

TEST(SeamCarving, AUniformPictureGivesTheLeftmostSeam) {
    const RgbaImage image = uniform(6, 4, Rgba{0.2f, 0.4f, 0.6f, 1.f});
    const std::vector<float> energy = seam_energy_map(image);
    for (float e : energy) EXPECT_EQ(e, 0.f);
    EXPECT_EQ(find_min_seam(energy, 6, 4), (std::vector<uint32_t>{0, 0, 0, 0}));
}

TEST(SeamCarving, TheSeamFollowsTheLeastCumulativeCostKeepingTheCentreOnTies) {
    // 3 × 3 energies: the cheap path runs 2, 1, 0 from the top.
    const std::vector<float> energy = {5, 5, 0, 5, 0, 5, 0, 5, 5};
    EXPECT_EQ(find_min_seam(energy, 3, 3), (std::vector<uint32_t>{2, 1, 0}));
    const std::vector<float> flat = {1, 1, 1, 1, 1, 1};
    EXPECT_EQ(find_min_seam(flat, 3, 2), (std::vector<uint32_t>{0, 0}));
}

TEST(SeamCarving, NarrowingRemovesOneSeamAtATime) {
    RgbaImage image = striped(20, 8);
    RgbaImage stepwise = image;
    for (int i = 0; i < 10; ++i) stepwise = remove_seams(stepwise, stepwise.width - 1);
    const RgbaImage at_once = remove_seams(image, 10);
    EXPECT_EQ(at_once.width, 10u);
    ASSERT_EQ(at_once.pixels.size(), stepwise.pixels.size());
    for (size_t i = 0; i < at_once.pixels.size(); ++i) EXPECT_EQ(at_once.pixels[i], stepwise.pixels[i]) << i;
}

TEST(SeamCarving, WideningAddsAtMostWidthMinusOneAndOneColumnStays) {
    const RgbaImage widened = remove_seams(striped(10, 5), 100);
    EXPECT_EQ(widened.width, 19u);
    EXPECT_EQ(widened.pixels.size(), 19u * 5u);
    EXPECT_EQ(remove_seams(uniform(1, 4, Rgba{1.f, 0.f, 0.f, 1.f}), 5).width, 1u);
    EXPECT_EQ(remove_seams(uniform(1, 4, Rgba{1.f, 0.f, 0.f, 1.f}), 0).width, 1u);
    // A uniform picture widened by one repeats its colour.
    const RgbaImage plain = remove_seams(uniform(4, 2, Rgba{0.5f, 0.5f, 0.5f, 1.f}), 5);
    EXPECT_EQ(plain.width, 5u);
    for (const Rgba& p : plain.pixels) EXPECT_EQ(p, (Rgba{0.5f, 0.5f, 0.5f, 1.f}));
}

TEST(SeamCarving, TransposeSwapsRowsAndColumns) {
    const RgbaImage image = striped(3, 2);
    const RgbaImage t = transpose_rgba(image);
    EXPECT_EQ(t.width, 2u);
    EXPECT_EQ(t.height, 3u);
    EXPECT_EQ(t.pixels[size_t(2) * 2 + 1], image.pixels[size_t(1) * 3 + 2]);
    const RgbaImage back = transpose_rgba(t);
    EXPECT_EQ(back.pixels, image.pixels);
}

}  // namespace
}  // namespace orvane
