/*
 * Keeps the loaded colour tables in one process-wide list, searched by name when registering and
 * by position when reading. Registering holds the lock exclusively until the names are published,
 * so two threads cannot publish their lists in the wrong order. Readers share the lock and leave
 * with their own shared pointer, so a table replaced later lives on until its last holder drops
 * it.
 */
#include "image/color_lookup/look_library.h"

#include <mutex>
#include <shared_mutex>
#include <utility>
#include <vector>

#include "ops/registry/look_names.h"

namespace orvane {
namespace {

struct LoadedLook {
    std::string name;
    std::shared_ptr<const CubeLut> table;
};

struct LoadedLooks {
    std::shared_mutex lock;
    std::vector<LoadedLook> looks;  // in the order first loaded; never shrinks
};

LoadedLooks& loaded() {
    static LoadedLooks l;
    return l;
}

}  // namespace

size_t register_color_look(const std::string& name, CubeLut lut) {
    auto table = std::make_shared<const CubeLut>(std::move(lut));
    LoadedLooks& l = loaded();
    std::unique_lock guard(l.lock);
    size_t place = 0;
    while (place < l.looks.size() && l.looks[place].name != name) ++place;
    if (place < l.looks.size())
        l.looks[place].table = std::move(table);
    else
        l.looks.push_back(LoadedLook{name, std::move(table)});
    std::vector<std::string> names;
    names.reserve(l.looks.size());
    for (const LoadedLook& look : l.looks) names.push_back(look.name);
    // The names lock is taken inside the loaded-looks lock, never the other way round.
    publish_look_names(names);
    return kBuiltinLooks + place;
}

std::shared_ptr<const CubeLut> loaded_look_table(size_t look_index) {
    if (look_index < kBuiltinLooks) return nullptr;
    LoadedLooks& l = loaded();
    std::shared_lock guard(l.lock);
    // The check above keeps this subtraction from wrapping below zero; look index 12 gives place
    // 2.
    const size_t place = look_index - kBuiltinLooks;
    return place < l.looks.size() ? l.looks[place].table : nullptr;
}

size_t loaded_look_count() {
    LoadedLooks& l = loaded();
    std::shared_lock guard(l.lock);
    return l.looks.size();
}

}  // namespace orvane
