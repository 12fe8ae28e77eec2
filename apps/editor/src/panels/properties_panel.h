#pragma once
// The Properties panel: room kept for the active layer's properties, which come with
// the layer work.
#include "panels/panel.h"

namespace orvane {

class PropertiesPanel final : public Panel {
public:
    std::string_view id() const override { return "properties"; }
    std::string_view title() const override { return "Properties"; }
    void draw(App& app) override;
};

}  // namespace orvane
