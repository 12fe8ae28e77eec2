#pragma once
// Gathering what a layer command acts on: each function walks its input once, in
// order, keeps what passes its test and answers a new list in input order (empty when
// nothing passes). Null entries in a list of layer references are skipped.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/tool_info.h"
#include "model/layer_style.h"
#include "model/layer.h"
#include "base/layer_id.h"
#include "base/rect.h"

namespace orvane {

class Document;
class SetLayerProps;

// Ids of the visible layers (Merge Visible, Stamp Visible, Flatten Image).
std::vector<LayerId> collect_visible_layer_ids(std::span<const Layer> layers);
// Ids of the hidden layers (Delete Hidden Layers).
std::vector<LayerId> collect_hidden_layer_ids(std::span<const Layer* const> layers);
// Ids of every layer (Reverse).
std::vector<LayerId> collect_layer_list_ids(std::span<const Layer> layers);
// Ids of the layers with text or a smart object, each once (rasterising them all).
std::vector<LayerId> collect_present_entries(std::span<const Layer* const> layers);

struct StyledLayer {
    LayerId id;
    LayerStyle style;  // a copy
};
// Copies of the styles that hold at least one effect (hiding or showing all effects);
// hidden and switched-off effects still count as effects.
std::vector<StyledLayer> collect_styled_layers(std::span<const Layer* const> layers);

struct LayerBounds {
    LayerId id;
    Rect bounds;
    friend bool operator==(const LayerBounds&, const LayerBounds&) = default;
};
// The ids whose layer has bounds (Document::layer_bounds), with them (aligning layers);
// missing and empty layers are dropped.
std::vector<LayerBounds> collect_layers_by_id(std::span<const LayerId> ids, const Document& doc);

// What linking or unlinking gives every layer: the link-group number and the step name.
struct LinkContext {
    const Document& doc;
    uint32_t link = 0;
    std::string label;
};
// The "Layer Properties" steps setting `link` on every id that names a layer.
std::vector<std::unique_ptr<SetLayerProps>> collect_layer_pairs(std::span<const LayerId> ids,
                                                                const LinkContext& context);

// The enabled tools whose shortcut equals the key text byte for byte (the caller puts
// the letter in capitals first).
std::vector<const ToolInfo*> collect_matching_catalog_entries(std::span<const ToolInfo> tools,
                                                              std::string_view key);

}  // namespace orvane
