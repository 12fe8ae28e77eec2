#pragma once
// The Tool Presets flyout: named tool setups (tool, size, hardness, opacity, flow) kept in
// the settings; a click takes the preset's tool with its values.
#include <optional>
#include <string>
#include <string_view>

#include "panels/panel.h"

namespace orvane {

// The tool's catalogue name, translated; the id itself for a tool the catalogue lacks.
std::string tool_display_name(std::string_view tool);

class ToolPresetsPanel final : public Panel {
public:
    std::string_view id() const override { return "tool_presets"; }
    std::string_view title() const override { return "Tool Presets"; }
    void draw(App& app) override;

    // The panel's three actions, as its rows and buttons run them.
    void pick(App& app, size_t index);
    void add(App& app);
    void remove_selected(App& app);
    std::optional<size_t> selected() const { return selected_; }
    std::string& name_field() { return name_; }

private:
    std::optional<size_t> selected_;
    std::string name_;
};

}  // namespace orvane
