/*
 * Keeps one immutable catalogue snapshot for the whole process and rebuilds it when the operation
 * table's revision differs from the one it was built at; callers share it by shared_ptr, so a
 * replaced snapshot lives on for those still holding it.
 */
#include "commands/catalogue_index.h"

#include <mutex>

#include "commands/menu_walks.h"
#include "ops/op_table.h"

namespace orvane {
namespace {

struct KeptIndex {
    std::mutex mutex;
    std::shared_ptr<const CatalogueIndex> index;
    uint64_t revision = 0;
};

KeptIndex& kept() {
    static KeptIndex k;
    return k;
}

std::shared_ptr<const CatalogueIndex> build_index() {
    auto index = std::make_shared<CatalogueIndex>();
    index->menus = build_command_catalogue(operation_registry_has);
    // A new key starts as false and |= adds to it, so an id listed twice counts as available when
    // either item is.
    for (const auto& [id, available] : flatten_catalogue(index->menus)) index->available_by_id[id] |= available;
    return index;
}

}  // namespace

std::shared_ptr<const CatalogueIndex> catalogue_index() {
    KeptIndex& k = kept();
    const uint64_t revision = op_table_revision();
    {
        std::lock_guard lock(k.mutex);
        if (k.index && k.revision == revision) return k.index;
    }
    // Built outside the lock: describing the operations must not wait on it.
    std::shared_ptr<const CatalogueIndex> index = build_index();
    std::lock_guard lock(k.mutex);
    // If the table changed during the build, this caller still gets the index but it is not kept.
    if (op_table_revision() == revision) {
        k.index = index;
        k.revision = revision;
    }
    return index;
}

}  // namespace orvane
