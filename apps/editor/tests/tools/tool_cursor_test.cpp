// Which pointer the window shows for each named shape: the system's or a picture of ours,
// none only for the plain arrow, for no pointer and for the shapes it has no picture of.
#include <gtest/gtest.h>

#include <utility>

#include "tools/tool_cursor.h"

namespace orvane {
namespace {

// Runs a table of shape and expected pointer pairs through window_cursor_for, one lookup per row
// with no state kept between them. Several shapes share a pointer where the window's set is
// coarser: Cell falls to Crosshair, and ResizeWest and ResizeColumn both to ResizeHorizontal. The
// table is written by hand, so a shape added to SystemCursor is not checked until it gets a row.
TEST(WindowCursorFor, EveryNamedShapeGetsTheWindowsPointerOfThatShape) {
    using platform::WindowCursor;
    // The list's type is deduced from its elements, so each row has to be a pair of the same two
    // enums, shape first; a row of another type does not compile. The bindings refer to the list's
    // own elements, which live until the loop ends.
    for (const auto& [shape, shown] : {std::pair{SystemCursor::Crosshair, WindowCursor::Crosshair},
                                       std::pair{SystemCursor::Cell, WindowCursor::Crosshair},
                                       std::pair{SystemCursor::Wait, WindowCursor::Wait},
                                       std::pair{SystemCursor::Progress, WindowCursor::Progress},
                                       std::pair{SystemCursor::Alias, WindowCursor::Alias},
                                       std::pair{SystemCursor::Text, WindowCursor::Text},
                                       std::pair{SystemCursor::VerticalText, WindowCursor::Text},
                                       std::pair{SystemCursor::PointingHand, WindowCursor::PointingHand},
                                       std::pair{SystemCursor::Grab, WindowCursor::OpenHand},
                                       std::pair{SystemCursor::Grabbing, WindowCursor::ClosedHand},
                                       std::pair{SystemCursor::Move, WindowCursor::Move},
                                       std::pair{SystemCursor::AllScroll, WindowCursor::Move},
                                       std::pair{SystemCursor::NotAllowed, WindowCursor::NotAllowed},
                                       std::pair{SystemCursor::NoDrop, WindowCursor::NotAllowed},
                                       std::pair{SystemCursor::ResizeHorizontal, WindowCursor::ResizeHorizontal},
                                       std::pair{SystemCursor::ResizeWest, WindowCursor::ResizeHorizontal},
                                       std::pair{SystemCursor::ResizeColumn, WindowCursor::ResizeHorizontal},
                                       std::pair{SystemCursor::ResizeVertical, WindowCursor::ResizeVertical},
                                       std::pair{SystemCursor::ResizeSouth, WindowCursor::ResizeVertical},
                                       std::pair{SystemCursor::ResizeRow, WindowCursor::ResizeVertical},
                                       std::pair{SystemCursor::ResizeNeSw, WindowCursor::ResizeNeSw},
                                       std::pair{SystemCursor::ResizeSouthWest, WindowCursor::ResizeNeSw},
                                       std::pair{SystemCursor::ResizeNwSe, WindowCursor::ResizeNwSe},
                                       std::pair{SystemCursor::ResizeNorthWest, WindowCursor::ResizeNwSe},
                                       std::pair{SystemCursor::Default, WindowCursor::None},
                                       std::pair{SystemCursor::None, WindowCursor::None},
                                       std::pair{SystemCursor::Help, WindowCursor::None}}) {
        // Every row fails at the same source line, so the trace adds the shape's name to the
        // message; it ends with its iteration and does not pile up.
        SCOPED_TRACE(system_cursor_name(shape));
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, so one run lists
        // all the wrong shapes.
        EXPECT_EQ(window_cursor_for(shape), shown);
    }
}

}  // namespace
}  // namespace orvane
