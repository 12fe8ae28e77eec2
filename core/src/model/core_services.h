#pragma once
// What the core leaves to be filled in at start-up by modules above the reader or by the
// program: one value, set once by start_core before any thread reads it (tests set it
// through set_core_services). While a service is empty the core does without it, as each
// field says.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/edit_session.h"
#include "model/layer.h"
#include "model/vec_path.h"

namespace orvane {

struct CoreServices {
    // The LibRaw library to load. None: ORVANE_LIBRAW when set, else "libraw.so" in the
    // program's own folder when that file exists; the system's names after either.
    std::optional<std::string> libraw_path;
    // The program that develops camera raw files, with its leading arguments (the LibRaw
    // location and the file's path follow): a process of its own, so that a fault inside
    // LibRaw ends it and refuses the file instead of ending this program. The editor
    // names itself. Empty: developed in this process (test programs, the core driver).
    std::vector<std::string> raw_developer;
    // The image transforms and the smart-object renderer that layer edits need.
    LayerServices layers;
    // What execute and undo do for smart objects; empty: no smart-object work.
    SmartObjectFollowUp smart_object_follow_up;
    // Rasterises an opened vector mask's coverage from its path and bounds; empty: an
    // opened vector mask keeps its path, flags and bounds with an empty coverage.
    std::function<void(VectorMask&)> rebuild_vector_mask;
    // Flips or turns a tile map within a width × height canvas (flip_rotate_raster's
    // kinds); empty: a session serves no history state on a flipped or turned canvas.
    std::function<TileMap(const TileMap& tiles, uint32_t width, uint32_t height, uint8_t kind)> flip_rotate_tiles;
};

// Replaces the services. Not for use while other threads run core work.
void set_core_services(CoreServices services);
const CoreServices& core_services();
// Installs the vector-mask rebuild alone (start_core, after the services are set).
void set_vector_mask_rebuilder(std::function<void(VectorMask&)> rebuild);

}  // namespace orvane
