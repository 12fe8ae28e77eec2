#pragma once

namespace orvane {

// Registers the ten layer-effect entries of layer_style_param_specs() into the
// operation table as descriptions without a kernel (the Layer Style dialog's
// vocabulary). register_operation_descriptions registers this family last, so these
// entries end the registry.
void register_layer_style_ops();

}  // namespace orvane
