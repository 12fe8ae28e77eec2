/*
 * Shares one list of shapes between threads: publishing replaces it whole under the exclusive
 * lock, and reading copies it under the shared one.
 */
#include "settings/custom_shapes.h"

#include <mutex>
#include <shared_mutex>

#include "base/text/text_lookup.h"
#include "selection/custom_shapes.h"
#include "settings/saved_records.h"

namespace orvane {

namespace {

struct PublishedShapes {
    std::shared_mutex lock;
    std::vector<VecPath> shapes;
};

PublishedShapes& published() {
    static PublishedShapes p;
    return p;
}

}  // namespace

void publish_custom_shapes(std::vector<VecPath> shapes) {
    PublishedShapes& p = published();
    std::unique_lock write(p.lock);
    p.shapes = std::move(shapes);
}

std::vector<VecPath> published_custom_shapes() {
    PublishedShapes& p = published();
    std::shared_lock read(p.lock);
    // The copy is finished before the lock is released, so a later publish cannot change what the
    // caller holds.
    return p.shapes;
}

std::string custom_shape_name(const std::string& typed, size_t shapes_so_far) {
    std::string name = trimmed_record_name(typed);
    if (!name.empty()) return name;
    return translate("Shape") + " " + std::to_string(shapes_so_far + 1);
}

std::vector<VecPath> all_shape_presets() {
    std::vector<VecPath> all = builtin_custom_shapes();
    // The loop walks a private copy, so moving shapes out of it leaves the published list intact.
    for (VecPath& shape : published_custom_shapes()) all.push_back(std::move(shape));
    return all;
}

}  // namespace orvane
