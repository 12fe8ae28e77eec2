// The view's cache of the selection's edge: traced once per rectangle and selection,
// traced again when the selection changes (through the history, undo included), and not
// when only the pixels change: on a large canvas a tracing costs a good part of a frame.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <variant>

#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "canvas/outline_chains.h"
#include "selection/mask_shapes.h"
#include "selection/selection_outline.h"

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

// In a window a large selection's edge is traced beside the frames: the frames show no ants
// of another selection meanwhile, the edge of the same selection (another rectangle) stays,
// one tracing runs at a time and the newest selection is traced next, and what arrives is
// what a windowless run traces in its frame, its chains joined too.
TEST(SelectionOutlineCache, ALargeEdgeIsTracedBesideTheFramesAndTheNewestSelectionNext) {
    auto made = new_document_view("v", 3000, 2000, {1.f, 1.f, 1.f, 1.f}, 72.f);
    ASSERT_TRUE(std::holds_alternative<DocView>(made));
    DocView& v = std::get<DocView>(made);
    EditSession& es = static_cast<CoreDocumentSession&>(*v.session).session();
    const Rect all{0, 0, 3000, 2000};
    const DocView::OutlineAsk windowed{true, 1000000};
    const auto settled = [&](const Rect& rect) -> const std::vector<EdgeSegment>& {
        for (int i = 0; i < 20000 && v.outline_tracing; ++i) {
            (void)v.selection_outline(rect, windowed);
            if (v.outline_tracing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return v.selection_outline(rect, windowed);
    };

    ASSERT_TRUE(es.set_selection(ellipse_mask(Rect{5, 7, 2990, 1990})).ok());
    const std::vector<EdgeSegment> ellipse = selection_edge_segments(*es.document.selection, all);
    EXPECT_TRUE(v.selection_outline(all, windowed).empty()) << "nothing until traced";
    ASSERT_TRUE(v.outline_tracing);
    EXPECT_EQ(settled(all), ellipse);
    ASSERT_TRUE(v.ant_chains);
    EXPECT_EQ(v.ant_chains->tracing, v.outline_tracings);
    EXPECT_EQ(v.ant_chains->chains.size(), chain_edge_segments(ellipse).size());

    // Another rectangle of the same selection: its edge of before shows while traced.
    const Rect left{0, 0, 2600, 2000};
    EXPECT_EQ(v.selection_outline(left, windowed), ellipse);
    EXPECT_EQ(settled(left), selection_edge_segments(*es.document.selection, left));

    // Two selections in a row: the first is traced, then the newest; the ants of the one
    // before never show meanwhile.
    ASSERT_TRUE(es.set_selection(mask_from_rect(Rect{10, 10, 2900, 1900})).ok());
    EXPECT_TRUE(v.selection_outline(left, windowed).empty());
    ASSERT_TRUE(es.set_selection(ellipse_mask(Rect{100, 100, 2800, 1800})).ok());
    EXPECT_TRUE(v.selection_outline(left, windowed).empty());
    EXPECT_EQ(settled(left), selection_edge_segments(*es.document.selection, left));

    // A windowless run traces in its frame.
    ASSERT_TRUE(es.set_selection(mask_from_rect(Rect{20, 20, 2900, 1900})).ok());
    EXPECT_EQ(v.selection_outline(all).size(), 4u);
    EXPECT_FALSE(v.outline_tracing);
}

}  // namespace
}  // namespace orvane
