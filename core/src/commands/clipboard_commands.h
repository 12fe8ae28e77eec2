#pragma once
// Cut, Copy, Copy Merged, Paste and Paste in Place through the program's clipboard slot
// (model/clipboard_slot.h), Layer Via Copy and Layer Via Cut, placing files, and new
// layers from 8-bit RGBA buffers, as they are or resampled. Each change to the document is one undo step; a
// command that fails records nothing.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// The active layer's pixels (a mask layer's own when a mask is active), or with `merged`
// the composite of the visible layers, weighted by the selection, into the slot. No
// step is recorded; "nothing to copy" (and the slot kept) when the area is empty.
Status copy_to_clipboard(EditSession& session, bool merged);
// Copy, then Clear (the step "Clear"; the background colour on "Background").
Status cut_to_clipboard(EditSession& session);
// The slot's picture as a new layer "Layer N" above the active one, centred on the canvas
// (at its copied place `in_place`), deselecting, as one step "Paste"; "clipboard is empty".
Result<LayerId> paste_clipboard_as_layer(EditSession& session, bool in_place);
// The selected pixels as a new layer where they were (cut: cleared from the source), one
// step "Layer Via Copy" / "Layer Via Cut". Without a selection Copy duplicates the layer
// and Cut fails with "nothing selected".
Result<LayerId> new_layer_via_copy_or_cut(EditSession& session, bool cut);

// A file as a new smart-object layer named after it (placed_layer_name), fitted into the
// canvas and centred on the point (the canvas centre without one), one "Add <name>"
// step; linked, the layer keeps the file's path. The reader's error changes nothing.
Result<LayerId> place_file_embedded(EditSession& session, const std::filesystem::path& path,
                                    std::optional<std::array<float, 2>> point);
Result<LayerId> place_file_linked(EditSession& session, const std::filesystem::path& path,
                                  std::optional<std::array<float, 2>> point);
// The name a placed file's layer takes: the file name without its last extension (a
// name whose only "." leads stays whole, ".." stays ".."), "Layer" without a file name.
std::string placed_layer_name(const std::filesystem::path& path);

// A pixel layer of 8-bit RGBA rows (width × height × 4 bytes at least) at (x, y), above
// the active layer, as one "Add <name>" step; "bad pixel buffer" when the buffer is short
// or the size overflows.
Result<LayerId> add_layer_from_rgba8(EditSession& session, std::string name, int32_t x, int32_t y, uint32_t width,
                                     uint32_t height, std::span<const uint8_t> pixels);
// The same layer from the buffer resampled to `to_width` × `to_height` (both at least 1)
// with the triangle (bilinear) filter of Image Size; "bad pixel buffer" also for a buffer
// without area.
Result<LayerId> add_resampled_layer_from_rgba8(EditSession& session, std::string name, int32_t x, int32_t y,
                                               uint32_t width, uint32_t height, std::span<const uint8_t> pixels,
                                               uint32_t to_width, uint32_t to_height);
// `prefix`, a space and one more than the tree layers whose name begins with it.
std::string next_numbered_layer_name(const Document& doc, const std::string& prefix);

}  // namespace orvane
