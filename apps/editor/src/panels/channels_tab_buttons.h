#pragma once
// The Channels tab's button row under its list: load the picked channel as the selection,
// save the selection as a channel, new channel and delete the picked one.
#include <cstddef>
#include <optional>
#include <string>

namespace orvane {

// Draws the row across [x0, x1] from the cursor down; the command id of the button clicked
// this frame ("layers.channel.load.<i>", "select.save", "layers.channel.new",
// "layers.channel.delete.<i>"), if any. Load and delete need a picked channel, save a
// selection.
std::optional<std::string> draw_channels_tab_buttons(float x0, float x1, std::optional<size_t> picked,
                                                     bool has_selection);

}  // namespace orvane
