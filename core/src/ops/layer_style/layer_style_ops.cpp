#include "ops/layer_style/layer_style_ops.h"

#include <utility>

#include "ops/layer_style/style_params.h"
#include "ops/op_table.h"

namespace orvane {

void register_layer_style_ops() {
    const std::vector<OpSpec> specs = layer_style_param_specs();
    for (size_t i = 0; i < specs.size(); ++i) {
        // Described afresh on every query: the gradient and pattern choices follow the libraries.
        register_op(OpEntry{specs[i].id, [i] { return std::move(layer_style_param_specs()[i]); }, NoKernel{}});
    }
}

}  // namespace orvane
