/*
 * Checks how an edit session records guide changes: a list equal to the current one adds no undo
 * step, a different one adds a named step that undo takes back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/edit_session.h"

namespace orvane {
namespace {

EditSession guide_session() {
    Document doc;
    doc.width = 100;
    doc.height = 50;
    doc.guides = {Guide{true, 10.f}, Guide{false, 20.f}};
    return EditSession(std::move(doc));
}

// The counts build on each other. The equal list leaves 0, moving a guide from 10 to 10.5 makes 1,
// and undo returns to 0, so the final 1 can only come from the list holding the NaN position.
TEST(SetGuides, AnEqualListRecordsNothingAndAChangedOneOneUndoableStep) {
    EditSession session = guide_session();
    ASSERT_TRUE(session.set_guides({Guide{true, 10.f}, Guide{false, 20.f}}, "New Slice").ok());
    EXPECT_EQ(session.history.undo_count(), 0u);

    ASSERT_TRUE(session.set_guides({Guide{true, 10.5f}, Guide{false, 20.f}}, "New Slice").ok());
    ASSERT_EQ(session.history.undo_count(), 1u);
    EXPECT_EQ(session.history.undo_list().back().step->name(), "New Slice");
    EXPECT_EQ(session.document.guides[0].pos, 10.5f);
    ASSERT_TRUE(session.undo().ok());
    EXPECT_EQ(session.document.guides[0].pos, 10.f);

    // A position that is not a number never compares equal, so such a list is recorded.
    session.document.guides[0].pos = std::nanf("");
    const std::vector<Guide> same = session.document.guides;
    ASSERT_TRUE(session.set_guides(same, "Guides").ok());
    EXPECT_EQ(session.history.undo_count(), 1u);
}

}  // namespace
}  // namespace orvane
