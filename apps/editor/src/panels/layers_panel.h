#pragma once
// The Layers panel: the active document's layers from the top of the stack down, the
// active one selected.
#include "panels/panel.h"

namespace orvane {

class LayersPanel final : public Panel {
public:
    std::string_view id() const override { return "layers"; }
    std::string_view title() const override { return "Layers"; }
    void draw(App& app) override;
};

}  // namespace orvane
