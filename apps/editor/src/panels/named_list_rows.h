#pragma once
// The pieces the Layer Comps and Tool Presets flyouts share: the hint shown while their
// list is empty, and the row under the list with the 150-px name field, "+" and "Delete".
#include <string>

namespace orvane {

// The hint in 10.5-px dimmed text on its own line.
void draw_named_list_hint(const std::string& text);

// The Layer Comps row over `name`: "+" ("Create New Layer Comp") sets `create`, "Delete"
// ("Delete Layer Comp"), enabled while a comp is `selected`, sets `remove`. Both flags
// are written every frame, true only in the frame of the click.
void layer_comps_menu(std::string& name, bool selected, bool& create, bool& remove);
// The same row for Tool Presets: "Create new tool preset", "Delete Tool Preset".
void tool_presets_menu(std::string& name, bool selected, bool& create, bool& remove);

}  // namespace orvane
