#pragma once
// Dropping dragged layer rows: which layers go, where a pointer height lands among the
// row rectangles, and the move (or copy) of them as one history step.
#include <optional>
#include <utility>
#include <vector>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// One drawn layer row on screen (points) and its layer.
struct RowRect {
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
    LayerId id;
};

enum class DropPosition : uint8_t { Above = 0, Below = 1, Into = 2 };

// The target layers shown in the rows, in row order, without any that lies inside
// another of them, when the dragged layer is a target; else the dragged layer alone.
std::vector<LayerId> dragged_layer_ids(const EditSession& session, const std::vector<LayerId>& row_ids,
                                       LayerId dragged);
// Where a release at height y goes: Above or Below a row's layer by halves, a group's
// row Above in its top third and Into below it; none over the dragged layers
// themselves or when the dragged layers hold the background layer.
std::optional<std::pair<DropPosition, LayerId>> layer_drop_target(const Document& doc, const std::vector<RowRect>& rows,
                                                                  float y, const std::vector<LayerId>& dragged);
// Moves (copy: duplicates, then moves the copies) the layers, keeping their order, and
// merges the steps into one "Move Layers", "Duplicate Layer" or "Duplicate Layers"; the
// placed layers end selected, the first active.
Status drop_layers(EditSession& session, const std::vector<LayerId>& dragged, DropPosition position, LayerId target,
                   bool copy);

}  // namespace orvane
