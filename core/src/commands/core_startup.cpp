#include "commands/core_startup.h"

#include <mutex>
#include <utility>

#include "commands/filter_commands.h"
#include "io/core_file_services.h"
#include "ops/adjust/adjust_ops.h"
#include "ops/blur_sharpen/blur_sharpen_ops.h"
#include "ops/layer_style/layer_style_ops.h"

namespace orvane {

void start_core(CoreServices services) {
    static std::once_flag once;
    std::call_once(once, [&] {
        set_core_services(std::move(services));
        // The operation families, in the registry's order; the layer-style entries end it.
        register_adjust_ops();
        register_layer_style_ops();
        // Kernels attach to the entries described above, in place.
        attach_blur_sharpen_kernels();
        // The document-command families.
        register_filter_commands();
        install_core_file_services();
    });
}

}  // namespace orvane
