#pragma once
// What Edit > Fade blends against: the pixels a layer had before the last command that
// rewrote them, kept in the editing session beside the history step that did it.
#include <cstdint>
#include <string>

#include "base/layer_id.h"
#include "pixels/tile_map.h"

namespace orvane {

class EditSession;

struct FadeRecord {
    std::string label;  // the faded command's history label ("Clear", "Gaussian Blur")
    TileMap pixels;     // the layer's pixels before the command (tiles shared)
    LayerId layer;
    // The history's serial of that command's step. The list's length stops at the step
    // limit and returns after an undo, so only the serial tells that the newest step is
    // still the faded one.
    uint64_t history_serial = 0;
};

// Stores the record of a command just committed (its step the newest in the history),
// replacing any earlier one. Never fails.
void remember_fade_source(EditSession& session, LayerId layer, TileMap pixels, std::string label);

// The stored record while its step is still the newest in the undo list, else null.
const FadeRecord* current_fade_record(const EditSession& session);

}  // namespace orvane
