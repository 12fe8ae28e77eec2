// The grid helpers and the edge cases of Select Subject, Sky and Focus Area.
#include <gtest/gtest.h>

#include <vector>

#include "selection/mask_reads.h"
#include "selection/select_sky_focus.h"
#include "selection/select_subject.h"

namespace orvane {
namespace {

TEST(BoxBlurTwice, EdgeNormalisedMeansAndRadiusZero) {
    const std::vector<float> grid{0, 0, 9, 0, 0};
    // Radius 0 must hand the grid back untouched, so this compares exactly rather than within
    // float rounding.
    EXPECT_EQ(box_blur_twice(grid, 5, 1, 0), grid);
    // Row pass 1: 0, 3, 3, 3, 0; row pass 2: 1.5, 2, 3, 2, 1.5 (ends over two elements).
    const std::vector<float> out = box_blur_twice(grid, 5, 1, 1);
    const std::vector<float> want{1.5f, 2.f, 3.f, 2.f, 1.5f};
    for (size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(out[i], want[i]);
    // A radius of 5 is wider than the 3 x 4 grid, so the window is cut off on both sides. Dividing
    // by the cells really covered keeps 0.25; dividing by the full width of 11 would darken it.
    const std::vector<float> flat(12, 0.25f);
    for (float v : box_blur_twice(flat, 3, 4, 5)) EXPECT_FLOAT_EQ(v, 0.25f);
}

TEST(MaskFromValues, ClampsAndKeepsOnlyPositiveValues) {
    // With nothing above zero, or no cells at all, there is no mask rather than an empty one.
    EXPECT_FALSE(mask_from_values(std::vector<float>{0, -1}, 2, 1));
    EXPECT_FALSE(mask_from_values(std::vector<float>{}, 0, 3));
    // Values are row by row: index 1 is (1, 0) and is cut from 2.5 to 1, index 2 is (0, 1) and
    // stays 0.25, index 3 is (1, 1) and reads 0.
    const auto m = mask_from_values(std::vector<float>{0, 2.5f, 0.25f, -3}, 2, 2);
    ASSERT_TRUE(m);
    EXPECT_EQ(mask_value_at(*m, 1, 0), 1.f);
    EXPECT_EQ(mask_value_at(*m, 0, 1), 0.25f);
    EXPECT_EQ(mask_value_at(*m, 1, 1), 0.f);
}

DenseBuffer uniform(int32_t x, int32_t y, int32_t w, int32_t h, Rgba p) {
    // Each factor is widened before multiplying, so the pixel count is not computed in 32 bits.
    DenseBuffer b{Rect{x, y, w, h}, RecycledPixels(size_t(w) * size_t(h), p)};
    return b;
}

TEST(SelectSubjectMask, SizeLimitsAndUniformImages) {
    // 7 x 100 has 700 cells and is still refused, while 8 x 8 below passes: the limit is on the
    // shorter side, not the area.
    auto narrow = select_subject_mask(uniform(0, 0, 7, 100, Rgba{0.5f, 0.5f, 0.5f, 1}));
    ASSERT_FALSE(narrow.ok());
    EXPECT_EQ(narrow.error().text(), "image too small");
    auto big = select_subject_mask(uniform(0, 0, 40, 40, Rgba{0.5f, 0.5f, 0.5f, 1}));
    ASSERT_FALSE(big.ok());
    EXPECT_EQ(big.error().text(), "no subject found");
    // Fewer than 200 cells pass the size test and select everything, at the origin.
    auto small = select_subject_mask(uniform(30, 40, 8, 8, Rgba{0, 0, 0, 0}));
    ASSERT_TRUE(small.ok());
    EXPECT_EQ(mask_nonzero_bounds(*small, Rect{0, 0, 100, 100}), (Rect{30, 40, 8, 8}));
}

EditSession session_with(uint32_t w, uint32_t h, Rgba fill) {
    Document doc;
    doc.width = w;
    doc.height = h;
    Layer layer = doc.new_raster_layer("Layer 1");
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) layer.tiles()->write_pixel(int32_t(x), int32_t(y), fill);
    // The layer goes in before the session exists, so the undo list starts empty and later checks
    // on it see just the selection call.
    EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer)).ok());
    return EditSession(std::move(doc));
}

TEST(SelectSky, TinyDocumentsAndFailures) {
    EditSession one = session_with(1, 1, Rgba{0.5f, 0.7f, 0.95f, 1});
    auto m = sky_mask(one);
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(*m, std::vector<float>{1.f});
    EditSession empty(Document{});
    EXPECT_EQ(sky_mask(empty).error().text(), "empty canvas");
    EditSession ground = session_with(20, 20, Rgba{0.3f, 0.2f, 0.1f, 1});
    // A failed selection must leave no undo step behind.
    const Status st = select_sky(ground);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().text(), "no sky found along the top of the image");
    EXPECT_TRUE(ground.history.undo_list().empty());
    EditSession clear = session_with(20, 20, Rgba{0.5f, 0.7f, 0.95f, 0.5f});  // alpha 0.5 is never sky
    EXPECT_FALSE(sky_mask(clear).ok());
}

TEST(SelectFocusArea, UniformSelectsAllAndTinyFails) {
    // Black keeps the Laplacian exactly 0 (grey may leave a rounding residue inside).
    EditSession flat = session_with(30, 20, Rgba{0, 0, 0, 1});
    ASSERT_TRUE(select_focus_area(flat, 50.f).ok());
    ASSERT_TRUE(flat.document.selection);
    EXPECT_EQ(mask_nonzero_bounds(*flat.document.selection, Rect{0, 0, 30, 20}), (Rect{0, 0, 30, 20}));
    EXPECT_EQ(mask_value_at(*flat.document.selection, 0, 0), 1.f);
    // A width of 2 is refused although the height is 9.
    EditSession tiny = session_with(2, 9, Rgba{0.4f, 0.4f, 0.4f, 1});
    EXPECT_EQ(select_focus_area(tiny, 50.f).error().text(), "image too small");
}

TEST(WholeDocumentSelections, RefuseDocumentsPastTheDenseBufferLimit) {
    Document doc;
    // 70000 x 70000 is 4.9 billion pixels, more than 32 bits can count; a wrapped product would
    // look like about 605 million.
    doc.width = 70000;
    doc.height = 70000;
    EditSession s(std::move(doc));
    // The list is built in full before the loop starts, so all three calls have run on the same
    // session by the time history and selection are checked.
    for (const Status& st : {select_subject(s), select_sky(s), select_focus_area(s, 50.f)}) {
        ASSERT_FALSE(st.ok());
        EXPECT_EQ(st.error().text(), "the area is too large to process");
    }
    EXPECT_TRUE(s.history.undo_list().empty());
    EXPECT_FALSE(s.document.selection);
}

}  // namespace
}  // namespace orvane
