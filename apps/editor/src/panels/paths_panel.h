#pragma once
// The Paths tab: one row per path of the active document (a click makes it the view's
// current path), or a hint while there are none, then the tab's button row.
#include "panels/panel.h"

namespace orvane {

class PathsPanel final : public Panel {
public:
    std::string_view id() const override { return "paths"; }
    std::string_view title() const override { return "Paths"; }
    void draw(App& app) override;
};

}  // namespace orvane
