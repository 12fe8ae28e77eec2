#pragma once
// The Gradients tab: the hint, the library's groups and the command row.
#include "panels/panel.h"

namespace orvane {

class GradientsPanel final : public Panel {
public:
    std::string_view id() const override { return "gradients"; }
    std::string_view title() const override { return "Gradients"; }
    void draw(App& app) override;
};

}  // namespace orvane
