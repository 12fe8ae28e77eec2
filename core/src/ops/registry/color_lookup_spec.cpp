/*
 * Keeps one row for the whole run and converts it to a new OpSpec on each request; the look list
 * is handed over as a function, so the static row needn't be tied to one reading of the names.
 */
#include "ops/registry/color_lookup_spec.h"

#include "ops/layer_style/style_params.h"
#include "ops/registry/look_names.h"

namespace orvane {
namespace {

ParamSpec look_choice() { return choice_param("look", "3D LUT File", look_names(), 0.f); }

}  // namespace

const OpRow& color_lookup_row() {
    static const OpRow row{"image.adjust.color_lookup",
                           "Color Lookup…",
                           {LiveParam(&look_choice), op_rows::number("amount", "Amount", "%", 0, 100, 100)}};
    return row;
}

std::vector<OpSpec> color_lookup_op_spec() { return {op_spec_of(color_lookup_row(), "pixels")}; }

}  // namespace orvane
