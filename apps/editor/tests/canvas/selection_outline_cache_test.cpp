// The view's cache of the selection's edge: traced once per rectangle and selection,
// traced again when the selection changes through the history (also by undo) or the
// document is marked changed.
#include <gtest/gtest.h>

#include <variant>

#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "selection/mask_shapes.h"

namespace orvane {
namespace {

TEST(SelectionOutlineCache, TracesOncePerRectangleAndAgainAfterTheSelectionChanges) {
    auto made = new_document_view("v", 100, 80, {1.f, 1.f, 1.f, 1.f}, 72.f);
    ASSERT_TRUE(std::holds_alternative<DocView>(made));
    DocView& v = std::get<DocView>(made);
    EditSession& es = static_cast<CoreDocumentSession&>(*v.session).session();
    const Rect all{0, 0, 100, 80};
    EXPECT_TRUE(v.selection_outline(all).empty());  // no selection: nothing to trace

    ASSERT_TRUE(es.set_selection(mask_from_rect(Rect{10, 10, 20, 20})).ok());
    const std::vector<EdgeSegment> square = v.selection_outline(all);
    EXPECT_EQ(square.size(), 4u);
    EXPECT_EQ(&v.selection_outline(all), &*v.outline_segments);  // the cached list itself
    EXPECT_EQ(v.outline_rect, all);

    // A new selection through the history is traced again without anyone dropping the cache.
    ASSERT_TRUE(es.set_selection(mask_from_rect(Rect{0, 0, 5, 5})).ok());
    const std::vector<EdgeSegment> corner = v.selection_outline(all);
    EXPECT_NE(corner, square);
    // A rectangle cutting the square shows only the edges inside it (grown by one pixel).
    EXPECT_NE(v.selection_outline(Rect{50, 50, 10, 10}), corner);
    v.mark_changed();
    EXPECT_FALSE(v.outline_segments.has_value());
}

}  // namespace
}  // namespace orvane
