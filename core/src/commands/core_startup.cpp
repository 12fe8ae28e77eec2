#include "commands/core_startup.h"

#include <mutex>
#include <utility>

#include "commands/layer_command_rows.h"
#include "io/core_file_services.h"
#include "ops/adjust/adjust_ops.h"
#include "ops/registry/register_operations.h"

namespace orvane {

void start_core(CoreServices services) {
    static std::once_flag once;
    std::call_once(once, [&] {
        set_core_services(std::move(services));
        // Every operation's description first, in the registry's order; the kernels then
        // attach to their entries in place.
        register_operation_descriptions();
        register_adjust_ops();
        // The document-command families.
        register_layer_commands();
        install_core_file_services();
    });
}

}  // namespace orvane
