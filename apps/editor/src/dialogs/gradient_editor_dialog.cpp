/*
 * Draws the Gradient Editor and hands its result to the Gradient tool. Every part of the window
 * works on the one state_: a tile replaces its gradient, the stops bar and the stop fields share
 * its gradient and selection, and the buttons leave at most one library request in it. draw
 * empties that request and runs it after the widgets, then returns an answer; the tool's gradient
 * changes only in commit. The library is outside state_, so Cancel does not take back a gradient
 * added with New.
 */
#include "dialogs/gradient_editor_dialog.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_widgets.h"
#include "dialogs/gradient_library_action.h"
#include "dialogs/gradient_stops_bar.h"
#include "model/gradient_library.h"
#include "model/gradient_record.h"
#include "ui/gradient_swatch.h"

namespace orvane {
namespace {

constexpr float kBodyWidth = 520.f;
constexpr float kTilesWidth = 400.f;
constexpr float kTilesMaxHeight = 120.f;
constexpr float kTile = 34.f;
constexpr float kTileGap = 4.f;
constexpr float kButtonColumn = 96.f;
constexpr float kPlainButtonHeight = 24.f;
constexpr float kNameWidth = 320.f;
constexpr float kKindComboWidth = 100.f;
constexpr float kFieldWidth = 70.f;
constexpr std::array<const char*, 3> kStopKinds = {"User Color", "Foreground", "Background"};

Rgb rgb_of(const std::array<float, 3>& c) { return Rgb{c[0], c[1], c[2]}; }

// A field of value × 100 with "%", 0 … 100; true when it changed.
bool percent_field(const char* id, float& value) {
    // The value is written back only on a change, so an untouched field keeps its exact float
    // instead of one passed through × 100 and ÷ 100. AlwaysClamp holds typed numbers to the range
    // too.
    float shown = value * 100.f;
    ImGui::SetNextItemWidth(kFieldWidth);
    if (!ImGui::DragFloat(id, &shown, 1.f, 0.f, 100.f, "%.0f%%", ImGuiSliderFlags_AlwaysClamp)) return false;
    value = shown / 100.f;
    return true;
}

// The colon is added after the lookup, so the translation key is the bare English word.
void label(const char* english) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted((translate(english) + ":").c_str());
    ImGui::SameLine();
}

// The library's gradients as tiles, wrapped in a 400-px area at most 120 px high.
void draw_library_tiles(GradientEditorState& state) {
    const std::vector<Gradient> library = gradient_library_snapshot();
    // The last tile of a row needs no gap, hence the extra gap in the sum: 404 / 38 gives 10
    // tiles, which take 376 of the 400 px.
    const size_t per_row = size_t((kTilesWidth + kTileGap) / (kTile + kTileGap));
    const size_t rows = (library.size() + per_row - 1) / std::max<size_t>(per_row, 1);
    // 25 gradients make 3 rows, 3 × 38 − 4 = 110 px; a fourth row would need 148 px, so the area
    // stops at 120 and scrolls.
    const float content = rows == 0 ? 0.f : float(rows) * (kTile + kTileGap) - kTileGap;
    ImGui::BeginChild("##gradient_tiles", ImVec2(kTilesWidth, std::min(content, kTilesMaxHeight)), false);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kTileGap, kTileGap));
    for (size_t i = 0; i < library.size(); ++i) {
        if (i % per_row != 0) ImGui::SameLine();
        // Every tile uses the same button name, so the index is what tells them apart.
        ImGui::PushID(int(i));
        if (ImGui::InvisibleButton("##tile", ImVec2(kTile, kTile))) {
            state.gradient = library[i];
            // The old selection may name a stop the new gradient does not have, so it goes back to
            // the first colour stop.
            state.selection = {StopSelectionKind::Color, 0};
        }
        // The swatch is painted over the invisible button, whose rectangle ImGui reports only
        // until the next item is submitted.
        ui::paint_gradient_swatch(*ImGui::GetWindowDrawList(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                                  library[i], state.foreground, state.background, int32_t(state.method));
        // The name goes through "%s" so that a percent sign in it is not read as a format.
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate(library[i].name).c_str());
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
    ImGui::EndChild();
}

}  // namespace

Gradient tool_gradient_of(const App& app) {
    return app.tool_options.tool_gradient.value_or(builtin_basic_gradient(0));
}

// The selection keeps its default, the first colour stop, so the colour row is live when the
// editor opens on a gradient that has one.
GradientEditorState GradientEditorDialog::opening_state(const App& app) {
    GradientEditorState state;
    state.gradient = tool_gradient_of(app);
    state.foreground = rgb_of(app.tools.foreground);
    state.background = rgb_of(app.tools.background);
    // A negative method becomes 0 before the cast; −1 would otherwise turn into 4294967295.
    state.method = uint32_t(std::max(app.tool_options.gradient_method, 0));
    return state;
}

std::string GradientEditorDialog::title() const { return translate("Gradient Editor"); }

// Each row edits a copy of its stop, writes it back and sorts the list again. The rows need
// different selection kinds, so at most one is live, and a selected mid-point leaves both
// disabled.
void draw_gradient_stops_section(GradientEditorState& state) {
    ImGui::TextUnformatted(translate("Stops").c_str());
    Gradient& g = state.gradient;
    const StopSelection sel = state.selection;
    // Deletion waits until the edited stop is written back and sorted, so that the selection names
    // the right stop when it goes.
    bool remove = false;

    // The index is checked as well as the kind, so an index past the list disables the row instead
    // of reading outside it.
    const bool opacity = sel.kind == StopSelectionKind::Opacity && sel.index < g.alpha_stops.size();
    AlphaStop alpha = opacity ? g.alpha_stops[sel.index] : AlphaStop{0.f, 0.5f, 1.f};
    // Both rows have a "##location" field and a "Delete" button; the pushed name keeps their ImGui
    // ids apart.
    ImGui::PushID("opacity");
    ImGui::BeginDisabled(!opacity);
    label("Opacity");
    percent_field("##alpha", alpha.alpha);
    ImGui::SameLine();
    label("Location");
    percent_field("##location", alpha.pos);
    ImGui::SameLine();
    // With two stops left Delete is off, the same limit that delete_selected_stop keeps.
    ImGui::BeginDisabled(g.alpha_stops.size() < 3);
    if (ImGui::Button(translate("Delete").c_str())) remove = true;
    ImGui::EndDisabled();
    ImGui::EndDisabled();
    ImGui::PopID();
    if (opacity) {
        g.alpha_stops[sel.index] = alpha;
        // A stop moved past a neighbour changes its index: with stops at 0, 0.2, 0.5 and 1, taking
        // the second to 0.6 moves the selection from 1 to 2.
        state.selection.index = sort_stops_pinned(g.alpha_stops, sel.index);
    }

    const bool colour = sel.kind == StopSelectionKind::Color && sel.index < g.stops.size();
    GradientStop stop = colour ? g.stops[sel.index] : GradientStop{};
    ImGui::PushID("colour");
    ImGui::BeginDisabled(!colour);
    label("Color");
    // Kinds 1 and 2 show the state's copies of the foreground and background, not the colour
    // stored in the stop.
    const Rgb shown = stop.kind == 1 ? state.foreground : stop.kind == 2 ? state.background : stop.color;
    float picked[3] = {shown.r, shown.g, shown.b};
    if (ImGui::ColorEdit3("##colour", picked, ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoLabel)) {
        stop.color = Rgb{picked[0], picked[1], picked[2]};
        // Picking a colour turns a foreground or background stop into one with its own colour;
        // otherwise the pick would not show.
        stop.kind = 0;
    }
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kKindComboWidth);
    const size_t kind = stop.kind < kStopKinds.size() ? stop.kind : 0;
    // Choosing a kind leaves the stored colour alone, so going back to User Color brings it back.
    if (ImGui::BeginCombo("##gradient-stop-kind", translate(kStopKinds[kind]).c_str())) {
        for (size_t k = 0; k < kStopKinds.size(); ++k)
            if (ImGui::Selectable(translate(kStopKinds[k]).c_str(), k == kind)) stop.kind = uint8_t(k);
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    label("Location");
    percent_field("##location", stop.pos);
    ImGui::SameLine();
    ImGui::BeginDisabled(g.stops.size() < 3);
    if (ImGui::Button(translate("Delete").c_str())) remove = true;
    ImGui::EndDisabled();
    ImGui::EndDisabled();
    ImGui::PopID();
    if (colour) {
        g.stops[sel.index] = stop;
        state.selection.index = sort_stops_pinned(g.stops, sel.index);
    }
    if (remove) delete_selected_stop(state);
}

DialogAnswer GradientEditorDialog::draw(App& app) {
    DialogAnswer answer = DialogAnswer::Open;
    ImGui::BeginGroup();
    // An item without height that holds the group at the full body width.
    ImGui::Dummy(ImVec2(kBodyWidth, 0.f));
    // The presets row: the library's tiles, then the button column.
    draw_library_tiles(state_);
    ImGui::SameLine(0.f, 8.f);
    ImGui::BeginGroup();
    if (dialog_button(true, translate("OK")).clicked) answer = DialogAnswer::Commit;
    if (dialog_button(true, translate("Cancel")).clicked) answer = DialogAnswer::Cancel;
    if (ImGui::Button(translate("Import\xE2\x80\xA6").c_str(), ImVec2(kButtonColumn, kPlainButtonHeight)))
        state_.library_action = GradientLibraryAction::Import;
    if (ImGui::Button(translate("Export\xE2\x80\xA6").c_str(), ImVec2(kButtonColumn, kPlainButtonHeight)))
        state_.library_action = GradientLibraryAction::Export;
    ImGui::EndGroup();
    ImGui::Dummy(ImVec2(0.f, 8.f));
    label("Name");
    ImGui::SetNextItemWidth(kNameWidth);
    edit_text("##gradient_name", state_.gradient.name);
    ImGui::SameLine();
    if (ImGui::Button(translate("New").c_str())) {
        // The library gains a copy; the edited gradient stays as it is.
        append_library_gradients({gradient_normalized(state_.gradient)});
        // Only the request is noted here; it runs at the end of this draw, when the copy is
        // already in the library.
        state_.library_action = GradientLibraryAction::Save;
    }
    ImGui::Dummy(ImVec2(0.f, 6.f));
    label("Smoothness");
    percent_field("##smoothness", state_.gradient.smoothness);
    ImGui::Dummy(ImVec2(0.f, 8.f));
    // Drawn before the stop fields, so they show whatever the bar changed in the state in this
    // same frame.
    draw_gradient_stops_bar(state_, kBodyWidth);
    ImGui::Dummy(ImVec2(0.f, 8.f));
    draw_gradient_stops_section(state_);
    ImGui::EndGroup();
    // The library's request runs after the frame, also in the frame that closes the editor.
    if (const std::optional<GradientLibraryAction> action = std::exchange(state_.library_action, std::nullopt))
        run_gradient_library_action(app, *action);
    return answer;
}

// Only the gradient goes back to the tool; the colours and the method in the state were copies for
// previews.
void GradientEditorDialog::commit(App& app) {
    app.tool_options.tool_gradient = gradient_normalized(state_.gradient);
    app.set_active_tool("gradient");
}

}  // namespace orvane
