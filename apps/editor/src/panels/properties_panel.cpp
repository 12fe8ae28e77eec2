#include "panels/properties_panel.h"

#include <imgui.h>

namespace orvane {

void PropertiesPanel::draw(App&) { ImGui::Dummy(ImVec2(0.f, 60.f)); }

}  // namespace orvane
