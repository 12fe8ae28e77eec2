#include "dialogs/op_dialog_record.h"

#include "base/text/text_lookup.h"

namespace orvane {

OpDialog collect_dialog_param_values(const OpSpec& spec, const ParamMap& initial) {
    OpDialog d;
    d.op_id = spec.id;
    d.title = translate(spec.title);
    d.specs = spec.params;
    for (const ParamSpec& p : d.specs) {
        const auto given = initial.find(p.key);
        d.values[p.key] = given != initial.end() ? given->second : p.default_value;
    }
    d.preview_available = spec.scope == "pixels";
    return d;
}

bool op_dialog_needed(const OpDialog& dialog) {
    if (dialog.op_id == "filter.distort.shear" || dialog.op_id == "image.adjust.curves" ||
        dialog.op_id == "layer.adjust.curves")
        return true;
    for (const ParamSpec& p : dialog.specs)
        if (!p.label.empty()) return true;
    return false;
}

}  // namespace orvane
