// A coverage mask made a layer in the foreground colour, tile by tile: its tiles' pixels,
// an empty mask adding nothing, and a mask past the dense-buffer limit refused whole.
#include <gtest/gtest.h>

#include "support/core_document_app.h"
#include "tools/shape_commits.h"

namespace orvane {
namespace {

// Drives commit_drawn_shape on a 300 × 200 document and judges it by what it leaves behind: the
// layer list, the newest undo step and single pixels of the new layer. One test follows a
// two-pixel mask into a layer; the other takes the undo count once and expects it unchanged after
// both an empty mask, which still reports success, and an oversized one, which reports an error.
TEST(DrawnShapeCommit, TheMaskBecomesALayerInTheForegroundColour) {
    auto made = test::core_document_app(300, 200);
    ASSERT_NE(made.session, nullptr);
    App& app = *made.app;
    app.tools.foreground = {1.f, 0.5f, 0.f};
    MaskTiles mask;
    mask.write_value(10, 10, 1.f);
    mask.write_value(11, 10, 0.5f);
    const size_t before = made.session->document.collect_layers().size();
    ASSERT_TRUE(commit_drawn_shape(app, "Rectangle 1", mask).ok());
    EXPECT_EQ(made.session->document.collect_layers().size(), before + 1);
    EXPECT_EQ(made.session->history.undo_list().back().step->name(), "Add Rectangle 1");
    const Document& doc = made.session->document;
    const Layer* added = nullptr;
    for (const LayerAtDepth& at : doc.collect_layers())
        if (at.layer->props.name == "Rectangle 1") added = at.layer;
    // The loop leaves this null when no layer carries the name, and the pixel reads below go
    // through it.
    ASSERT_NE(added, nullptr);
    const Rgba full = added->tiles()->read_pixel(10, 10), half = added->tiles()->read_pixel(11, 10);
    EXPECT_EQ(full.a, 1.f);
    EXPECT_EQ(full.r, 1.f);
    EXPECT_EQ(full.g, 128.f / 255.f);  // 0.5 in an 8-bit step
    // Coverage becomes alpha: 0.5 × 255 = 127.5, stored as 128.
    EXPECT_EQ(half.a, 128.f / 255.f);
    EXPECT_EQ(added->tiles()->read_pixel(12, 10).a, 0.f);
}

TEST(DrawnShapeCommit, AnEmptyMaskAddsNothingAndAHugeOneIsRefused) {
    auto made = test::core_document_app(300, 200);
    ASSERT_NE(made.session, nullptr);
    App& app = *made.app;
    const size_t steps = made.session->history.undo_list().size();
    EXPECT_TRUE(commit_drawn_shape(app, "Rectangle 1", MaskTiles{}).ok());
    MaskTiles far_apart;
    // Just two pixels are written, but the box around them is 5,000,001 on a side, about 2.5 ×
    // 10^13 pixels.
    far_apart.write_value(0, 0, 1.f);
    far_apart.write_value(5'000'000, 5'000'000, 1.f);
    const Status refused = commit_drawn_shape(app, "Rectangle 1", far_apart);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().english_message(), "The area is too large to process");  // translated now
    EXPECT_EQ(made.session->history.undo_list().size(), steps);
}

}  // namespace
}  // namespace orvane
