#pragma once
// The properties group's Libraries tab: a placeholder line between two gaps.
#include "panels/panel.h"

namespace orvane {

class LibrariesPanel final : public Panel {
public:
    std::string_view id() const override { return "libraries"; }
    std::string_view title() const override { return "Libraries"; }
    void draw(App& app) override;
};

}  // namespace orvane
