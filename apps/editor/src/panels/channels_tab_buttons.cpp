/*
 * Builds the row as a table of four buttons, right to left, and leaves drawing and click detection
 * to the shared button row.
 */
#include "panels/channels_tab_buttons.h"

#include <imgui.h>

#include <array>

#include "base/text/text_lookup.h"
#include "panels/panel_button_row.h"

namespace orvane {

std::optional<std::string> draw_channels_tab_buttons(float x0, float x1, std::optional<size_t> picked,
                                                     bool has_selection) {
    // Load and delete end their command id with the picked index: picking channel 2 gives
    // "layers.channel.load.2". With nothing picked the suffix is empty, and both buttons are
    // handed over as disabled.
    const std::string index = picked ? std::to_string(*picked) : std::string();
    // Right to left.
    const std::array<PanelRowButton, 4> row = {{
        {"delete", translate("Delete current channel"), picked.has_value(), "layers.channel.delete." + index,
         "channel.delete"},
        {"new", translate("Create new channel"), true, "layers.channel.new", "channel.new"},
        {"save", translate("Save selection as channel"), has_selection, "select.save", "channel.save"},
        {"load", translate("Load channel as selection"), picked.has_value(), "layers.channel.load." + index,
         "channel.load"},
    }};
    return draw_panel_button_row(x0, x1, row, ImGui::GetStyle().ItemSpacing.x);
}

}  // namespace orvane
