// The slices the guides cut a document into: their order, the guides that cut nothing
// and the cells too thin to count.
#include <gtest/gtest.h>

#include <vector>

#include "canvas/slice_rects.h"

namespace orvane {
namespace {

// The flag set to true makes an upright guide: v(100) cuts at x = 100, while h(50) cuts at y = 50.
Guide v(float p) { return Guide{true, p}; }
Guide h(float p) { return Guide{false, p}; }

struct SliceCase {
    const char* name;
    std::vector<Guide> guides;
    std::vector<SliceRect> slices;
};

TEST(SliceRects, GuidesCutTheDocumentIntoCellsInReadingOrder) {
    // Slices are written left, top, right, bottom, so {100, 0, 300, 200} is 200 wide. Guides at
    // 100 and 100.5 would leave a cell 0.5 wide: it is dropped, and the next slice still starts at
    // 100.5.
    const std::vector<SliceCase> cases = {
        {"no guides: one slice", {}, {{0, 0, 300, 200}}},
        {"one vertical guide", {v(100)}, {{0, 0, 100, 200}, {100, 0, 300, 200}}},
        {"a horizontal one added, in any order: rows first",
         {h(50), v(100)},
         {{0, 0, 100, 50}, {100, 0, 300, 50}, {0, 50, 100, 200}, {100, 50, 300, 200}}},
        {"half a pixel apart: no cell between", {v(100), v(100.5f)}, {{0, 0, 100, 200}, {100.5f, 0, 300, 200}}},
        {"outside the document and on its edges: no cut", {v(-5), v(300), v(400), h(0), h(250)}, {{0, 0, 300, 200}}},
        {"the same guide twice", {v(100), v(100)}, {{0, 0, 100, 200}, {100, 0, 300, 200}}},
    };
    for (const SliceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(slice_rects_from_guides(c.guides, 300, 200), c.slices);
    }
}

TEST(SliceRects, ADocumentThinnerThanAPixelHasNoSlice) {
    // A width of 0 gives an empty list, not one empty slice. A side of exactly one pixel still
    // counts.
    EXPECT_TRUE(slice_rects_from_guides({}, 0, 200).empty());
    EXPECT_EQ(slice_rects_from_guides({}, 1, 1), (std::vector<SliceRect>{{0, 0, 1, 1}}));
}

}  // namespace
}  // namespace orvane
