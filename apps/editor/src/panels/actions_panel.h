#pragma once
// The Actions flyout's body: the recorded actions, the steps of the selected one with
// their on/off and dialog boxes, and the row of recording, playing and file buttons.
#include <string>

#include "model/action.h"
#include "panels/panel.h"

namespace orvane {

struct CommandMenu;

// A step's label: a foreign step's name with " (Photoshop)"; else the Photoshop event's
// name; else the first menu item with the id as "Menu: Label" (submenus searched before
// the menu's own items, trailing "…" dropped); else the id itself.
std::string action_step_label(const ActionStep& step, const std::vector<CommandMenu>& menus);

class ActionsPanel final : public Panel {
public:
    std::string_view id() const override { return "actions"; }
    std::string_view title() const override { return "Actions"; }
    void draw(App& app) override;
};

}  // namespace orvane
