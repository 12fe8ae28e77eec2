/*
 * Builds an operation dialog's record from the operation's spec and then changes its values as the
 * user works. After collect_dialog_param_values has filled the record, the other functions work
 * from it alone and need no spec. The values sit in one map by key, which may also hold keys no
 * spec lists. Both functions that alter a filled record's values set changed, which asks for a new
 * preview.
 */
#include "dialogs/op_dialog_record.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "base/json/json_number.h"
#include "base/text/text_lookup.h"

namespace orvane {

namespace {

// The window shows the title without its ellipsis, so a title whose row exists only in
// that form ("Transform Selection") is looked up by it.
std::string translated_title(std::string_view title) {
    constexpr std::string_view kEllipsis = "…";
    // A title that is itself a text key is translated whole, ellipsis included. Otherwise the
    // ellipsis is cut off by its length in bytes, the rest is translated and the ellipsis is put
    // back.
    if (is_text_key(title) || !title.ends_with(kEllipsis)) return translate(title);
    return translate(title.substr(0, title.size() - kEllipsis.size())) + std::string(kEllipsis);
}

}  // namespace

OpDialog collect_dialog_param_values(const OpSpec& spec, const ParamMap& initial) {
    OpDialog d;
    d.op_id = spec.id;
    d.title = translated_title(spec.title);
    d.specs = spec.params;
    for (const ParamSpec& p : d.specs) {
        const auto given = initial.find(p.key);
        d.values[p.key] = given != initial.end() ? given->second : p.default_value;
    }
    d.preview_available = spec.scope == "pixels" || spec.id == "layer.smart_filter.blending";
    if (spec.id == "select.select_and_mask") d.refine.emplace();
    if (spec.id == "filter.lens_correction") d.lens_page.emplace();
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

bool dialog_previews_live(const OpDialog& dialog) {
    return dialog.preview_available || dialog.op_id == "edit.fade";
}

JsonValue dialog_float_json(float v) {
    if (!std::isfinite(v)) return JsonValue();
    JsonNumber n = JsonNumber::from_f64(double(v));
    n.kind = JsonNumber::Kind::Float;
    // The text is made from the float itself: 0.1f widened to double would read
    // 0.10000000149011612.
    append_json_f32(n.text, v);
    return JsonValue::number(std::move(n));
}

ParamMap op_dialog_defaults(const OpDialog& dialog) {
    ParamMap out;
    for (const ParamSpec& p : dialog.specs) out[p.key] = p.default_value;
    return out;
}

void reset_op_dialog(OpDialog& dialog) {
    for (const ParamSpec& p : dialog.specs) dialog.values[p.key] = p.default_value;
    dialog.changed = true;
}

void add_color_range_sample(OpDialog& dialog, std::array<float, 3> rgb, float x, float y, bool shift, bool alt) {
    const uint32_t mode = shift ? 1u : alt ? 2u : dialog.sample_tool;
    // Stays 0 when replacing, and also when adding or subtracting while samples is missing, zero
    // or not a number. With samples at 2, a Shift pick writes the s2_ keys and sets samples to 3;
    // a replacing pick after it writes s0_ and sets samples to 1, while the s1_ and s2_ keys stay
    // in the map.
    uint32_t n = 0;
    if (mode == 0) {
        dialog.values["sample_r"] = rgb[0];
        dialog.values["sample_g"] = rgb[1];
        dialog.values["sample_b"] = rgb[2];
    } else if (const auto it = dialog.values.find("samples"); it != dialog.values.end() && it->second > 0.f) {
        // The cap keeps the conversion to uint32_t defined for huge values and n + 1 exact as a
        // float.
        n = uint32_t(std::min(it->second, 1e6f));  // truncated
    }
    const std::string prefix = "s" + std::to_string(n) + "_";
    dialog.values[prefix + "r"] = rgb[0];
    dialog.values[prefix + "g"] = rgb[1];
    dialog.values[prefix + "b"] = rgb[2];
    dialog.values[prefix + "x"] = x;
    dialog.values[prefix + "y"] = y;
    dialog.values[prefix + "add"] = mode == 2 ? 0.f : 1.f;
    dialog.values["samples"] = float(n + 1);
    dialog.changed = true;
}

}  // namespace orvane
