#pragma once
// The dock's icon strip: the collapse toggle, then a button per panel (History,
// Navigator, Histogram, Info, then the docked panels) that opens or closes its flyout.
#include <cstdint>
#include <string>

namespace orvane {

class App;

enum class StripIcon : uint8_t { Toggle, Panel };

// A square button of `side` at the cursor: #3D3D3D behind a #D6D6D6 icon when selected,
// #292929 under the pointer, else no fill and a #B8B8B8 icon; the tooltip while hovered.
// The toggle's icon shows `collapsed`; a panel's its kind.
bool dock_panel_icon_button(const char* id, float side, bool selected, const std::string& tooltip, StripIcon icon,
                            uint8_t kind, bool collapsed);

// The strip's content in the current window.
void draw_panel_strip(App& app);

}  // namespace orvane
