// The pixelate filters.
#include "ops/registry/family_rows.h"

namespace orvane {
namespace {

using namespace op_rows;

// Makes the family's rows; each id must also stand in kOwnOrder, or the size check in
// own_rows_by_id() fails.
std::vector<OpRow> make_rows() {
    // Keys belong to their row: "cell" runs from 2 to 200 in the mosaic but from 3 to 300 in
    // crystallize and pointillize, with defaults 8, 10 and 5.
    return {
        {"filter.pixelate.mosaic", "Mosaic…", {number("cell", "Cell Size", "px", 2, 200, 8)}},
        {"filter.pixelate.color_halftone", "Color Halftone…",
         {number("radius", "Max. Radius", "px", 4, 127, 8), number("angle1", "Channel 1", "°", -360, 360, 108),
          number("angle2", "Channel 2", "°", -360, 360, 162), number("angle3", "Channel 3", "°", -360, 360, 90)}},
        {"filter.pixelate.crystallize", "Crystallize…", {number("cell", "Cell Size", "", 3, 300, 10)}},
        {"filter.pixelate.facet", "Facet", {}},
        {"filter.pixelate.fragment", "Fragment", {}},
        {"filter.pixelate.mezzotint", "Mezzotint…",
         {choice("type", "Type",
                 {"Fine Dots", "Medium Dots", "Coarse Dots", "Short Lines", "Medium Lines", "Long Lines", "Grainy Dots",
                  "Short Strokes", "Medium Strokes", "Long Strokes"},
                 0)}},
        {"filter.pixelate.pointillize", "Pointillize…", {number("cell", "Cell Size", "", 3, 300, 5)}},
    };
}

}  // namespace

const std::vector<OpRow>& pixelate_rows() {
    // A static, so that the addresses of the rows stay valid after the return.
    static const std::vector<OpRow> rows = make_rows();
    return rows;
}

}  // namespace orvane
