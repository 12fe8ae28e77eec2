#include "dialogs/filter_gallery_dialog.h"

#include <imgui.h>

#include <algorithm>
#include <charconv>

#include "app/app.h"
#include "base/json/json_number.h"
#include "base/text/text_lookup.h"
#include "base/text/unicode_lower.h"
#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "commands/dialog_preview.h"
#include "dialogs/operation_dialog.h"
#include "gallery/gallery_stack_reader.h"
#include "image/initial_op_params.h"
#include "ops/op_registry.h"
#include "settings/settings.h"

namespace orvane {

namespace {

constexpr const char* kGalleryId = "filter.gallery";
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026
constexpr double kPreviewPause = 0.12;                   // seconds without a change before the preview runs

// The filter's place in the core's list, or none for an id that is no gallery filter.
std::optional<size_t> gallery_index(std::string_view id) {
    const auto& ids = gallery_stack_ids();
    const auto found = std::find(ids.begin(), ids.end(), id);
    if (found == ids.end()) return std::nullopt;
    return size_t(found - ids.begin());
}

std::string without_ellipsis(std::string title) {
    while (title.ends_with(kEllipsis)) title.resize(title.size() - kEllipsis.size());
    return title;
}

// The filter's translated title without its trailing "…", or the id itself.
std::string display_name(std::string_view id) {
    const std::optional<OpSpec> spec = find_op_spec(id);
    return spec ? without_ellipsis(translate(spec->title)) : std::string(id);
}

std::optional<OpDialog> new_gallery_effect_page(const GalleryState& state, const EditSession& session,
                                                const std::string& filter) {
    const std::optional<OpSpec> spec = initial_op_params(session, filter);
    if (!spec) return std::nullopt;
    const auto remembered = state.remembered.find(filter);
    return collect_dialog_param_values(*spec, remembered != state.remembered.end() ? remembered->second : ParamMap{});
}

void touch(GalleryState& state, double now) {
    state.dirty = true;
    state.last_change = now;
}

// A plain decimal index, with an optional leading "+".
std::optional<size_t> parse_index(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

const CoreDocumentSession* core_of(const DocView* view) {
    return view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
}

}  // namespace

const std::vector<std::pair<std::string_view, std::string_view>>& gallery_categories() {
    static const std::vector<std::pair<std::string_view, std::string_view>> categories = {
        {"Artistic", "filter.artistic."}, {"Brush Strokes", "filter.brush_strokes."}, {"Distort", "filter.distort."},
        {"Sketch", "filter.sketch."},     {"Stylize", "filter.stylize."},             {"Texture", "filter.texture."}};
    return categories;
}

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
    state.selected = state.layers.size() - 1;
    return true;
}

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

void pick_gallery_filter(GalleryState& state, const EditSession& session, const std::string& filter, double now) {
    if (!gallery_index(filter) || state.selected >= state.layers.size()) return;
    GalleryEffectLayer& layer = state.layers[state.selected];
    if (layer.filter_id == filter) return;
    std::optional<OpDialog> page = new_gallery_effect_page(state, session, filter);
    if (!page) return;
    state.remembered[layer.filter_id] = layer.page.values;
    layer = {std::move(*page), filter, true};
    expand_selected_category(state);
    touch(state, now);
}

void new_gallery_effect_layer(GalleryState& state, double now) {
    if (state.selected >= state.layers.size()) return;
    GalleryEffectLayer copy = state.layers[state.selected];
    copy.enabled = true;
    state.layers.insert(state.layers.begin() + std::ptrdiff_t(state.selected + 1), std::move(copy));
    ++state.selected;
    touch(state, now);
}

void delete_gallery_effect_layer(GalleryState& state, double now) {
    if (state.layers.size() < 2 || state.selected >= state.layers.size()) return;
    state.layers.erase(state.layers.begin() + std::ptrdiff_t(state.selected));
    state.selected = std::min(state.selected, state.layers.size() - 1);
    touch(state, now);
}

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

std::optional<GalleryState> new_gallery_state(const EditSession& session, uint64_t view,
                                              const std::optional<ParamMap>& initial,
                                              const std::optional<std::string>& filter) {
    GalleryState state;
    state.view = view;
    if (!initial || !load_gallery_params(state, session, *initial)) {
        const std::vector<std::string> artistic = gallery_filters_in_category("filter.artistic.");
        const std::string first = artistic.empty() ? std::string("filter.artistic.cutout") : artistic.front();
        std::optional<OpDialog> page = new_gallery_effect_page(state, session, first);
        if (!page) return std::nullopt;
        state.layers.push_back({std::move(*page), first, true});
        state.selected = 0;
    }
    if (filter) pick_gallery_filter(state, session, *filter, 0.0);
    state.initial_params = gallery_dialog_params(state);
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

bool FilterGalleryDialog::begin_window() {
    const std::string title = translate("Filter Gallery") + "##filter_gallery";
    ImGui::OpenPopup(title.c_str());
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    return ImGui::BeginPopupModal(title.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize);
}

DialogAnswer FilterGalleryDialog::draw(App& app) {
    const CoreDocumentSession* core = core_of(app.active_view());
    if (!core) return DialogAnswer::Cancel;  // the gallery needs its document in every frame
    const EditSession& session = core->session();
    const double now = ImGui::GetTime();
    std::optional<std::string> picked;
    std::optional<size_t> eye_clicked, row_clicked;
    bool add = false, remove = false;

    // The filters by category; opening a category remembers it.
    ImGui::BeginGroup();
    ImGui::BeginChild("##gallery_categories", ImVec2(240.f, 420.f), true);
    for (const auto& [label, prefix] : gallery_categories()) {
        const bool open_now =
            std::find(state_.expanded.begin(), state_.expanded.end(), label) != state_.expanded.end();
        ImGui::SetNextItemOpen(open_now, ImGuiCond_Always);
        const bool open = ImGui::CollapsingHeader(translate(label).c_str());
        if (open != open_now) {
            if (open) state_.expanded.emplace_back(label);
            else std::erase(state_.expanded, std::string(label));
        }
        if (!open) continue;
        for (const std::string& id : gallery_filters_in_category(prefix)) {
            const bool current = state_.layers[state_.selected].filter_id == id;
            if (ImGui::Selectable((display_name(id) + "##" + id).c_str(), current)) picked = id;
        }
    }
    ImGui::EndChild();
    ImGui::EndGroup();
    ImGui::SameLine(0.f, 14.f);

    ImGui::BeginGroup();
    DialogAnswer answer = DialogAnswer::Open;
    if (ImGui::Button("OK", ImVec2(90.f, 0.f))) answer = DialogAnswer::Commit;
    ImGui::SameLine();
    const bool alt = ImGui::GetIO().KeyAlt;
    if (ImGui::Button((translate(alt ? "Reset" : "Cancel") + "##gallery_cancel").c_str(), ImVec2(90.f, 0.f))) {
        if (alt) {
            load_gallery_params(state_, session, state_.initial_params);
            touch(state_, now);
        } else {
            answer = DialogAnswer::Cancel;
        }
    }
    // Every gallery filter by its name, in the order of the lower-cased names.
    std::vector<std::pair<std::string, std::string>> named;  // (lower-cased name, id)
    for (std::string_view id : gallery_stack_ids())
        if (initial_op_params(session, id)) named.emplace_back(unicode_lowercase(display_name(id)), std::string(id));
    std::sort(named.begin(), named.end());
    GalleryEffectLayer& selected = state_.layers[state_.selected];
    ImGui::SetNextItemWidth(200.f);
    if (ImGui::BeginCombo("##gallery effect", display_name(selected.filter_id).c_str())) {
        for (const auto& [lower, id] : named)
            if (ImGui::Selectable((display_name(id) + "##" + id).c_str(), id == selected.filter_id)) picked = id;
        ImGui::EndCombo();
    }
    ImGui::BeginChild("##gallery_page", ImVec2(420.f, 250.f), false);
    if (draw_operation_params(selected.page)) touch(state_, now);
    ImGui::EndChild();
    // The effect layers, the top one first; a click on the eye box switches the layer.
    ImGui::BeginChild("##gallery_layers", ImVec2(317.f, 150.f), true);
    for (size_t k = state_.layers.size(); k-- > 0;) {
        ImGui::PushID(int(k));
        bool on = state_.layers[k].enabled;
        if (ImGui::Checkbox("##eye", &on)) eye_clicked = k;
        ImGui::SameLine();
        if (ImGui::Selectable(display_name(state_.layers[k].filter_id).c_str(), k == state_.selected)) row_clicked = k;
        ImGui::PopID();
    }
    ImGui::EndChild();
    if (ImGui::Button("+", ImVec2(24.f, 22.f))) add = true;
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate("New effect layer").c_str());
    ImGui::SameLine();
    ImGui::BeginDisabled(state_.layers.size() < 2);
    if (ImGui::Button(translate("Delete").c_str(), ImVec2(0.f, 22.f))) remove = true;
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate("Delete effect layer").c_str());
    ImGui::EndDisabled();
    ImGui::EndGroup();

    // The requests of this frame, in a fixed order.
    if (picked) pick_gallery_filter(state_, session, *picked, now);
    if (add) new_gallery_effect_layer(state_, now);
    if (remove) delete_gallery_effect_layer(state_, now);
    if (eye_clicked) apply_gallery_action(state_, session, "eye." + std::to_string(*eye_clicked), now);
    if (row_clicked) {
        state_.selected = *row_clicked;
        expand_selected_category(state_);
    }
    if (answer == DialogAnswer::Open && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)))
        answer = DialogAnswer::Commit;
    return answer;
}

void FilterGalleryDialog::preview(App& app) {
    if (!state_.dirty) return;
    // Windowless runs preview at once; a person's edits wait for a pause.
    if (!app.run.settings_frozen && ImGui::GetCurrentContext() && ImGui::GetTime() - state_.last_change < kPreviewPause)
        return;
    state_.dirty = false;
    const std::optional<size_t> index = app.index_of_view(state_.view);
    if (!index) return;
    DocView& view = app.docs.documents[*index];
    if (!view.session) return;
    const CommandOutcome out = view.session->preview_operation(kGalleryId, gallery_dialog_params(state_));
    if (out.kind == CommandOutcome::Kind::Error) app.queue_message(out.error_message);
    ++state_.preview_count;
    view.mark_changed();
}

void FilterGalleryDialog::end_preview(App& app) {
    if (const std::optional<size_t> index = app.index_of_view(state_.view)) {
        DocView& view = app.docs.documents[*index];
        if (!view.session) return;
        view.session->end_operation_preview();
        view.mark_changed();
    }
}

void FilterGalleryDialog::commit(App& app) {
    const ParamMap params = gallery_dialog_params(state_);
    // The run starts from the pixels of before the preview.
    end_preview(app);
    const std::optional<size_t> index = app.index_of_view(state_.view);
    if (!index || !app.docs.documents[*index].session) return;
    DocView& view = app.docs.documents[*index];
    const CommandOutcome out = view.session->run_operation(kGalleryId, params);
    if (out.kind == CommandOutcome::Kind::Error) {
        app.queue_message(out.error_message);
        return;
    }
    if (out.kind != CommandOutcome::Kind::Done) return;
    view.mark_changed();
    app.record_action_step(kGalleryId, params);
    app.run.settings.gallery_last = params;
    app.save_settings_unless_frozen();
}

void FilterGalleryDialog::cancel(App& app) { end_preview(app); }

JsonValue gallery_snapshot(const App& app) {
    const auto* dialog = dynamic_cast<const FilterGalleryDialog*>(app.dialogs.find(kGalleryId));
    if (!dialog) return JsonValue();
    JsonValue::Array layers;
    for (const GalleryEffectLayer& layer : dialog->state().layers)
        layers.push_back(JsonValue::array({JsonValue::string(display_name(layer.filter_id)), JsonValue::boolean(layer.enabled)}));
    JsonValue::Object o;
    o.emplace_back("layers", JsonValue::array(std::move(layers)));
    o.emplace_back("current", JsonValue::number(JsonNumber::from_u64(dialog->state().selected)));
    o.emplace_back("thumbs", JsonValue::number(JsonNumber::from_u64(0)));
    return JsonValue::object(std::move(o));
}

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
        end_dialog_preview(core->session());
        return;
    }
    app.dialogs.open(std::make_unique<FilterGalleryDialog>(std::move(*state)));
}

}  // namespace orvane
