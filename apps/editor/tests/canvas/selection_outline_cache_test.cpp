// The view's cache of the selection's edge: traced once per rectangle and selection,
// traced again when the selection changes (through the history, undo included), and not
// when only the pixels change: on a large canvas a tracing costs a good part of a frame.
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

    // An edit of the pixels leaves the selection and its tracing as they were.
    EXPECT_EQ(v.selection_outline(all), corner);
    const uint64_t tracings = v.outline_tracings;
    Layer& background = es.document.layers.front();
    background.tiles()->write_pixel(3, 3, Rgba{0.f, 0.f, 0.f, 1.f});
    v.mark_changed();
    EXPECT_EQ(v.selection_outline(all), corner);
    EXPECT_EQ(v.outline_tracings, tracings);
    // Undoing the selection brings back the square's edge; a selection written in place
    // is traced again too.
    ASSERT_TRUE(es.undo().ok());
    EXPECT_EQ(v.selection_outline(all), square);
    es.document.selection->write_value(60, 60, 1.f);
    EXPECT_EQ(v.selection_outline(all).size(), square.size() + 4);
}

}  // namespace
}  // namespace orvane
