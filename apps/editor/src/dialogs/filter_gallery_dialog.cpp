/*
 * Lets the user build a stack of effects and runs it as a single operation. The stack lives in
 * GalleryState; draw collects a frame's clicks and applies them after the controls are drawn, and
 * edits that alter the result go through touch, which marks the state dirty. preview waits for a
 * pause, flattens the stack into one parameter map and hands it to a background worker where the
 * session allows that; a quick first picture may show before the exact one arrives. Commit and
 * cancel both abandon the work in flight and end the preview, and commit then runs the operation
 * on the original pixels.
 */
#include "dialogs/filter_gallery_dialog.h"
#include "dialogs/gallery_lists.h"

#include <imgui.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "dialogs/dialog_controls.h"
#include "app/app.h"
#include "base/json/json_number.h"
#include "base/text/text_lookup.h"
#include "base/text/unicode_lower.h"
#include "canvas/core_session.h"
#include "canvas/display_textures.h"
#include "canvas/doc_view.h"
#include "canvas/preview_texels.h"
#include "commands/dialog_preview.h"
#include "dialogs/choice_lists.h"
#include "dialogs/op_commit_frame.h"
#include "dialogs/operation_dialog.h"
#include "gallery/gallery_stack_reader.h"
#include "layers/smart_filters.h"
#include "platform/run_log.h"
#include "platform/system.h"
#include "canvas/cursor_kind.h"
#include "image/initial_op_params.h"
#include "ops/op_registry.h"
#include "settings/settings.h"
#include "ui/colours.h"
#include "ui/layer_panel_icon.h"

namespace orvane {

namespace {

// How often a frame looks for a finished thumbnail.
constexpr double kThumbnailPollSeconds = 0.03;


// Names the operation for the preview, the commit and the recorded step, and is also the key by
// which gallery_snapshot finds the open dialog.
constexpr const char* kGalleryId = "filter.gallery";
constexpr double kPreviewPause = 0.12;                   // seconds without a change before the preview runs
constexpr double kPreviewWait = 0.13;                    // the frame asked for while the pause runs
constexpr double kPreviewPollSeconds = 0.03;             // how often a frame looks for the finished preview

// The filter's place in the core's list, or none for an id that is no gallery filter.
std::optional<size_t> gallery_index(std::string_view id) {
    const auto& ids = gallery_stack_ids();
    const auto found = std::find(ids.begin(), ids.end(), id);
    if (found == ids.end()) return std::nullopt;
    return size_t(found - ids.begin());
}

// Builds the controls for a filter from the session's initial parameters and the values last
// remembered for that filter in this dialog, or an empty map when it has none. Gives nothing when
// the filter has no initial parameters.
std::optional<OpDialog> new_gallery_effect_page(const GalleryState& state, const EditSession& session,
                                                const std::string& filter) {
    const std::optional<OpSpec> spec = initial_op_params(session, filter);
    if (!spec) return std::nullopt;
    const auto remembered = state.remembered.find(filter);
    return collect_dialog_param_values(*spec, remembered != state.remembered.end() ? remembered->second : ParamMap{});
}

// Both fields belong together: dirty makes preview run, and last_change restarts its pause. The
// time must come from ImGui's clock, which preview compares it with. An edit that changes the
// parameters without this call would not reach the preview.
void touch(GalleryState& state, double now) {
    state.dirty = true;
    state.last_change = now;
}

// A plain decimal index, with an optional leading "+".
std::optional<size_t> parse_index(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: "+3" gives 3, while "+", "-1", "3x" and a number too large
    // for size_t give nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}


}  // namespace

// The order here is the order of the headers in the list. Each prefix ends in a dot, so it matches
// a whole segment of an id. The views point at string literals and stay valid for the whole run.
const std::vector<std::pair<std::string_view, std::string_view>>& gallery_categories() {
    static const std::vector<std::pair<std::string_view, std::string_view>> categories = {
        {"Artistic", "filter.artistic."}, {"Brush Strokes", "filter.brush_strokes."}, {"Distort", "filter.distort."},
        {"Sketch", "filter.sketch."},     {"Stylize", "filter.stylize."},             {"Texture", "filter.texture."}};
    return categories;
}

// Sorted by the English title, so the tiles keep their order in every language; equal titles fall
// back to the id. A filter without a registered spec is left out.
std::vector<std::string> gallery_filters_in_category(std::string_view prefix) {
    std::vector<std::pair<std::string, std::string>> titled;  // (English title, id)
    for (std::string_view id : gallery_stack_ids())
        if (id.starts_with(prefix))
            if (const std::optional<OpSpec> spec = find_op_spec(id)) titled.emplace_back(spec->title, std::string(id));
    std::stable_sort(titled.begin(), titled.end());
    std::vector<std::string> ids;
    for (auto& [title, id] : titled) ids.push_back(std::move(id));
    return ids;
}

// Flattens the stack into the numbered keys that read_gallery_stack takes apart again. With two
// layers, n is 2; the lower layer writes e0, on0 and its own values under "0.", the upper one e1,
// on1 and "1.". The e value is the filter's position in gallery_stack_ids, so it has a meaning
// only against that list's order.
ParamMap gallery_dialog_params(const GalleryState& state) {
    ParamMap p;
    p["n"] = float(state.layers.size());
    for (size_t i = 0; i < state.layers.size(); ++i) {
        const GalleryEffectLayer& layer = state.layers[i];
        const std::string n = std::to_string(i);
        p["e" + n] = float(gallery_index(layer.filter_id).value_or(0));
        p["on" + n] = layer.enabled ? 1.f : 0.f;
        for (const auto& [key, value] : layer.page.values) p[n + "." + key] = value;
    }
    return p;
}

// Builds the new layers aside and swaps them in only if at least one survives, so a false return
// leaves the present layers and selection as they were. The remembered values are updated along
// the way; when a filter occurs twice, the later layer's values are the ones kept.
bool load_gallery_params(GalleryState& state, const EditSession& session, const ParamMap& params) {
    std::vector<GalleryEffectLayer> layers;
    for (const GalleryEffect& effect : read_gallery_stack(params)) {
        const std::optional<OpSpec> spec = initial_op_params(session, effect.op_id);
        if (!spec) continue;  // a filter the registry does not know is dropped
        state.remembered[effect.op_id] = effect.params;
        layers.push_back({collect_dialog_param_values(*spec, effect.params), effect.op_id, effect.enabled});
    }
    if (layers.empty()) return false;
    state.layers = std::move(layers);
    // The highest index is the top row of the layer list, so loading selects the top effect.
    state.selected = state.layers.size() - 1;
    return true;
}

// Opens the category that holds the selected layer's filter and leaves the others as they are. The
// search keeps a label from being listed twice.
void expand_selected_category(GalleryState& state) {
    if (state.selected >= state.layers.size()) return;
    const std::string& filter = state.layers[state.selected].filter_id;
    for (const auto& [label, prefix] : gallery_categories()) {
        if (!filter.starts_with(prefix)) continue;
        if (std::find(state.expanded.begin(), state.expanded.end(), label) == state.expanded.end())
            state.expanded.emplace_back(label);
        return;
    }
}

// Swaps the filter of the selected layer. Picking the filter it already has does nothing, so its
// edited values are not reset, and a filter whose page cannot be built leaves the layer alone.
void pick_gallery_filter(GalleryState& state, const EditSession& session, const std::string& filter, double now) {
    if (!gallery_index(filter) || state.selected >= state.layers.size()) return;
    GalleryEffectLayer& layer = state.layers[state.selected];
    if (layer.filter_id == filter) return;
    std::optional<OpDialog> page = new_gallery_effect_page(state, session, filter);
    if (!page) return;
    // Has to come before the assignment below, which overwrites the old id and values. Going from
    // one filter to another and back thus brings the earlier settings back.
    state.remembered[layer.filter_id] = layer.page.values;
    // The replaced layer is switched on even if its eye was off before.
    layer = {std::move(*page), filter, true};
    expand_selected_category(state);
    touch(state, now);
}

// Copies the selected layer, puts the copy directly above it and selects the copy. With layers A,
// B, C and A selected, the result is A, A, B, C with index 1 selected. At kMaxGalleryEffects
// nothing happens.
void new_gallery_effect_layer(GalleryState& state, double now) {
    if (state.selected >= state.layers.size() || state.layers.size() >= kMaxGalleryEffects) return;
    // A copy rather than a reference, since the insert below may move the vector's elements.
    GalleryEffectLayer copy = state.layers[state.selected];
    copy.enabled = true;
    state.layers.insert(state.layers.begin() + std::ptrdiff_t(state.selected + 1), std::move(copy));
    ++state.selected;
    touch(state, now);
}

// Keeps at least one layer, because draw indexes the selected layer without a check. After the
// erase the selection falls on the layer that was above, or on the new top one: deleting index 2
// of three selects 1, deleting index 0 keeps 0.
void delete_gallery_effect_layer(GalleryState& state, double now) {
    if (state.layers.size() < 2 || state.selected >= state.layers.size()) return;
    state.layers.erase(state.layers.begin() + std::ptrdiff_t(state.selected));
    state.selected = std::min(state.selected, state.layers.size() - 1);
    touch(state, now);
}

// Runs an action given as text, such as "eye.2", with the same functions the dialog's own controls
// use. An unknown action or an index outside the stack is ignored. Selecting does not call touch,
// since the selection is not part of the parameters.
void apply_gallery_action(GalleryState& state, const EditSession& session, std::string_view action, double now) {
    if (action.starts_with("pick.")) {
        pick_gallery_filter(state, session, std::string(action.substr(5)), now);
    } else if (action == "new") {
        new_gallery_effect_layer(state, now);
    } else if (action == "delete") {
        delete_gallery_effect_layer(state, now);
    } else if (action.starts_with("eye.")) {
        if (const auto i = parse_index(action.substr(4)); i && *i < state.layers.size()) {
            state.layers[*i].enabled = !state.layers[*i].enabled;
            touch(state, now);
        }
    } else if (action.starts_with("select.")) {
        if (const auto i = parse_index(action.substr(7)); i && *i < state.layers.size()) state.selected = *i;
    }
}

// Starts from the given stack or, when there is none or nothing in it can be loaded, from one
// layer with the first artistic filter. A requested filter then replaces the selected layer's.
// Gives nothing only when the default layer's page cannot be built.
std::optional<GalleryState> new_gallery_state(const EditSession& session, uint64_t view,
                                              const std::optional<ParamMap>& initial,
                                              const std::optional<std::string>& filter) {
    GalleryState state;
    state.view = view;
    state.preview_pane =
        new_preview_pane(session.document.width, session.document.height, kGalleryPaneWidth, kGalleryPaneHeight);
    if (!initial || !load_gallery_params(state, session, *initial)) {
        const std::vector<std::string> artistic = gallery_filters_in_category("filter.artistic.");
        const std::string first = artistic.empty() ? std::string("filter.artistic.cutout") : artistic.front();
        std::optional<OpDialog> page = new_gallery_effect_page(state, session, first);
        if (!page) return std::nullopt;
        state.layers.push_back({std::move(*page), first, true});
        state.selected = 0;
    }
    if (filter) pick_gallery_filter(state, session, *filter, 0.0);
    // Taken after the requested filter is in place, so Reset returns to the stack as the dialog
    // opened with it.
    state.initial_params = gallery_dialog_params(state);
    // The state starts dirty with its last change at time zero, so the opening stack is previewed
    // without an edit, and without a wait once ImGui's clock has passed the pause.
    state.dirty = true;
    state.last_change = 0.0;
    expand_selected_category(state);
    return state;
}

JsonValue FilterGalleryDialog::snapshot_values() const {
    JsonValue::Object members;
    for (const auto& [key, value] : gallery_dialog_params(state_))
        members.emplace_back(key, JsonValue::number(JsonNumber::from_f64(double(value))));
    return JsonValue::object(std::move(members));
}

std::string FilterGalleryDialog::title() const { return translate("Filter Gallery"); }

namespace {

// The controls' column: the button column flush right, the layer list and its buttons.
constexpr float kControlsWidth = 319.f;
constexpr float kColumnLead = 223.f;
constexpr float kLayerListWidth = 317.f;
const ImVec2 kListButton{24.f, 22.f};
constexpr uint32_t kListFill = 0x2E2E2E;
constexpr uint32_t kListOutline = 0x3D3D3D;
constexpr float kCategoryWidth = 294.f;  // 18 px, then three 88 px tiles 6 px apart
constexpr float kHeaderHeight = 24.f;
const ImVec2 kFilterTile{88.f, 86.f};
constexpr ImU32 kInk = IM_COL32(0xED, 0xED, 0xED, 255);
constexpr float kProgressGap = 8.f;  // between the pane's spinner and its progress line

// A category's header row: its triangle, folder and label; true when clicked.
bool category_header(const std::string& label, bool open) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    // The id uses the untranslated label, so it does not depend on the language.
    const bool clicked = ImGui::InvisibleButton(("##category " + label).c_str(), ImVec2(width, kHeaderHeight));
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    ImDrawList* list = ImGui::GetWindowDrawList();
    const float x = at.x, y = at.y + kHeaderHeight * 0.5f;
    // An open category's triangle points down, a closed one's to the right.
    if (open) list->AddTriangleFilled(ImVec2(x + 8.f, y - 3.f), ImVec2(x + 16.f, y - 3.f), ImVec2(x + 12.f, y + 3.f), kInk);
    else list->AddTriangleFilled(ImVec2(x + 9.f, y - 4.f), ImVec2(x + 15.f, y), ImVec2(x + 9.f, y + 4.f), kInk);
    list->AddRect(ImVec2(x + 22.f, y - 5.f), ImVec2(x + 38.f, y + 6.f), kInk, 2.f, 0, 1.2f);
    list->AddLine(ImVec2(x + 23.f, y - 7.f), ImVec2(x + 28.f, y - 7.f), kInk, 1.2f);
    const std::string shown = translate(label);
    list->AddText(ImVec2(x + 44.f, y - ImGui::GetTextLineHeight() * 0.5f), kInk, shown.c_str());
    return clicked;
}

// Without both a texture and its picture the tile gets an empty thumbnail.
GalleryThumbnail card_thumbnail(platform::TextureHandle texture, const ThumbnailImage* picture) {
    if (!texture || !picture) return {};
    return GalleryThumbnail{texture, picture->width, picture->height};
}

}  // namespace

// Reports a clicked tile through picked instead of changing the stack at once: current refers to
// the selected layer's own filter id, which must not change while the tiles are still being
// compared with it. Opening and closing categories does take effect here.
void FilterGalleryDialog::draw_categories(const std::string& current, std::optional<std::string>& picked) {
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0x2E, 0x2E, 0x2E, 255));
    ImGui::PushStyleColor(ImGuiCol_Border, IM_COL32(0x3D, 0x3D, 0x3D, 255));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 0.f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.f, 0.f));
    // The list's width inside the frame; the scroll bar comes beside it.
    ImGui::BeginChild("##gallery_categories", ImVec2(kCategoryWidth + ImGui::GetStyle().ScrollbarSize, 530.f), true);
    for (const auto& [label, prefix] : gallery_categories()) {
        const bool open = std::find(state_.expanded.begin(), state_.expanded.end(), label) != state_.expanded.end();
        // The click changes the stored list but not open, so the tiles appear or disappear in the
        // next frame.
        if (category_header(std::string(label), open)) {
            if (open) std::erase(state_.expanded, std::string(label));
            else state_.expanded.emplace_back(label);
        }
        if (!open) continue;
        const std::vector<std::string> filters = gallery_filters_in_category(prefix);
        for (size_t i = 0; i < filters.size(); ++i) {
            // The blank item and the spacing after it together make an 18 px indent whatever the
            // style's spacing is: with a spacing of 8 the blank is 10 wide. Every third tile
            // starts a new row, and a full row takes 18 + 3 * 88 + 2 * 6 = 294 px, which is
            // kCategoryWidth.
            if (i % 3 == 0) ImGui::Dummy(ImVec2(18.f - ImGui::GetStyle().ItemSpacing.x, kFilterTile.y));
            ImGui::SameLine(0.f, i % 3 == 0 ? ImGui::GetStyle().ItemSpacing.x : 6.f);
            const std::string& id = filters[i];
            if (gallery_effect_row(id, op_display_name(id), card_thumbnail(thumbnails_.texture(id), thumbnails_.picture(id)),
                                   id == current))
                picked = id;
        }
        ImGui::Dummy(ImVec2(0.f, 6.f));
    }
    ImGui::EndChild();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(2);
}

// Takes in finished pictures first, then draws the controls while only noting most clicks, and
// changes the stack at the end. Local references into the layers therefore stay valid while the
// controls are drawn.
DialogAnswer FilterGalleryDialog::draw(App& app) {
    DocView* view = app.active_view();
    auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return DialogAnswer::Cancel;  // the gallery needs its document in every frame
    EditSession& session = core->session();
    const double now = ImGui::GetTime();
    std::optional<std::string> picked;
    std::optional<size_t> eye_clicked, row_clicked;
    bool add = false, remove = false;

    // The pane follows each preview update, flattened on the pool; one thumbnail of an
    // open category is made per frame (windowless runs wait for both, so every run makes
    // the same ones).
    if (pane_render_.step(state_.preview_pane, session, state_.preview_count, app.canvas.textures,
                          app.run.settings_frozen, app.ending_threads))
        app.want_frame_after(kPreviewPollSeconds);
    // While thumbnails are being made the next frame comes soon, to take each as it ends.
    if (thumbnails_.step(session, state_.expanded, app.canvas.textures, app.run.settings_frozen))
        app.want_frame_after(kThumbnailPollSeconds);

    ImGui::BeginGroup();
    const ImVec2 pane_at = ImGui::GetCursorScreenPos();
    draw_preview_pane(state_.preview_pane);
    if (background_.busy() || pane_render_.busy()) {
        // The stack's picture is still being worked out: the window says so and stays live.
        app.tool_input.cursor = CursorKind::system(SystemCursor::Progress);
        // The spinner and its line are drawn over the pane; the cursor is put back here
        // afterwards, so the rest of the layout does not shift.
        const ImVec2 after = ImGui::GetCursorScreenPos();
        const float h = ImGui::GetFrameHeight();
        ImGui::SetCursorScreenPos(
            ImVec2(pane_at.x + (kGalleryPaneWidth - h) * 0.5f, pane_at.y + (kGalleryPaneHeight - h) * 0.5f));
        dialog_spinner();
        // Under it, what runs; the pane's picture is measured (its bands), the stack is not.
        const std::optional<float> drawn = background_.busy() ? std::nullopt : pane_render_.progress();
        // The percentage is cut, not rounded: a progress of 0.426 shows as 42. The clamp keeps it
        // between 0 and 100.
        const std::string line =
            drawn ? replace_placeholder(translate("Drawing the preview: {}% (Esc stops)"), "{}",
                                        std::to_string(int(std::clamp(*drawn, 0.f, 1.f) * 100.f)))
                  : translate("Working out the preview (Esc stops)");
        const ImVec2 text = ImGui::CalcTextSize(line.c_str());
        const ImVec2 at(std::round(pane_at.x + (kGalleryPaneWidth - text.x) * 0.5f),
                        std::round(pane_at.y + (kGalleryPaneHeight + h) * 0.5f + kProgressGap));
        ImDrawList* list = ImGui::GetWindowDrawList();
        list->AddRectFilled(ImVec2(at.x - 6.f, at.y - 3.f), ImVec2(at.x + text.x + 6.f, at.y + text.y + 3.f),
                            IM_COL32(0x1F, 0x1F, 0x1F, 0xE0), 3.f);
        list->AddText(at, kInk, line.c_str());
        ImGui::SetCursorScreenPos(after);
        app.want_frame_after(kSpinnerStepSeconds);
        // The status line says so too, as other work beside the frames does.
        app.messages.status = line;
        // Remembered so that clear_busy_status can tell this dialog's line from one written by
        // other code.
        busy_status_ = line;
    } else {
        clear_busy_status(app);
    }
    ImGui::EndGroup();
    ImGui::SameLine(0.f, 14.f);
    ImGui::BeginGroup();
    draw_categories(state_.layers[state_.selected].filter_id, picked);
    ImGui::EndGroup();
    ImGui::SameLine(0.f, 14.f);

    ImGui::BeginGroup();
    // The button column flush with the controls' right edge.
    const float lead = std::round((kColumnLead - ImGui::GetStyle().ItemSpacing.x) * 32.f) / 32.f;
    ImGui::Dummy(ImVec2(lead, 0.f));
    ImGui::SameLine();
    // With Alt held the second button resets the stack instead of cancelling.
    const bool alt = ImGui::GetIO().KeyAlt;
    DialogAnswer answer = dialog_column_button(alt ? "Reset" : "Cancel");
    // Reset loads the opening stack and turns the answer back to Open, as Cancel would close the
    // dialog.
    if (alt && answer == DialogAnswer::Cancel) {
        load_gallery_params(state_, session, state_.initial_params);
        touch(state_, now);
        answer = DialogAnswer::Open;
    }
    ImGui::Dummy(ImVec2(0.f, 6.f));
    // Every gallery filter by its name, in the order of the lower-cased names.
    std::vector<std::pair<std::string, std::string>> named;  // (lower-cased name, id)
    for (std::string_view id : gallery_stack_ids())
        if (initial_op_params(session, id)) named.emplace_back(unicode_lowercase(op_display_name(id)), std::string(id));
    std::sort(named.begin(), named.end());
    // Taken after Reset, which may replace the whole vector, and last used before the requests
    // below, which may insert or erase layers.
    GalleryEffectLayer& selected = state_.layers[state_.selected];
    ImGui::SetNextItemWidth(200.f);
    if (ImGui::BeginCombo("##gallery effect", op_display_name(selected.filter_id).c_str())) {
        std::vector<std::string> ids;
        for (const auto& entry : named) ids.push_back(entry.second);
        std::string chosen = selected.filter_id;
        if (operation_choice_list(ids, chosen)) picked = chosen;
        ImGui::EndCombo();
    }
    ImGui::Dummy(ImVec2(0.f, 8.f));
    ImGui::BeginChild("##gallery_page", ImVec2(kControlsWidth, 250.f), false);
    // Cleared first, so a set flag after the controls are drawn means an edit made in this frame.
    selected.page.changed = false;
    if (draw_operation_params(selected.page)) selected.page.changed = true;
    ImGui::EndChild();
    if (selected.page.changed) touch(state_, now);
    ImGui::Dummy(ImVec2(0.f, 8.f));
    // The effect layers, the top one first; a click in the eye's zone switches the layer.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.f, 0.f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.f, 0.f));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, 1.f);
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ui::rgb_hex(kListFill));
    ImGui::PushStyleColor(ImGuiCol_Border, ui::rgb_hex(kListOutline));
    ImGui::BeginChild("##gallery_layers", ImVec2(kLayerListWidth, 150.f), true);
    // The test comes before the decrement, so three layers are visited as 2, 1, 0 and the unsigned
    // index never wraps inside the body.
    for (size_t k = state_.layers.size(); k-- > 0;) {
        const GalleryRowClicks clicks = gallery_list_button(k, op_display_name(state_.layers[k].filter_id),
                                                            state_.layers[k].enabled, k == state_.selected);
        // A click on the eye switches the layer without also selecting it.
        if (clicks.eye) eye_clicked = k;
        else if (clicks.row) row_clicked = k;
    }
    ImGui::EndChild();
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(3);
    // Laid out from the right: the wastebasket at the edge, "+" to its left.
    const float right = ImGui::GetCursorPosX() + kControlsWidth;
    // Leaves room for two buttons and the gap between them; with a spacing of 8 the first starts
    // 56 px from the right edge. This has to follow the style pops above, since the layer list
    // sets the spacing to zero.
    ImGui::SetCursorPosX(right - 2.f * kListButton.x - ImGui::GetStyle().ItemSpacing.x);
    ImGui::BeginDisabled(state_.layers.size() >= kMaxGalleryEffects);
    if (ImGui::Button("+", kListButton)) add = true;
    ImGui::EndDisabled();
    // The flag lets the tooltip appear while the button is disabled as well.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", translate("New effect layer").c_str());
    ImGui::SameLine();
    ImGui::BeginDisabled(state_.layers.size() < 2);
    if (ImGui::Button("##gallery_delete", kListButton)) remove = true;
    ui::draw_layer_panel_icon(*ImGui::GetWindowDrawList(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), "delete",
                              ImGui::GetColorU32(ImGuiCol_Text));
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", translate("Delete effect layer").c_str());
    ImGui::EndDisabled();
    ImGui::EndGroup();

    // The requests of this frame, in a fixed order.
    if (picked) pick_gallery_filter(state_, session, *picked, now);
    // The pick has already been applied, so a new layer in the same frame would copy the filter
    // just picked.
    if (add) new_gallery_effect_layer(state_, now);
    if (remove) delete_gallery_effect_layer(state_, now);
    if (eye_clicked) apply_gallery_action(state_, session, "eye." + std::to_string(*eye_clicked), now);
    if (row_clicked) {
        // No touch here: selecting shows another page of controls but leaves the picture the same,
        // so no preview is needed.
        state_.selected = *row_clicked;
        expand_selected_category(state_);
    }
    return answer;
}

// Brings the shown preview up to date with the stack. Finished work is collected before the dirty
// test, because it usually arrives in frames without an edit. A session that can detach the work
// has it run in the background; otherwise the operation is previewed within this call.
void FilterGalleryDialog::preview(App& app) {
    take_background_preview(app);
    if (!state_.dirty) return;
    // Windowless runs preview at once; a person's edits wait for a pause.
    if (!app.run.settings_frozen && ImGui::GetCurrentContext() && ImGui::GetTime() - state_.last_change < kPreviewPause) {
        app.want_frame_after(kPreviewWait);  // the frame that ends the pause
        return;
    }
    // Cleared before the document is looked up, so a closed document is not tried again in every
    // frame.
    state_.dirty = false;
    const std::optional<size_t> index = app.index_of_view(state_.view);
    if (!index) return;
    DocView& view = app.docs.documents[*index];
    if (!view.session) return;
    const ParamMap params = gallery_dialog_params(state_);
    if (auto* core = dynamic_cast<CoreDocumentSession*>(view.session.get()))
        if (std::optional<DetachedPreview> work = core->detach_operation_preview(kGalleryId, params)) {
            // The layer shows the last finished stack until this one's first picture or
            // its pixels are ready.
            if (auto first = first_picture_work(app, view, *core, params))
                background_.submit(std::move(*work), std::move(first));
            else
                background_.submit(std::move(*work));
            // Asked for at once because a windowless run waits here for the result and so shows it
            // in the same frame; a windowed run sees to it that the next polling frame comes.
            take_background_preview(app);
            return;
        }
    const CommandOutcome out = view.session->preview_operation(kGalleryId, params);
    if (out.kind == CommandOutcome::Kind::Error) app.queue_message(out.error_message);
    // The pane's renderer is handed this count in draw, so it has to move with each new preview
    // for the pane to follow.
    ++state_.preview_count;
    view.mark_changed();
    app.want_frame_after(0.0);  // the pane renders the new preview
}

// Prepares the quick picture for the part of the document the pane shows and for the canvas's
// current zoom level. Gives an empty function, which the caller tests for, in a windowless run,
// without textures, or when the view draws more than the plain composite; the preview then runs
// without a first picture.
std::function<Result<std::shared_ptr<PreviewTexels>>()> FilterGalleryDialog::first_picture_work(
    App& app, DocView& view, CoreDocumentSession& core, const ParamMap& params) {
    if (app.run.settings_frozen || !app.canvas.textures) return {};
    const Document& doc = core.session().document;
    if (!view_draws_plain_composite(view)) return {};
    const auto [left, top, w, h] = preview_pane_rect(state_.preview_pane, doc.width, doc.height);
    return first_work_.work(core.session(), params, texture_level_for_zoom(view.zoom), Rect{left, top, w, h},
                            state_.preview_pane.zoom, view.reduced_layers.get());
}

// Puts the quick picture on the canvas and, when the work made one, in the pane while the exact
// stack is still being computed. It is dropped when the document has closed or its session is no
// longer in a dialog preview.
void FilterGalleryDialog::show_first_picture(App& app, std::shared_ptr<PreviewTexels> texels) {
    const std::optional<size_t> index = app.index_of_view(state_.view);
    if (!index) return;
    DocView& view = app.docs.documents[*index];
    auto* core = dynamic_cast<CoreDocumentSession*>(view.session.get());
    if (!core || !core->session().find_tool_state<DialogPreview>()) return;
    // The layer holds its original; the pixels of a stack shown before go off the frame.
    background_.let_go(core->take_back_shown_operation_preview());
    // Stored before the move below empties texels. Only a weak reference is kept, so the view
    // decides how long the pixels live while this dialog can still recognise them.
    first_picture_ = texels;
    show_preview_texels(view, std::move(texels));
    if (const std::shared_ptr<const GalleryFirstPane> pane = first_work_.pane())
        pane_render_.show_made(state_.preview_pane, pane->rect, pane->width, pane->height, pane->rgba,
                               app.canvas.textures, app.ending_threads);
    app.want_frame_after(0.0);
}

// Compares the objects themselves, so it turns false as soon as the view shows other texels or the
// first picture is gone.
bool FilterGalleryDialog::shows_first_picture(const DocView& view) const {
    const std::shared_ptr<const PreviewTexels> first = first_picture_.lock();
    return first && view.preview_texels == first;
}

// Texels that did not come from this dialog's first picture are left in the view.
void FilterGalleryDialog::drop_first_picture(DocView& view) {
    if (shows_first_picture(view)) drop_preview_texels(view);
}

// Shows what the worker has ready: first the quick picture, then the finished stack, which
// replaces it. While work goes on it asks for another frame, since no input may come to cause one.
// A result whose document has closed is discarded.
void FilterGalleryDialog::take_background_preview(App& app) {
    if (std::shared_ptr<PreviewTexels> first = background_.take_first()) show_first_picture(app, std::move(first));
    // Windowless runs wait for the newest stack, so their frame shows what a window shows
    // once the work is done.
    std::optional<FinishedPreview> done = background_.take(app.run.settings_frozen);
    if (background_.busy()) app.want_frame_after(kPreviewPollSeconds);
    if (!done) return;
    // Static, so the environment is read once per run.
    static const bool frame_log = platform::env_var("ORVANE_FRAME_LOG").has_value();
    // Adding a half before the cast rounds to the nearest millisecond: 0.0126 s is logged as 13
    // ms.
    if (frame_log)
        append_run_log_line(std::string("preview ") + kGalleryId + " " + std::to_string(int64_t(done->seconds * 1000.0 + 0.5)) + " ms");
    const std::optional<size_t> index = app.index_of_view(state_.view);
    if (!index) return;
    DocView& view = app.docs.documents[*index];
    auto* core = dynamic_cast<CoreDocumentSession*>(view.session.get());
    if (!core) return;
    if (!done->pixels.ok()) {
        // Without this the quick picture would stay on the canvas in place of a stack that failed.
        drop_first_picture(view);
        app.queue_message(done->pixels.error().user_message());
        return;
    }
    // When the session does not take the pixels, the quick picture stays and the preview count
    // does not move.
    if (!core->show_detached_operation_preview(done->layer, std::move(done->pixels).value())) return;
    // A first picture drawn whole on the canvas already stands in for this stack: the
    // canvas goes straight to the exact picture, without a stand-in of its own first.
    const bool first_drawn = shows_first_picture(view) && canvas_drawn(view);
    // first_drawn had to be worked out before this line, which removes the texels it looks at.
    drop_first_picture(view);
    ++state_.preview_count;
    view.mark_changed();
    // Set after mark_changed, so it records the counter as that call leaves it.
    if (first_drawn) view.stand_in_shown_at = view.change_counter;
    app.want_frame_after(0.0);  // the pane renders the new preview
}

// Returns the document to its state before the preview; commit and cancel both come through here.
// The shown pixels are taken back before the session's preview ends, so that the worker gets them
// to free. A document that has closed needs nothing beyond stopping the work.
void FilterGalleryDialog::end_preview(App& app) {
    // Work under way is stopped; its pixels never show.
    background_.clear();
    if (const std::optional<size_t> index = app.index_of_view(state_.view)) {
        DocView& view = app.docs.documents[*index];
        if (!view.session) return;
        // The shown stack's pixels (a whole layer's tiles) are freed off the frame.
        if (auto* core = dynamic_cast<CoreDocumentSession*>(view.session.get()))
            background_.let_go(core->take_back_shown_operation_preview());
        drop_first_picture(view);
        view.session->end_operation_preview();
        view.mark_changed();
    }
}

// The parameters are read first, then the preview is taken down, and only then does the operation
// run, so the effect is not applied on top of its own preview. The document is looked up after
// that and may be gone, in which case nothing is run or stored.
void FilterGalleryDialog::commit(App& app) {
    const ParamMap params = gallery_dialog_params(state_);
    clear_busy_status(app);
    // The run starts from the pixels of before the preview; the stack and the pane's
    // picture in flight end stopped on their own threads, not waited for.
    pane_render_.abandon(app.ending_threads);
    background_.abandon();
    end_preview(app);
    const std::optional<size_t> index = app.index_of_view(state_.view);
    if (!index || !app.docs.documents[*index].session) return;
    DocView& view = app.docs.documents[*index];
    // Editing an existing smart filter goes its own way and returns before the step is recorded
    // and the stack stored as the last one used.
    if (state_.smart_filter_index) return commit_smart_filter_edit(app, view, params);
    // On a large picture the stack is worked out beside the frames, from the same copy.
    if (!start_op_commit_work(app, view, kGalleryId, params)) {
        // Reached only when no background run was started, so the operation runs within this call.
        const CommandOutcome out = view.session->run_operation(kGalleryId, params);
        if (out.kind == CommandOutcome::Kind::Error) {
            app.queue_message(out.error_message);
            return;
        }
        if (out.kind != CommandOutcome::Kind::Done) return;
        view.mark_changed();
    }
    // Reached when the direct run is done or the background one has started. A direct run that
    // failed or did nothing has returned above, so it is neither recorded nor stored.
    app.record_action_step(kGalleryId, params);
    app.run.settings.gallery_last = params;
    app.save_settings_unless_frozen();
}

void FilterGalleryDialog::commit_smart_filter_edit(App& app, DocView& view, const ParamMap& params) {
    // The namespace is needed: the member function of the same name hides the free one. The index
    // is read without a check, so callers must have tested it, as commit does.
    orvane::commit_smart_filter_edit(app, view, *state_.smart_filter_index, kGalleryId, params);
}

// Clears the status only while it still shows this dialog's own line, so a message written since
// then stays. Commit and cancel call it as well as draw, because the dialog may close while work
// is still running.
void FilterGalleryDialog::clear_busy_status(App& app) {
    if (!busy_status_.empty() && app.messages.status == busy_status_) app.messages.status.clear();
    busy_status_.clear();
}

// Leaves the document as it was before the dialog opened and stores nothing.
void FilterGalleryDialog::cancel(App& app) {
    clear_busy_status(app);
    // The stack and the pane's picture in flight are not waited for: they end stopped on
    // their own threads, joined by the app once ended.
    background_.abandon();
    pane_render_.abandon(app.ending_threads);
    end_preview(app);  // the shown stack's pixels go on a thread the preview keeps until it ends
}

// Gives a default JsonValue when the gallery is not open. The layers are listed from the bottom
// up, the reverse of the list on screen, and current is an index into that order.
JsonValue gallery_snapshot(const App& app) {
    const auto* dialog = dynamic_cast<const FilterGalleryDialog*>(app.dialogs.find(kGalleryId));
    if (!dialog) return JsonValue();
    JsonValue::Array layers;
    for (const GalleryEffectLayer& layer : dialog->state().layers)
        layers.push_back(JsonValue::array({JsonValue::string(op_display_name(layer.filter_id)), JsonValue::boolean(layer.enabled)}));
    JsonValue::Object o;
    o.emplace_back("layers", JsonValue::array(std::move(layers)));
    o.emplace_back("current", JsonValue::number(JsonNumber::from_u64(dialog->state().selected)));
    o.emplace_back("thumbs", JsonValue::number(JsonNumber::from_u64(dialog->thumbnails().count())));
    return JsonValue::object(std::move(o));
}

// Opens the gallery on the active document, and does nothing without one or when its session is of
// another kind. The session's preview begins before the state is built; from then on each way out
// has to end it again.
void open_filter_gallery(App& app, const std::optional<std::string>& filter, const std::optional<ParamMap>& initial) {
    DocView* view = app.active_view();
    auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return;
    if (const Status begun = begin_dialog_preview(core->session(), kGalleryId); !begun.ok()) {
        app.queue_message(begun.error().user_message());
        return;
    }
    std::optional<GalleryState> state = new_gallery_state(core->session(), view->view_id, initial, filter);
    if (!state) {
        // No dialog will exist to end the preview through commit or cancel, so it is ended here.
        end_dialog_preview(core->session());
        return;
    }
    app.dialogs.open(std::make_unique<FilterGalleryDialog>(std::move(*state)));
}

}  // namespace orvane
