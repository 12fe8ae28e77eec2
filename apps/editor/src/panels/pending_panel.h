#pragma once
// A panel whose body is not built yet: its id and title, and nothing under the title bar.
#include <string>
#include <utility>

#include "panels/panel.h"

namespace orvane {

class PendingPanel final : public Panel {
public:
    PendingPanel(std::string id, std::string title) : id_(std::move(id)), title_(std::move(title)) {}

    std::string_view id() const override { return id_; }
    std::string_view title() const override { return title_; }
    void draw(App&) override {}

private:
    std::string id_, title_;
};

}  // namespace orvane
