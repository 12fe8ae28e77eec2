#pragma once
// The Layer Comps flyout: the active document's comps, the one applied last marked and
// the picked ones lit; a click applies a comp and picks it alone, Ctrl and Shift pick more
// (app/layer_comp_choice.h), "+" records one under the name field's text, "Delete" removes
// the applied one. Each change is a "layer_comps." command, one undo step.
#include <string_view>

#include "panels/panel.h"

namespace orvane {

class LayerCompsPanel final : public Panel {
public:
    std::string_view id() const override { return "layer_comps"; }
    std::string_view title() const override { return "Layer Comps"; }
    void draw(App& app) override;
};

}  // namespace orvane
