#pragma once
// A panel of the panel strip, shown as a flyout of its own size left of the strip. Its
// body is the panel's own class in its own file.
#include <memory>
#include <utility>

#include "panels/panel.h"

namespace orvane {

class StripPanel final : public Panel {
public:
    StripPanel(std::unique_ptr<Panel> body, float flyout_width, float flyout_height)
        : body_(std::move(body)), width_(flyout_width), height_(flyout_height) {}

    std::string_view id() const override { return body_->id(); }
    std::string_view title() const override { return body_->title(); }
    void draw(App& app) override { body_->draw(app); }
    float flyout_width() const { return width_; }
    float flyout_height() const { return height_; }

private:
    std::unique_ptr<Panel> body_;
    float width_, height_;
};

}  // namespace orvane
