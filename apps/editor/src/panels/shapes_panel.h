#pragma once
// The Shapes flyout: the ten built-in shapes and the shape presets as grids of cells; a
// click adds the shape as a new layer through its "window.shapes." command.
#include <vector>

#include "model/vec_path.h"
#include "panels/panel.h"

namespace orvane {

class ShapesPanel final : public Panel {
public:
    std::string_view id() const override { return "shapes"; }
    std::string_view title() const override { return "Shapes"; }
    void draw(App& app) override;

private:
    std::vector<VecPath> shown_presets_;  // the custom list the pictures were made from
};

}  // namespace orvane
