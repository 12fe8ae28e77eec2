// The registry's own stylize filters.
#include "ops/registry/family_rows.h"

namespace orvane {
namespace {

using namespace op_rows;

// Makes the family's rows once for stylize_rows(). A new row here also needs its id in kOwnOrder
// and the count there raised.
std::vector<OpRow> make_rows() {
    // The number closing a choice is the zero-based index of its default: "edge" with 1 starts at
    // "Upper", "depth_mode" with 1 at "Level-based", while "fill" with 0 starts at "Background
    // Color". Labels therefore cannot be reordered without adjusting that number.
    return {
        {"filter.stylize.emboss", "Emboss…",
         {number("angle", "Angle", "°", -180, 180, 135), number("height", "Height", "px", 1, 10, 3),
          number("amount", "Amount", "%", 1, 500, 100)}},
        {"filter.stylize.find_edges", "Find Edges", {}},
        {"filter.stylize.solarize", "Solarize", {}},
        {"filter.stylize.diffuse", "Diffuse…",
         {choice("mode", "Mode", {"Normal", "Darken Only", "Lighten Only", "Anisotropic"}, 0)}},
        {"filter.stylize.oil_paint", "Oil Paint…",
         {number("stylization", "Stylization", "", 0.1f, 10, 4, 0.1f),
          number("cleanliness", "Cleanliness", "", 0, 10, 5, 0.1f), number("shine", "Shine", "", 0, 10, 1, 0.1f)}},
        {"filter.stylize.tiles", "Tiles…",
         {number("count", "Number Of Tiles", "", 1, 99, 10), number("offset", "Maximum Offset", "%", 1, 99, 10),
          choice("fill", "Fill Empty Area With",
                 {"Background Color", "Foreground Color", "Inverse Image", "Unaltered Image"}, 0)}},
        {"filter.stylize.trace_contour", "Trace Contour…",
         {number("level", "Level", "", 0, 255, 128), choice("edge", "Edge", {"Lower", "Upper"}, 1)}},
        {"filter.stylize.wind", "Wind…",
         {choice("method", "Method", {"Wind", "Blast", "Stagger"}, 0),
          choice("direction", "Direction", {"From the Right", "From the Left"}, 0)}},
        {"filter.stylize.extrude", "Extrude…",
         {choice("kind", "Style", {"Blocks", "Pyramids"}, 0), number("size", "Size", "px", 2, 255, 30),
          number("depth", "Depth", "", 1, 255, 30), choice("depth_mode", "Depth Mode", {"Random", "Level-based"}, 1),
          no_yes("solid", "Solid Front Faces", 0), no_yes("mask_incomplete", "Mask Incomplete Blocks", 0)}},
    };
}

}  // namespace

// Gives read access to the shared list; its rows cannot be changed through the const reference.
const std::vector<OpRow>& stylize_rows() {
    // Static storage keeps the rows in place for the pointers that own_rows_by_id() collects.
    static const std::vector<OpRow> rows = make_rows();
    return rows;
}

}  // namespace orvane
