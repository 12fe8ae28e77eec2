#pragma once
// Smart-object commands: the smart object a command acts on, the one way a change of it
// is recorded (re-rendered, then one step swapping the layer's pixels and record), the
// contents handed to their own editor, and Convert to Smart Object, Stack Mode, Rasterize
// and Convert to Layers.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/edit_session.h"
#include "model/layer.h"
#include "model/smart_object.h"
#include "model/undo_command.h"
#include "pixels/tile_map.h"

namespace orvane {

// The active layer's smart object (a filter-mask side layer stands for its owner) and a
// copy of it: "no active layer", the group error, "the layer is not a smart object".
Result<std::pair<LayerId, SmartObject>> active_smart_object(const EditSession& session);

// The guard of pixel edits: a smart object's pixels are rendered from its contents, so an
// edit of them would go at its next render. "smart object: rasterize the layer before
// editing its pixels" when the layer carries one; a missing layer passes.
Status ensure_not_smart_object(const EditSession& session, LayerId id);

// The smart object rendered over the host canvas as one PixelStep under `label`:
// committed, or handed back for callers that bundle it with other steps.
Status commit_smart_object_change(EditSession& session, LayerId id, SmartObject smart, std::string label);
UndoCommandPtr make_smart_object_change(const EditSession& session, LayerId id, SmartObject smart, std::string label);
// Several smart objects changed at once, each re-rendered, as one compound step.
Status commit_smart_objects_batch(EditSession& session, std::vector<std::pair<LayerId, SmartObject>> batch,
                                  std::string label);

// A copy of the layer's contents for editing on their own, named after the layer with
// ".psb"; "the layer is not a smart object" (also for a missing layer). Reads only.
Result<Document> smart_object_contents(const EditSession& session, LayerId id);

// "Convert to Smart Object": a single pixel layer in place (its content bounds, not cut
// by the canvas, become the quad); groups, type and fill layers and two or more selected
// layers into one new layer above the last target, their composite's bounds the quad.
// A smart object already: its id, nothing recorded. "no active layer", "layer is empty",
// "nothing to convert".
Result<LayerId> convert_to_smart_object(EditSession& session);
// Whether convert_to_smart_object converts the active layer in place: a single pixel
// layer (no type, fill or smart object) with fewer than two layers selected.
bool converts_in_place(const EditSession& session);
// That conversion taken apart: the object a layer's pixels make (read from a copy of its
// tiles, so on any thread), rendered over the host canvas `canvas`; "layer is empty".
struct ConvertedLayer {
    SmartObject smart;
    TileMap rendered;
};
Result<ConvertedLayer> convert_layer_pixels(const TileMap& tiles, const std::string& name, const Rect& canvas);
// The one step it records.
inline constexpr const char* kConvertToSmartObjectLabel = "Convert to Smart Object";
// The other conversion (several layers, or one group, type or fill layer) taken apart: what
// it reads of the session, copied (tiles shared), where the new layer goes and what goes.
struct SmartObjectFromLayers {
    std::vector<Layer> taken;  // the targets in tree order, a layer inside a taken group left to it
    uint32_t width = 0, height = 0;  // the host canvas
    LayerPlace place;
    std::vector<LayerId> removed;
};
// None where convert_to_smart_object makes no new layer (a single pixel layer, a smart
// object, no active layer).
std::optional<SmartObjectFromLayers> smart_object_from_layers(const EditSession& session);
// The new layer, its id not yet taken: the copies composited, the composite's bounds the
// quad; reads only `from`, so on any thread. "nothing to convert" when all is transparent.
Result<Layer> make_smart_object_layer(const SmartObjectFromLayers& from);
// Records it above the last target and the targets removed as one step, and makes it the
// active layer.
Result<LayerId> add_smart_object_layer(EditSession& session, const SmartObjectFromLayers& from, Layer layer);

// "Stack Mode": 0 none, 1 mean, 2 median, 3 maximum, 4 minimum (larger values are 4).
Status set_smart_object_stack_mode(EditSession& session, uint8_t mode);
// The mode a "layer.smart.stack.<word>" id names by its word; 0 for any other word.
uint8_t stack_mode_from_word(std::string_view word);

// "Rasterize Layer": the layer keeps the pixels last rendered and stops being a smart
// object.
Status rasterize_smart_object(EditSession& session);

// "Convert to Layers": the contents' layers, placed by the quad, in a new group named
// like the layer at its place; the group becomes active.
Result<LayerId> convert_smart_object_to_layers(EditSession& session);

}  // namespace orvane
