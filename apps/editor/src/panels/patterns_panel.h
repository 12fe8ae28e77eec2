#pragma once
// The Patterns tab: the library's tiles, a hint while it is empty, and the command row.
#include "panels/panel.h"

namespace orvane {

class PatternsPanel final : public Panel {
public:
    std::string_view id() const override { return "patterns"; }
    std::string_view title() const override { return "Patterns"; }
    void draw(App& app) override;
};

}  // namespace orvane
