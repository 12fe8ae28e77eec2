// Which system pointers the window shows itself: those the toolkit's cursor list lacks.
#include <gtest/gtest.h>

#include <utility>

#include "tools/tool_cursor.h"

namespace orvane {
namespace {

TEST(WindowCursorFor, TheShapesTheToolkitLacksGetTheWindowsOwnAndTheOthersNone) {
    using platform::WindowCursor;
    for (const auto& [shape, shown] : {std::pair{SystemCursor::Crosshair, WindowCursor::Crosshair},
                                       std::pair{SystemCursor::Cell, WindowCursor::Crosshair},
                                       std::pair{SystemCursor::Wait, WindowCursor::Wait},
                                       std::pair{SystemCursor::Progress, WindowCursor::Progress},
                                       std::pair{SystemCursor::Alias, WindowCursor::Alias},
                                       std::pair{SystemCursor::Default, WindowCursor::None},
                                       std::pair{SystemCursor::Text, WindowCursor::None},
                                       std::pair{SystemCursor::Grab, WindowCursor::None},
                                       std::pair{SystemCursor::ResizeNwSe, WindowCursor::None}}) {
        SCOPED_TRACE(system_cursor_name(shape));
        EXPECT_EQ(window_cursor_for(shape), shown);
    }
}

}  // namespace
}  // namespace orvane
