#include "layers/brush_library.h"
#include "layers/brush_library_first_use.h"

#include <tbb/task_arena.h>

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <utility>

namespace orvane {
namespace {

struct Library {
    std::shared_mutex lock;
    std::vector<SampledBrush> brushes;
    std::function<std::vector<SampledBrush>()> first_brushes;  // made on the first use
    std::atomic<bool> waiting{false};                           // first_brushes is set
};

Library& library() {
    static Library lib;
    return lib;
}

// Makes the waiting first brushes, once. They are made under the write lock in a task
// region of their own, so that this thread, waiting for the pool's part of the work,
// never picks up a task that would ask the library for its lock again.
Library& settled_library() {
    Library& lib = library();
    if (!lib.waiting.load(std::memory_order_acquire)) return lib;
    std::unique_lock hold(lib.lock);
    if (!lib.first_brushes) return lib;
    const auto make = std::move(lib.first_brushes);
    lib.first_brushes = nullptr;
    tbb::this_task_arena::isolate([&] { lib.brushes = make(); });
    lib.waiting.store(false, std::memory_order_release);
    return lib;
}

}  // namespace

std::vector<std::string> brush_library_names() {
    Library& lib = settled_library();
    std::shared_lock hold(lib.lock);
    std::vector<std::string> names;
    names.reserve(lib.brushes.size());
    for (const SampledBrush& b : lib.brushes) names.push_back(b.name);
    return names;
}

size_t brush_library_add(SampledBrush brush) {
    Library& lib = settled_library();
    std::unique_lock hold(lib.lock);
    lib.brushes.push_back(std::move(brush));
    return lib.brushes.size() - 1;
}

std::optional<SampledBrush> brush_library_get(size_t index) {
    Library& lib = settled_library();
    std::shared_lock hold(lib.lock);
    if (index >= lib.brushes.size()) return std::nullopt;
    return lib.brushes[index];
}

void brush_library_remove(size_t index) {
    Library& lib = settled_library();
    std::unique_lock hold(lib.lock);
    if (index < lib.brushes.size()) lib.brushes.erase(lib.brushes.begin() + std::ptrdiff_t(index));
}

std::vector<SampledBrush> brush_library_snapshot() {
    Library& lib = settled_library();
    std::shared_lock hold(lib.lock);
    return lib.brushes;
}

void replace_brush_library(std::vector<SampledBrush> brushes) {
    Library& lib = library();
    std::unique_lock hold(lib.lock);
    // The waiting first brushes would be replaced at once: they are never made.
    lib.first_brushes = nullptr;
    lib.waiting.store(false, std::memory_order_release);
    lib.brushes = std::move(brushes);
}

void fill_empty_brush_library_on_first_use(std::function<std::vector<SampledBrush>()> make) {
    Library& lib = library();
    std::unique_lock hold(lib.lock);
    if (!lib.brushes.empty() || lib.first_brushes) return;
    lib.first_brushes = std::move(make);
    lib.waiting.store(lib.first_brushes != nullptr, std::memory_order_release);
}

}  // namespace orvane
