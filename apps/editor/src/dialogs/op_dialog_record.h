#pragma once
// The state of one operation dialog: the operation's parameters, the values being
// edited and the few flags the driver reads; and the rule that tells whether an
// operation needs its dialog at all.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/param_map.h"
#include "model/param_spec.h"

namespace orvane {

struct OpDialog {
    std::string op_id;
    std::string title;             // the operation's title in the interface language
    std::vector<ParamSpec> specs;  // in the operation's order
    ParamMap values;               // one entry per parameter key
    bool preview_available = false;  // the operation works on pixels: it can be shown live
    bool preview = true;             // the "Preview" check box
    bool changed = true;             // values changed since the last preview: the first frame previews

    // The preview pane of a filter's dialog: 2 none; 0 shown around `pane_centre` (a
    // document point), not yet drawn; 1 drawn. A click on the document moves the centre.
    uint32_t pane_kind = 2;
    std::array<float, 2> pane_centre{0.f, 0.f};
    float pane_zoom = 1.f;

    // The dialog edits this smart filter of the target smart object (opened from the
    // Layers panel) instead of adding one.
    std::optional<uint64_t> smart_filter_index;
};

inline constexpr float kPreviewPaneSide = 206.f;

// The dialog of `spec` starting from `initial`: with an empty map every parameter takes
// its default, else each takes `initial`'s value when it has one, else its default;
// keys of `initial` that are not parameters are dropped.
OpDialog collect_dialog_param_values(const OpSpec& spec, const ParamMap& initial);

// Shear and the two Curves ids always open; any other operation only when at least one
// parameter has a label (an unlabelled parameter has no control).
bool op_dialog_needed(const OpDialog& dialog);

}  // namespace orvane
