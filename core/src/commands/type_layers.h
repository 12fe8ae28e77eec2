#pragma once
// Type layers: the type engine's rendered 8-bit image turned into layer pixels, the type
// layer under a canvas point, and rasterizing (type layers and smart objects becoming
// plain pixel layers).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/layer_id.h"
#include "base/memory_limits.h"
#include "base/result.h"
#include "model/document.h"
#include "model/edit_session.h"
#include "model/text_meta.h"
#include "pixels/tile_map.h"

namespace orvane {

// RGBA 8-bit pixels, row-major, at least w × h × 4 bytes (extra bytes are ignored), as
// tiles whose top-left pixel lies at (x, y); only tiles holding ink are made, in place.
// "bad pixel buffer" when the buffer is short or the size overflows; edit_memory_refusal
// when those tiles would need more than `memory_budget` bytes (nothing is made then).
Result<TileMap> raster_from_rgba8(uint32_t width, uint32_t height, std::span<const uint8_t> rgba, int32_t x,
                                  int32_t y, uint64_t memory_budget = document_memory_budget());

// A type layer's name: its text with line breaks as spaces, cut after 30 characters
// (Unicode scalar values; invalid bytes count one each).
std::string type_layer_name(std::string_view text);

// A new type layer of the text and its rendered pixels (`raster_from_rgba8`) above the
// active layer as one step "Add " + its name; it becomes active.
Result<LayerId> add_type_layer(EditSession& session, TextMeta text, int32_t x, int32_t y, uint32_t width,
                               uint32_t height, std::span<const uint8_t> rgba);
// The type layer's text, pixels and name replaced as one step "Edit Type"; "not a text
// layer" for a missing layer or one without text.
Status update_type_layer(EditSession& session, LayerId layer, TextMeta text, int32_t x, int32_t y, uint32_t width,
                         uint32_t height, std::span<const uint8_t> rgba);

// The topmost visible type layer whose content bounds, grown by a margin of
// max(0.3 × font size, 4) pixels, hold the point; none when no layer is hit.
std::optional<LayerId> type_layer_at_point(const Document& doc, int32_t x, int32_t y);

// all = false: the target layer ("Rasterize Type", "Rasterize Layer" for a smart object);
// all = true: every type layer and smart object of the tree ("Rasterize All Layers").
// One entry; the layers keep the pixels they show. "no active layer", "the layer is
// already pixels", "no type layers or smart objects".
Status rasterize_layers(EditSession& session, bool all);

}  // namespace orvane
