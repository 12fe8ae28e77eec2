#pragma once
// The Color panel: the foreground colour over the background colour.
#include "panels/panel.h"

namespace orvane {

class ColorPanel final : public Panel {
public:
    std::string_view id() const override { return "color"; }
    std::string_view title() const override { return "Color"; }
    void draw(App& app) override;
};

}  // namespace orvane
