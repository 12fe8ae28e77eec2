/*
 * Keeps one list of loaded maps for the process and, beside it, a ready-made name list under its
 * own lock, so a reader of the names waits only for the swap of that list. Registering stores the
 * map first and then publishes a list rebuilt from the stored entries; a lookup turns an option
 * index back into a place by taking off the three built-ins.
 */
#include "ops/registry/displacement_maps.h"

#include <cassert>
#include <mutex>
#include <shared_mutex>
#include <utility>

namespace orvane {
namespace {

struct LoadedMap {
    std::string name;
    std::shared_ptr<const DisplacementMap> map;
};

struct Library {
    std::shared_mutex maps_lock;  // taken before names_lock, never after
    std::vector<LoadedMap> maps;
    std::shared_mutex names_lock;
    OptionList names = make_option_list({"Layer Luminance", "Clouds", "Fine Noise"});
};

Library& library() {
    static Library lib;
    return lib;
}

}  // namespace

size_t register_displacement_map(const std::string& name, uint32_t width, uint32_t height,
                                 std::vector<uint16_t> cells) {
    // Widening before the product matters: 70000 × 70000 would wrap in 32 bits.
    assert(cells.size() == size_t(width) * height);
    auto map = std::make_shared<DisplacementMap>();
    map->width = width;
    map->height = height;
    map->cells = std::move(cells);

    Library& lib = library();
    std::unique_lock maps_guard(lib.maps_lock);
    size_t place = lib.maps.size();
    for (size_t i = 0; i < lib.maps.size(); ++i) {
        if (lib.maps[i].name == name) {
            place = i;
            break;
        }
    }
    // Replacement swaps the pointer and leaves the old map untouched, so a caller still holding it
    // keeps valid cells.
    if (place < lib.maps.size()) lib.maps[place].map = std::move(map);
    else lib.maps.push_back({name, std::move(map)});

    // maps_guard is still held here, so two registrations cannot publish their lists in the wrong
    // order.
    std::vector<std::string> names{"Layer Luminance", "Clouds", "Fine Noise"};
    for (const LoadedMap& m : lib.maps) names.push_back(m.name);
    OptionList published = make_option_list(std::move(names));
    {
        std::unique_lock names_guard(lib.names_lock);
        lib.names = std::move(published);
    }
    return place + kBuiltinDisplacementMaps;
}

OptionList displacement_map_names() {
    Library& lib = library();
    std::shared_lock guard(lib.names_lock);
    return lib.names;
}

std::shared_ptr<const DisplacementMap> loaded_displacement_map(size_t option_index) {
    if (option_index < kBuiltinDisplacementMaps) return nullptr;
    Library& lib = library();
    std::shared_lock guard(lib.maps_lock);
    const size_t i = option_index - kBuiltinDisplacementMaps;
    return i < lib.maps.size() ? lib.maps[i].map : nullptr;
}

}  // namespace orvane
