/*
 * Turns table rows into the registry's descriptions and supplies the short constructors the tables
 * are written with. op_spec_of asks each parameter row for its current ParamSpec;
 * described_op_entry uses it to describe a row either once or through a function that does so when
 * called.
 */
#include "ops/registry/op_rows.h"

#include <utility>

#include "ops/layer_style/style_params.h"

namespace orvane {

OpSpec op_spec_of(const OpRow& row, const std::string& scope) {
    OpSpec spec;
    spec.id = row.id;
    spec.title = row.title;
    spec.scope = scope;
    spec.params.reserve(row.params.size());
    for (const ParamRow& p : row.params) spec.params.push_back(p.now());
    return spec;
}

OpEntry described_op_entry(const OpRow& row) {
    bool live = false;
    for (const ParamRow& p : row.params) live = live || p.live;
    // With every parameter fixed the description cannot change, so it is made now and kept.
    if (!live) return fixed_op_entry(op_spec_of(row, "pixels"), NoKernel{});
    // The lambda copies the row, so the entry does not depend on the caller's row staying alive; a
    // call makes the live parameters again and reflects, for example, a map registered since.
    return OpEntry{row.id, [row] { return op_spec_of(row, "pixels"); }, NoKernel{}};
}

namespace op_rows {

ParamSpec number(std::string key, std::string label, std::string unit, float min, float max,
                 float default_value, float step) {
    return numeric_param(std::move(key), std::move(label), std::move(unit), min, max, default_value, step);
}

ParamSpec hidden(std::string key, float min, float max, float default_value, float step, std::string unit) {
    return numeric_param(std::move(key), "", std::move(unit), min, max, default_value, step);
}

ParamSpec choice(std::string key, std::string label, std::vector<std::string> options, float default_value) {
    return choice_param(std::move(key), std::move(label), make_option_list(std::move(options)), default_value);
}

ParamSpec choice(std::string key, std::string label, const OptionList& options, float default_value) {
    return choice_param(std::move(key), std::move(label), options, default_value);
}

ParamSpec no_yes(std::string key, std::string label, float default_value) {
    return choice_param(std::move(key), std::move(label), no_yes_options(), default_value);
}

}  // namespace op_rows
}  // namespace orvane
