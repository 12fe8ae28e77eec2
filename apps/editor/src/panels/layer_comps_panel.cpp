/*
 * Lists the comps of the active document, and after all the controls are drawn turns what was
 * clicked into a queued command. The rows, the name field and the buttons report into locals, and
 * a row click is looked at before "create" and "create" before "remove", so one frame acts on one
 * of them. The applied index, the picked rows and the proposed name stay in app.layer_comps
 * between frames.
 */
#include "panels/layer_comps_panel.h"

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/command_text_arg.h"
#include "base/text/text_lookup.h"
#include "base/utf8.h"
#include "canvas/core_session.h"
#include "panels/dock_metrics.h"
#include "panels/named_list_rows.h"
#include "ui/colours.h"
#include "ui/control_rects.h"

namespace orvane {

void LayerCompsPanel::draw(App& app) {
    const DocView* view = app.active_view();
    const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return;
    LayerCompChoice& choice = app.layer_comps;
    std::vector<std::string> names;
    for (const LayerComp& c : core->session().document.comps) names.push_back(c.name);

    ImGui::BeginGroup();
    std::optional<size_t> clicked;
    for (size_t i = 0; i < names.size(); ++i) {
        ImGui::PushID(int(i));
        const bool applied = choice.applied == i;
        // The binary search needs `picked` in ascending order, so code that changes it must keep
        // it sorted.
        const bool picked = std::binary_search(choice.picked.begin(), choice.picked.end(), i);
        ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(applied ? kEmphasisText : kNormalText));
        const std::string row = std::string(applied ? "\u25B6 " : "\u25B8 ") + names[i];
        // After "###" the ID no longer depends on the arrow or the name, so a rename or a new mark
        // keeps the row's identity; PushID tells the rows apart.
        if (ImGui::Selectable((row + "###comp").c_str(), picked)) clicked = i;
        note_control_rect("comps." + std::to_string(i));
        ImGui::PopStyleColor();
        ImGui::PopID();
    }
    if (names.empty()) draw_named_list_hint(translate("Layer comps remember which layers are visible"));
    ImGui::Dummy(ImVec2(0.f, 6.f));
    std::string& name = choice.new_name;
    if (name.empty()) name = translate("Layer Comp") + " " + std::to_string(names.size() + 1);
    // The applied index can outlast its comp, so it is checked against the present list.
    const bool can_delete = choice.applied && *choice.applied < names.size();
    bool create = false, remove = false;
    layer_comps_menu(name, can_delete, create, remove);
    ImGui::EndGroup();

    if (clicked) {
        const ImGuiIO& io = ImGui::GetIO();
        if (pick_layer_comp(choice, *clicked, io.KeyCtrl || io.KeySuper, io.KeyShift))
            app.input.pending_commands.push_back("layer_comps.apply." + std::to_string(*clicked));
    } else if (create) {
        // The field empties, so the next frame proposes the next number.
        const std::string typed(trim_white_space(name));
        name.clear();
        app.input.pending_commands.push_back("layer_comps.new." + text_as_command_arg(typed));
    } else if (remove) {
        // Copied first, as the reset clears the index the command needs.
        const std::optional<size_t> was = choice.applied;
        choice.applied.reset();
        if (was) app.input.pending_commands.push_back("layer_comps.delete." + std::to_string(*was));
    }
}

}  // namespace orvane
