#include "panels/color_panel.h"

#include <imgui.h>

#include <array>

#include "base/numeric.h"
#include "app/app.h"

namespace orvane {

void ColorPanel::draw(App& app) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 p = ImGui::GetCursorScreenPos();
    auto col = [](const std::array<float, 3>& c) {
        return ImGui::GetColorU32(ImVec4(clamp01(c[0]), clamp01(c[1]), clamp01(c[2]), 1.f));
    };
    dl->AddRectFilled(ImVec2(p.x + 12.f, p.y + 12.f), ImVec2(p.x + 36.f, p.y + 36.f), col(app.tools.background));
    dl->AddRectFilled(ImVec2(p.x, p.y), ImVec2(p.x + 24.f, p.y + 24.f), col(app.tools.foreground));
    ImGui::Dummy(ImVec2(40.f, 44.f));
}

}  // namespace orvane
