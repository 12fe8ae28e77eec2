#pragma once
// Artboards: group layers whose name begins with "Artboard", their extent the union of
// the content of the raster layers inside them.
#include <optional>
#include <string>
#include <vector>

#include "base/layer_id.h"
#include "base/rect.h"
#include "model/layer.h"

namespace orvane {

struct ArtboardLabel {
    std::string name;
    Rect bounds;  // the first direct raster child's content
};

bool is_artboard(const Layer& layer);
bool layer_tree_contains(const Layer& layer, LayerId id);
// The innermost artboard on the way from the list to the active layer.
const Layer* find_active_artboard(const LayerChildren& layers, std::optional<LayerId> active);
// The first artboard of the subtree, depth first.
const Layer* first_artboard(const Layer& layer);
std::optional<Rect> group_content_bounds(const Layer& layer);
// The artboard holding the active layer, else the first one from the bottom.
std::optional<Rect> active_artboard_bounds(const LayerChildren& roots, std::optional<LayerId> active);
// Depth first, parents before the artboards inside them.
std::vector<ArtboardLabel> artboard_labels(const LayerChildren& roots);

}  // namespace orvane
