#pragma once
// The options bar's part while a type tool is active: family, style, size, anti-aliasing,
// alignment and colour, then the hint or Cancel and OK. It edits the type tool's options
// and runs "type.apply_options" when one changed, which carries them into the running
// edit or the active type layer.
#include <cstdint>
#include <string_view>

namespace orvane {

class App;

// Whether `tool` is one of the four type tools.
bool is_type_tool(std::string_view tool);

void draw_type_options_bar(App& app);

}  // namespace orvane
