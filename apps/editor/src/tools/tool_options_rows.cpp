/*
 * Looks the active tool's name up in a fixed table and runs the matching drawer, so giving a tool
 * a row takes an entry here and a function that accepts the App.
 */
#include "tools/tool_options_rows.h"

#include <imgui.h>

#include <array>
#include <string_view>
#include <utility>

#include "tools/color_sampler_input.h"
#include "tools/crop_options_bar.h"
#include "tools/view_tool_options.h"

namespace orvane {

namespace {

using RowDrawer = void (*)(App&);

// One entry per tool that has a row.
constexpr std::array<std::pair<std::string_view, RowDrawer>, 6> kRows = {
    {{"crop", draw_crop_options},
     {"perspective_crop", draw_perspective_crop_options},
     {"color_sampler", draw_color_sampler_options},
     {"note", draw_note_options},
     {"rotate_view", draw_rotate_view_options},
     {"slice_select", draw_slice_select_options}}};

}  // namespace

void draw_tool_options_row(App& app) {
    for (const auto& [tool, draw] : kRows)
        if (app.tools.tool == tool) {
            // Runs only after a match, so a tool without a row leaves ImGui's layout cursor
            // untouched.
            ImGui::SameLine(0.f, 8.f);
            draw(app);
            return;
        }
}

}  // namespace orvane
