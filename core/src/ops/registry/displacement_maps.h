#pragma once
// The process-wide list of loaded displacement maps and its published name list, which
// the Displace filter offers as the options of its "map" parameter. Safe on any thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/param_spec.h"

namespace orvane {

// width × height 16-bit cells, row by row: the low byte shifts horizontally, the high
// byte vertically (128: no shift). `stretch` is false in the list; the filter sets it on
// its own copy.
struct DisplacementMap {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint16_t> cells;
    bool stretch = false;
};

// The three built-in maps' names, the options every list starts with.
inline constexpr size_t kBuiltinDisplacementMaps = 3;

// Adds the map under the name, or replaces the map of the loaded entry of that name (its
// place is kept), then publishes the new name list. Returns the map's option index: its
// place among the loaded maps plus 3. `cells` holds width × height entries.
size_t register_displacement_map(const std::string& name, uint32_t width, uint32_t height,
                                 std::vector<uint16_t> cells);

// "Layer Luminance", "Clouds", "Fine Noise", then the loaded maps' names in the order they
// were first loaded. A published list never changes; a registration publishes a new one.
OptionList displacement_map_names();

// The loaded map of that option index (3 or more), shared; null when none is loaded there.
std::shared_ptr<const DisplacementMap> loaded_displacement_map(size_t option_index);

}  // namespace orvane
