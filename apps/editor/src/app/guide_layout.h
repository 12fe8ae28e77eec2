#pragma once
// New Guide Layout's fields and the guides they make: columns and rows, each a leading
// and a trailing edge, inside optional margins.
#include <cstdint>
#include <string>
#include <vector>

#include "model/document.h"

namespace orvane {

// The numbers stay texts as typed; they are read only when the layout is made.
struct GuideLayoutState {
    std::string column_number = "8";
    std::string column_gutter = "20 px";
    std::string row_number;
    std::string row_gutter;
    std::string margin_top;
    std::string margin_left;
    std::string margin_bottom;
    std::string margin_right;
    bool columns_on = true;
    bool rows_on = false;
    bool margin_on = false;
    bool clear_existing = false;
    bool body_flag = false;  // the dialog body's own (its first frame drawn)
};

// More columns or rows than this make no guides at all, as a count whose cells have no
// width: no layout needs them, and a typed count must never run away.
inline constexpr uint64_t kMaxLayoutCells = 30000;

GuideLayoutState new_guide_layout_defaults();

// Columns, then rows, then the four margin lines (top, left, bottom, right), without repeats.
std::vector<Guide> guides_from_layout(const GuideLayoutState& state, float width, float height);

// The guides in their order, each kept only when no kept one has the same orientation and
// exactly the same position.
std::vector<Guide> dedup_guides(const std::vector<Guide>& guides);

}  // namespace orvane
