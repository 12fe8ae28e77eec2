#pragma once
// The Adjustments tab: three rows of icon buttons, each adding its adjustment layer.
#include <span>
#include <string_view>

#include "panels/panel.h"

namespace orvane {

struct AdjustmentEntry {
    std::string_view label;  // the hover text
    std::string_view key;    // the icon, and the command "layer.adjust." + key
};

// The rows top down (4, 7 and 6 entries).
std::span<const std::span<const AdjustmentEntry>> adjustment_button_rows();

class AdjustmentsPanel final : public Panel {
public:
    std::string_view id() const override { return "adjustments"; }
    std::string_view title() const override { return "Adjustments"; }
    void draw(App& app) override;
};

}  // namespace orvane
