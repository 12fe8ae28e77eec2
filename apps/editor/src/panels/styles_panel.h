#pragma once
// The Styles flyout: a hint, the style presets grid in a scrolling area and the Import and
// Save buttons. A click styles the active layer and a secondary click on an imported style
// deletes it, both as commands.
#include "panels/panel.h"

namespace orvane {

class StylesPanel final : public Panel {
public:
    std::string_view id() const override { return "styles"; }
    std::string_view title() const override { return "Styles"; }
    void draw(App& app) override;
};

}  // namespace orvane
