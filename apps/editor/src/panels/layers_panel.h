#pragma once
// The Layers tab: the controls of the active row's layer, the rows of the active
// document's layers from the top of the stack down, and the drop of dragged rows.
#include "panels/panel.h"

namespace orvane {

class LayersPanel final : public Panel {
public:
    std::string_view id() const override { return "layers"; }
    std::string_view title() const override { return "Layers"; }
    void draw(App& app) override;
};

}  // namespace orvane
