#pragma once
// A panel of the panel strip, shown as a flyout of its own size left of the strip. Its
// body comes with the work of its panel; until then the flyout shows the title bar.
#include <string>

#include "panels/panel.h"

namespace orvane {

class StripPanel final : public Panel {
public:
    StripPanel(std::string id, std::string title, float flyout_width, float flyout_height)
        : id_(std::move(id)), title_(std::move(title)), width_(flyout_width), height_(flyout_height) {}

    std::string_view id() const override { return id_; }
    std::string_view title() const override { return title_; }
    void draw(App&) override {}
    float flyout_width() const { return width_; }
    float flyout_height() const { return height_; }

private:
    std::string id_, title_;
    float width_, height_;
};

}  // namespace orvane
