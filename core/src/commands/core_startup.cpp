#include "commands/core_startup.h"

#include <mutex>
#include <utility>

#include "filters/engine_filters.h"
#include "io/core_file_services.h"
#include "ops/adjust/adjust_ops.h"
#include "ops/layer_style/layer_style_ops.h"

namespace orvane {

void start_core(CoreServices services) {
    static std::once_flag once;
    std::call_once(once, [&] {
        set_core_services(std::move(services));
        // The operation families, in the registry's order; the layer-style entries end it.
        register_adjust_ops();
        register_layer_style_ops();
        // Kernels attach to the descriptions above, keeping the table's order.
        register_engine_filters();
        // The document-command families register here; none exists yet.
        install_core_file_services();
    });
}

}  // namespace orvane
