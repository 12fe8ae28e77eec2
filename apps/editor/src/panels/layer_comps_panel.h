#pragma once
// The Layer Comps flyout: the active document's comps, the one applied last marked; a
// click applies a comp, "+" records one under the name field's text, "Delete" removes the
// applied one. Each is a "layer_comps." command, one undo step.
#include <optional>
#include <string>
#include <string_view>

#include "panels/panel.h"

namespace orvane {

class LayerCompsPanel final : public Panel {
public:
    std::string_view id() const override { return "layer_comps"; }
    std::string_view title() const override { return "Layer Comps"; }
    void draw(App& app) override;

private:
    std::optional<size_t> applied_;
    std::string name_;
};

}  // namespace orvane
