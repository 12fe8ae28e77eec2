#include "layers/brush_library.h"

#include <mutex>
#include <shared_mutex>
#include <utility>

namespace orvane {
namespace {

struct Library {
    std::shared_mutex lock;
    std::vector<SampledBrush> brushes;
};

Library& library() {
    static Library lib;
    return lib;
}

}  // namespace

std::vector<std::string> brush_library_names() {
    Library& lib = library();
    std::shared_lock hold(lib.lock);
    std::vector<std::string> names;
    names.reserve(lib.brushes.size());
    for (const SampledBrush& b : lib.brushes) names.push_back(b.name);
    return names;
}

size_t brush_library_add(SampledBrush brush) {
    Library& lib = library();
    std::unique_lock hold(lib.lock);
    lib.brushes.push_back(std::move(brush));
    return lib.brushes.size() - 1;
}

std::optional<SampledBrush> brush_library_get(size_t index) {
    Library& lib = library();
    std::shared_lock hold(lib.lock);
    if (index >= lib.brushes.size()) return std::nullopt;
    return lib.brushes[index];
}

void brush_library_remove(size_t index) {
    Library& lib = library();
    std::unique_lock hold(lib.lock);
    if (index < lib.brushes.size()) lib.brushes.erase(lib.brushes.begin() + std::ptrdiff_t(index));
}

std::vector<SampledBrush> brush_library_snapshot() {
    Library& lib = library();
    std::shared_lock hold(lib.lock);
    return lib.brushes;
}

void replace_brush_library(std::vector<SampledBrush> brushes) {
    Library& lib = library();
    std::unique_lock hold(lib.lock);
    lib.brushes = std::move(brushes);
}

}  // namespace orvane
