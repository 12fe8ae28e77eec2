#pragma once
// The Plug-ins popup, drawn with the frame's windows while it is open.

namespace orvane {

class App;

void draw_plugins_popup(App& app);

}  // namespace orvane
