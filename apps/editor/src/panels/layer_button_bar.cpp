/*
 * Draws the strip of layer buttons and turns a click into a command id. The icon name ties the
 * parts together: it picks the picture, decides in draw_layers_button_bar whether a button opens a
 * menu, and selects the command in layer_bar_command. The fill and style buttons get their id from
 * a popup menu, the others from the current target count and selection. Either way the id is held
 * until the row is drawn and then pushed onto app.input.pending_commands, so the session is only
 * read here.
 */
#include "panels/layer_button_bar.h"

#include <imgui.h>

#include <array>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "panels/dock_metrics.h"
#include "panels/layer_icon_buttons.h"
#include "ui/colours.h"

namespace orvane {

namespace {

// Each row pairs a label with a command id; the "-" rows carry an empty id and so name no command.
constexpr CommandMenuEntry kFillAdjustment[] = {
    {"Solid Color…", "layer.fill.solid"},
    {"Gradient…", "layer.fill.gradient"},
    {"Pattern…", "layer.fill.pattern"},
    {"-", ""},
    {"Brightness/Contrast…", "layer.adjust.brightness_contrast"},
    {"Levels…", "layer.adjust.levels"},
    {"Curves…", "layer.adjust.curves"},
    {"Exposure…", "layer.adjust.exposure"},
    {"-", ""},
    {"Vibrance…", "layer.adjust.vibrance"},
    {"Hue/Saturation…", "layer.adjust.hue_saturation"},
    {"Color Balance…", "layer.adjust.color_balance"},
    {"Black & White…", "layer.adjust.black_white"},
    {"Photo Filter…", "layer.adjust.photo_filter"},
    {"Channel Mixer…", "layer.adjust.channel_mixer"},
    {"Color Lookup…", "layer.adjust.color_lookup"},
    {"-", ""},
    {"Invert", "layer.adjust.invert"},
    {"Posterize…", "layer.adjust.posterize"},
    {"Threshold…", "layer.adjust.threshold"},
    {"Gradient Map…", "layer.adjust.gradient_map"},
    {"Selective Color…", "layer.adjust.selective_color"},
};

constexpr CommandMenuEntry kLayerStyle[] = {
    {"Blending Options…", "layer.style.blending_options"},
    {"-", ""},
    {"Bevel & Emboss…", "layer.style.bevel_emboss"},
    {"Stroke…", "layer.style.stroke"},
    {"Inner Shadow…", "layer.style.inner_shadow"},
    {"Inner Glow…", "layer.style.inner_glow"},
    {"Satin…", "layer.style.satin"},
    {"Color Overlay…", "layer.style.color_overlay"},
    {"Gradient Overlay…", "layer.style.gradient_overlay"},
    {"Pattern Overlay…", "layer.style.pattern_overlay"},
    {"Outer Glow…", "layer.style.outer_glow"},
    {"Drop Shadow…", "layer.style.drop_shadow"},
};

// `icon` is also the key compared in layer_bar_command and the drawing loop, so renaming one means
// changing those comparisons too.
struct BarButton {
    const char* icon;
    const char* tooltip;
};
// Right to left.
constexpr std::array<BarButton, 7> kBar = {{{"delete", "Delete Layer"},
                                            {"new", "Create a new layer"},
                                            {"group", "Create a new group"},
                                            {"adjust", "Create new fill or adjustment layer"},
                                            {"mask", "Add a mask"},
                                            {"fx", "Add a layer style"},
                                            {"link", "Link layers"}}};

}  // namespace

// The spans point at arrays with static storage, so callers may keep them.
std::span<const CommandMenuEntry> fill_adjustment_menu_entries() { return kFillAdjustment; }
std::span<const CommandMenuEntry> layer_style_menu_entries() { return kLayerStyle; }

// Returns nothing for the two menu icons, for an unknown name and for "link" with fewer than two
// targets. "group" wraps the targets from two up; with none or one it names the plain new group
// command.
std::optional<std::string> layer_bar_command(std::string_view icon, size_t targets, bool has_selection) {
    if (icon == "delete") return "layer.delete.layer";
    if (icon == "new") return "layer.new.layer";
    if (icon == "group") return targets >= 2 ? "layer.new.group_from_layers" : "layer.new.group";
    if (icon == "mask") return has_selection ? "layer.mask.reveal_selection" : "layer.mask.reveal_all";
    if (icon == "link" && targets >= 2) return "layer.link";
    return std::nullopt;
}

std::optional<std::string> layer_bar_menu_button(const App& app, std::string_view icon, const std::string& tooltip) {
    // Keeps the "menu" and "entries" ids of the two menu buttons apart. The popup has to be opened
    // and drawn under the same pushed id, so PopID comes after the menu. Both ends of the view are
    // passed because it need not be null-terminated.
    ImGui::PushID(icon.data(), icon.data() + icon.size());
    ImGui::InvisibleButton("menu", ImVec2(kLayerIconButton, kLayerIconButton));
    if (ui::item_clicked()) ImGui::OpenPopup("entries");
    const bool hovered = ImGui::IsItemHovered();
    paint_layer_button_face(icon, hovered ? ImGui::GetColorU32(ui::rgb_hex(kHoverFill)) : 0,
                            ImGui::GetColorU32(ui::rgb_hex(kNormalText)));
    if (hovered) ImGui::SetTooltip("%s", tooltip.c_str());
    // Comes after the tooltip, since the next window begun takes this position and the tooltip is
    // a window too. It hangs the menu from the button's lower left corner when it appears.
    ImGui::SetNextWindowPos(ImVec2(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y), ImGuiCond_Appearing);
    std::optional<std::string> chosen =
        draw_command_menu(app, "entries", icon == "fx" ? layer_style_menu_entries() : fill_adjustment_menu_entries());
    ImGui::PopID();
    return chosen;
}

void draw_layers_button_bar(App& app, size_t view_index, float x0, float x1) {
    if (view_index >= app.docs.documents.size()) return;
    DocView& view = app.docs.documents[view_index];
    // A session of another kind gives null, and the bar then draws nothing and takes no space.
    auto* core = dynamic_cast<CoreDocumentSession*>(view.session.get());
    if (!core) return;
    const EditSession& session = core->session();
    const size_t targets = session.target_layer_ids().size();
    const bool has_selection = session.document.selection.has_value();

    const ImVec2 top(x0, ImGui::GetCursorScreenPos().y);
    ImGui::GetWindowDrawList()->AddRectFilled(top, ImVec2(x1, top.y + kButtonBarHeight),
                                              ImGui::GetColorU32(ui::rgb_hex(kStripFill)));
    // Stored anew on each draw, so the rectangle follows the strip when the panel moves or
    // resizes.
    app.layers_panel.button_bar = {x0, top.y, x1, top.y + kButtonBarHeight, {}};
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4.f, ImGui::GetStyle().ItemSpacing.y));
    const float gap = ImGui::GetStyle().ItemSpacing.x;
    const float y = top.y + (kButtonBarHeight - kLayerIconButton) / 2.f;
    std::optional<std::string> queued;
    for (size_t i = 0; i < kBar.size(); ++i) {
        const BarButton& b = kBar[i];
        const std::string_view icon = b.icon;
        // Index 0 sits at the right margin and each further button moves left by one button width
        // plus the gap of 4 pushed above.
        ImGui::SetCursorScreenPos(ImVec2(x1 - kButtonBarMargin - kLayerIconButton - float(i) * (kLayerIconButton + gap), y));
        const std::string tip = translate(b.tooltip);
        if (icon == "adjust" || icon == "fx") {
            if (auto chosen = layer_bar_menu_button(app, icon, tip)) queued = std::move(chosen);
            continue;
        }
        const IconButtonResponse r =
            icon == "link" ? layer_bar_button_enabled(icon, tip, targets >= 2) : layer_bar_button(icon, tip);
        if (r.clicked)
            if (auto id = layer_bar_command(icon, targets, has_selection)) queued = std::move(id);
    }
    ImGui::PopStyleVar();
    // The row ends under the bar, at its left.
    ImGui::SetCursorScreenPos(ImVec2(x0, top.y + kButtonBarHeight));
    // An empty item makes ImGui count the cursor move in the window's content size.
    ImGui::Dummy(ImVec2(0.f, 0.f));
    // Queued after the loop, when the references into the document and session are no longer
    // needed. At most one command leaves per draw.
    if (queued) app.input.pending_commands.push_back(std::move(*queued));
}

}  // namespace orvane
