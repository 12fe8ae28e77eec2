#include "ops/op_registry.h"

#include <utility>

#include "ops/layer_style/style_params.h"

namespace orvane {

OpRegistry build_op_registry() {
    OpRegistry registry;
    for (OpSpec& spec : layer_style_param_specs()) registry.push_back(std::move(spec));
    return registry;
}

std::optional<OpSpec> find_filter_op_spec(std::string_view id) {
    for (OpSpec& spec : build_op_registry())
        if (spec.id == id) return std::move(spec);
    return std::nullopt;
}

}  // namespace orvane
