/*
 * Draws the options bar rows for the count and ruler tools afresh from the active view, keeping no
 * state between frames. Each row prints the view's figures and enables its buttons only when there
 * is something for them to act on. A click changes no marks or line here: it appends a command id
 * to the app's pending commands.
 */
#include "tools/count_ruler_options_bar.h"

#include <imgui.h>

#include <cmath>
#include <cstdio>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "ui/bar_separator.h"
#include "ui/colours.h"
#include "ui/number_text.h"

namespace orvane {

namespace {

constexpr uint32_t kEmphasis = 0xD6D6D6, kHint = 0x6E6E6E, kReadout = 0xB8B8B8;

std::string one_decimal(float v) { return fixed_number_text(double(v), 1); }

bool button(const char* label, const char* id, bool enabled) {
    ImGui::BeginDisabled(!enabled);
    // ImGui hides what follows ## but hashes it into the widget's identity, so the two buttons
    // labelled "Clear" stay distinct.
    const bool clicked = ImGui::Button((translate(label) + "##" + id).c_str()) && enabled;
    ImGui::EndDisabled();
    return clicked;
}

}  // namespace

std::string ruler_readout(const std::optional<std::array<float, 4>>& line) {
    std::string x, y, w, h, a, l;
    if (line) {
        const auto [x1, y1, x2, y2] = *line;
        const float dx = x2 - x1, dy = y2 - y1;
        x = one_decimal(x1), y = one_decimal(y1), w = one_decimal(dx), h = one_decimal(dy);
        // Document y grows downwards, so the negative factor makes an upward slope positive. A
        // line from (0, 0) to (30, -40) reads W 30.0, H -40.0, A 53.1 and L1 50.0.
        a = one_decimal(std::atan2(dy, dx) * -57.29578f);
        l = one_decimal(std::sqrt(dx * dx + dy * dy));
    }
    return "X: " + x + "  Y: " + y + "  W: " + w + "  H: " + h + "  A: " + a + "°  L1: " + l;
}

void draw_count_options(App& app) {
    const DocView* view = app.active_view();
    // Without an active view the count is 0, which also disables Clear.
    const size_t n = view ? view->count.size() : 0;
    ImGui::TextColored(ui::rgb_hex(kEmphasis), "%s: %zu", translate("Count").c_str(), n);
    ui::bar_separator();
    ImGui::TextColored(ui::rgb_hex(kHint), "%s", translate("Click to count; Alt-click removes a mark").c_str());
    ui::bar_separator();
    if (button("Clear", "count.clear", n > 0)) app.input.pending_commands.emplace_back("count.clear");
}

void draw_ruler_options(App& app) {
    // The read-out and the buttons follow the view's measured line.
    const DocView* view = app.active_view();
    std::optional<std::array<float, 4>> line;
    if (view && view->measure) {
        const auto& [start, end] = *view->measure;
        line = std::array<float, 4>{start.x, start.y, end.x, end.y};
    }
    ImGui::TextColored(ui::rgb_hex(kReadout), "%s", ruler_readout(line).c_str());
    ui::bar_separator();
    const bool enabled = line.has_value();
    if (button("Straighten Layer", "ruler.straighten", enabled)) app.input.pending_commands.emplace_back("ruler.straighten");
    ImGui::SameLine();
    if (button("Record Measurements", "ruler.record", enabled)) app.input.pending_commands.emplace_back("ruler.record");
    ImGui::SameLine();
    if (button("Clear", "ruler.clear", enabled)) app.input.pending_commands.emplace_back("ruler.clear");
}

}  // namespace orvane
