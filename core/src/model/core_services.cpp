/*
 * Holds the process-wide services in one static value without a lock.
 */
#include "model/core_services.h"

#include <utility>

namespace orvane {
namespace {

CoreServices& slot() {
    static CoreServices services;
    return services;
}

}  // namespace

void set_core_services(CoreServices services) { slot() = std::move(services); }

const CoreServices& core_services() { return slot(); }

// Changes one field in place; a later set_core_services replaces it too.
void set_vector_mask_rebuilder(std::function<void(VectorMask&)> rebuild) {
    slot().rebuild_vector_mask = std::move(rebuild);
}

}  // namespace orvane
