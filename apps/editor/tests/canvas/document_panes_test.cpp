/*
 * Checks that a pane's body keeps its x0, y0 corner and only grows away from it to reach a minimum
 * size, and that a layout's indices into the view list resolve to view ids with their rectangles
 * carried along.
 */
#include "canvas/document_panes.h"

#include <gtest/gtest.h>

#include <variant>

namespace orvane {
namespace {

DocView view_named(const char* name) {
    auto made = new_document_view(name, 8, 8, {1, 1, 1, 1}, 72.f);
    // std::get throws if creation yielded the other alternative, so a failed view ends the test
    // here.
    return std::move(std::get<DocView>(made));
}

TEST(DocumentPanes, ABodyTakesAtLeastTheSmallestPane) {
    const struct {
        PaneRect pane;
        // Expected far corner, each axis raised on its own to at least 160 wide and 100 high: {0,
        // 0, 200, 50} keeps its width of 200 while its height of 50 becomes 100, and the empty
        // pane at 5, 5 ends at 165, 105.
        float x1, y1;
    } cases[] = {{{10, 20, 110, 80}, 170, 120}, {{0, 0, 400, 300}, 400, 300}, {{5, 5, 5, 5}, 165, 105}, {{0, 0, 200, 50}, 200, 100}};
    for (const auto& c : cases) {
        const PaneRect body = pane_body_rect(c.pane);
        EXPECT_EQ(body.x0, c.pane.x0);
        EXPECT_EQ(body.y0, c.pane.y0);
        EXPECT_EQ(body.x1, c.x1);
        EXPECT_EQ(body.y1, c.y1);
    }
}

TEST(DocumentPanes, IndicesBecomeViewIdsInTheLayoutsOrder) {
    std::vector<DocView> views;
    views.push_back(view_named("a"));
    views.push_back(view_named("b"));
    views.push_back(view_named("c"));
    // Out of list order and with 2 repeated, so sorting or merging entries would fail the checks
    // below.
    const std::vector<PaneEntry> panes = {{2, {0, 0, 100, 50}}, {0, {100, 0, 200, 50}}, {2, {0, 50, 200, 100}}};
    const std::vector<ResolvedPane> resolved = resolve_pane_documents(views, panes);
    // Stops the test before the indexing below could run past a shorter result.
    ASSERT_EQ(resolved.size(), 3u);
    EXPECT_EQ(resolved[0].view_id, views[2].view_id);
    EXPECT_EQ(resolved[1].view_id, views[0].view_id);
    EXPECT_EQ(resolved[2].view_id, views[2].view_id);  // one view in two panes stays two entries
    EXPECT_EQ(resolved[1].rect.x0, 100.f);
    EXPECT_EQ(resolved[2].rect.y1, 100.f);
    // An index past the list names no view: it is left out, never read.
    EXPECT_EQ(resolve_pane_documents(views, std::vector<PaneEntry>{{3, {}}, {1, {}}}).size(), 1u);
    EXPECT_TRUE(resolve_pane_documents(views, {}).empty());
}

}  // namespace
}  // namespace orvane
