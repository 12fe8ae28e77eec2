#pragma once
// The Plug-ins popup, drawn with the frame's windows while it is open, and action files.
#include <filesystem>

namespace orvane {

class App;

void draw_plugins_popup(App& app);

// Plays the actions of an Orvane action file (a list of actions, or one): its steps
// replace those still to play and the status says "Ran" and its name; anything else is
// the status "Not an Orvane action file".
void run_action_file(App& app, const std::filesystem::path& file);

}  // namespace orvane
