#include "dialogs/linked_params.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvane {

namespace {

struct LinkedPair {
    std::string_view op_id;
    std::string_view first;   // width
    std::string_view second;  // height
    std::string_view when;    // the switch that links them
};

constexpr std::array<LinkedPair, 1> kPairs = {{{"image.size", "width", "height", "constrain"}}};

// A switch that makes a pair of sizes count from the document's: Canvas Size's Relative.
// Turning it on or off rewrites the fields so that they still ask for the same canvas.
struct RelativePair {
    std::string_view op_id;
    std::string_view when;  // the switch
    std::array<std::string_view, 2> sizes;
};

constexpr std::array<RelativePair, 1> kRelative = {{{"image.canvas_size", "relative", {"width", "height"}}}};

const ParamSpec* spec_of(const OpDialog& d, std::string_view key) {
    for (const ParamSpec& s : d.specs)
        if (s.key == key) return &s;
    return nullptr;
}

float value_or_nan(const OpDialog& d, std::string_view key) {
    const auto it = d.values.find(std::string(key));
    return it == d.values.end() ? NAN : it->second;
}

}  // namespace

void follow_linked_param(OpDialog& dialog, std::string_view changed) {
    for (const RelativePair& rel : kRelative) {
        if (dialog.op_id != rel.op_id || changed != rel.when) continue;
        const bool relative = value_or_nan(dialog, rel.when) >= 0.5f;
        for (std::string_view key : rel.sizes) {
            const ParamSpec* size = spec_of(dialog, key);
            const float v = value_or_nan(dialog, key);
            if (!size || !std::isfinite(v)) continue;
            // The document's size, which the dialog opened on.
            const float document = size->default_value;
            dialog.values[size->key] = std::clamp(relative ? v - document : v + document, size->min, size->max);
        }
    }
    for (const LinkedPair& pair : kPairs) {
        if (dialog.op_id != pair.op_id || (changed != pair.first && changed != pair.second)) continue;
        if (!(value_or_nan(dialog, pair.when) >= 0.5f)) continue;
        const ParamSpec* first = spec_of(dialog, pair.first);
        const ParamSpec* second = spec_of(dialog, pair.second);
        if (!first || !second) continue;
        // The proportion of the document, which the dialog opened on.
        const float w = first->default_value, h = second->default_value;
        if (!(w > 0.f) || !(h > 0.f)) continue;
        const bool first_moved = changed == pair.first;
        const float moved = value_or_nan(dialog, changed);
        if (!std::isfinite(moved)) continue;
        const ParamSpec& follower = first_moved ? *second : *first;
        const float ratio = first_moved ? h / w : w / h;
        dialog.values[follower.key] = std::clamp(std::round(moved * ratio), follower.min, follower.max);
    }
}

}  // namespace orvane
