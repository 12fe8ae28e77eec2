#pragma once
// The white strip under the Brush Settings columns showing the preview stroke; painted
// again only when the change key differs from the stored picture's.
#include <string>

namespace orvane {

class App;

void draw_brush_preview_strip(App& app, const std::string& key);

}  // namespace orvane
