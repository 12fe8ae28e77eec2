#include "dialogs/layer_style_dialog.h"

#include <imgui.h>

#include <algorithm>
#include <utility>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "commands/layer_style_commands.h"
#include "dialogs/operation_dialog.h"
#include "image/initial_op_params.h"
#include "ops/layer_style/changed_style_effects.h"
#include "ops/layer_style/style_effect_list.h"

namespace orvane {
namespace {

constexpr std::string_view kBlendingOptions = "layer.style.blending_options";
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

EditSession* core_session_of(App& app) {
    DocView* view = app.active_view();
    auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    return core ? &core->session() : nullptr;
}

void mark_view_changed(App& app) {
    if (DocView* view = app.active_view()) view->mark_changed();
}

std::string without_ellipsis(std::string title) {
    while (title.ends_with(kEllipsis)) title.resize(title.size() - kEllipsis.size());
    return title;
}

// The dialog page of an effect instance or of Blending Options, on the layer's values.
std::optional<OpDialog> page_of(const EditSession& session, std::string_view id) {
    const std::optional<OpSpec> spec = initial_op_params(session, id);
    if (!spec) return std::nullopt;
    return collect_dialog_param_values(*spec, {});
}

}  // namespace

bool is_layer_style_command(std::string_view id) {
    if (id == kBlendingOptions) return true;
    const std::string_view base = split_effect_instance_id(id).effect_id;
    return std::find(kStyleDialogEffectIds.begin(), kStyleDialogEffectIds.end(), base) != kStyleDialogEffectIds.end();
}

std::unique_ptr<LayerStyleDialog> LayerStyleDialog::open(App& app, std::string_view id) {
    EditSession* session = core_session_of(app);
    if (!session) return nullptr;
    if (const Status begun = begin_layer_style_dialog(*session); !begun.ok()) {
        app.queue_message(begun.error().user_message());
        return nullptr;
    }
    std::unique_ptr<LayerStyleDialog> dialog(new LayerStyleDialog());
    std::optional<OpDialog> blending = page_of(*session, kBlendingOptions);
    if (!blending) {
        discard_style_preview(*session);
        return nullptr;
    }
    dialog->blending_ = std::move(*blending);
    const GlobalLight light = lookup_global_light(session->document.info);
    dialog->light_ = {light.angle, light.altitude};
    const Layer* layer = session->document.find_layer(*style_target_layer(*session));
    const LayerStyle style = layer && layer->style ? *layer->style : LayerStyle{};
    const std::vector<StyleEffectEntry> present = list_style_effects(style);
    for (std::string_view effect : kStyleDialogEffectIds) {
        std::vector<std::string> instances;
        for (const StyleEffectEntry& e : present)
            if (split_effect_instance_id(e.instance_id).effect_id == effect) instances.emplace_back(e.instance_id);
        if (instances.empty()) instances.emplace_back(effect);
        for (const std::string& instance : instances) {
            std::optional<OpDialog> page = page_of(*session, instance);
            if (!page) {
                discard_style_preview(*session);
                return nullptr;
            }
            const bool held = std::any_of(present.begin(), present.end(),
                                          [&](const StyleEffectEntry& e) { return e.instance_id == instance; });
            const bool on = held && std::find(style.off.begin(), style.off.end(), instance) == style.off.end();
            Entry entry{instance, without_ellipsis(page->title), std::move(*page), on, false, held};
            dialog->entries_.push_back(std::move(entry));
        }
    }
    // The command's own effect is selected and switched on.
    const std::string_view wanted = id == kBlendingOptions ? std::string_view() : split_effect_instance_id(id).effect_id;
    for (size_t i = 0; i < dialog->entries_.size() && !wanted.empty(); ++i) {
        Entry& entry = dialog->entries_[i];
        if (split_effect_instance_id(entry.instance_id).effect_id != wanted) continue;
        dialog->selected_ = int(i);
        if (!entry.enabled) entry.enabled = entry.edited = true;
        break;
    }
    return dialog;
}

void LayerStyleDialog::note_page_edited(int index) {
    dirty_ = true;
    if (index < 0) {
        blending_edited_ = true;
        return;
    }
    Entry& entry = entries_[size_t(index)];
    entry.edited = true;
    entry.enabled = true;  // a page one edits is shown on the layer
}

bool LayerStyleDialog::set_page_value(std::string_view page_id, const std::string& key, float value) {
    if (page_id == kBlendingOptions) {
        blending_.values[key] = value;
        note_page_edited(-1);
        return true;
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].instance_id != page_id) continue;
        entries_[i].page.values[key] = value;
        note_page_edited(int(i));
        return true;
    }
    return false;
}

size_t LayerStyleDialog::instances_of(std::string_view effect_id) const {
    return size_t(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return split_effect_instance_id(e.instance_id).effect_id == effect_id;
    }));
}

bool LayerStyleDialog::add_instance(size_t index) {
    if (index >= entries_.size()) return false;
    const std::string effect(split_effect_instance_id(entries_[index].instance_id).effect_id);
    if (!is_repeatable_effect_id(effect)) return false;
    const size_t count = instances_of(effect);
    if (count == 1 && !entries_[index].held) {  // the layer has none yet: this row is the first
        if (entries_[index].enabled) return false;
        entries_[index].enabled = entries_[index].edited = true;
        dirty_ = true;
        return true;
    }
    if (count + removed_.size() >= kMaxEffectInstances) return false;
    size_t last = index;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (split_effect_instance_id(entries_[i].instance_id).effect_id == effect) last = i;
    // Numbers past those of the style's instances, the deleted ones included.
    uint64_t number = 0;
    for (const std::vector<Entry>* list : {&entries_, &removed_})
        for (const Entry& e : *list)
            if (split_effect_instance_id(e.instance_id).effect_id == effect)
                number = std::max(number, split_effect_instance_id(e.instance_id).number);
    Entry copy = entries_[index];
    copy.instance_id = effect + "#" + std::to_string(number + 1);
    copy.enabled = copy.edited = true;
    copy.held = false;
    entries_.insert(entries_.begin() + std::ptrdiff_t(last + 1), std::move(copy));
    selected_ = int(last + 1);
    dirty_ = true;
    return true;
}

bool LayerStyleDialog::delete_instance(size_t index) {
    if (index >= entries_.size()) return false;
    if (instances_of(split_effect_instance_id(entries_[index].instance_id).effect_id) < 2) return false;
    Entry gone = std::move(entries_[index]);
    entries_.erase(entries_.begin() + std::ptrdiff_t(index));
    if (gone.held) {
        gone.enabled = false;
        gone.edited = true;
        removed_.push_back(std::move(gone));
    }
    if (selected_ >= int(entries_.size()) || selected_ == int(index)) selected_ = int(index) - 1 < 0 ? -1 : int(index) - 1;
    dirty_ = true;
    return true;
}

LayerStyleDialogState LayerStyleDialog::edit() const {
    LayerStyleDialogState state;
    for (const Entry& entry : entries_)
        if (entry.edited) state.entries.push_back({entry.instance_id, entry.page.values, entry.enabled});
    // A deleted instance is switched off, then taken out; the highest numbers go first so
    // that taking one out never renumbers another still to go.
    std::vector<const Entry*> gone;
    for (const Entry& entry : removed_) gone.push_back(&entry);
    std::sort(gone.begin(), gone.end(), [](const Entry* a, const Entry* b) {
        return split_effect_instance_id(a->instance_id).number > split_effect_instance_id(b->instance_id).number;
    });
    for (const Entry* entry : gone) {
        state.entries.push_back({entry->instance_id, entry->page.values, false});
        state.removed.push_back(entry->instance_id);
    }
    if (blending_edited_) state.blending = blending_.values;
    // An edited effect that takes the global light moves it, and every effect using it.
    for (const Entry& entry : entries_) {
        if (!entry.edited || !entry.enabled) continue;
        const std::string_view base = split_effect_instance_id(entry.instance_id).effect_id;
        const bool shadow = base == "layer.style.drop_shadow" || base == "layer.style.inner_shadow";
        const bool bevel = base == "layer.style.bevel_emboss";
        if (!shadow && !bevel) continue;
        const auto value = [&](const char* key, float fallback) {
            const auto it = entry.page.values.find(key);
            return it == entry.page.values.end() ? fallback : it->second;
        };
        if (!(value("use_global", 0.f) >= 0.5f)) continue;
        const float angle = value("angle", light_.angle);
        const float altitude = bevel ? value("altitude", light_.altitude) : light_.altitude;
        if (angle != light_.angle || altitude != light_.altitude)
            state.global_light = LayerStyleDialogState::GlobalLightChange{angle, altitude};
    }
    return state;
}

JsonValue LayerStyleDialog::snapshot_values() const {
    JsonValue::Array on;
    for (const Entry& entry : entries_)
        if (entry.enabled) on.push_back(JsonValue::string(entry.instance_id));
    const std::string selected = selected_ < 0 ? std::string(kBlendingOptions) : entries_[size_t(selected_)].instance_id;
    JsonValue::Object members;
    members.emplace_back("on", JsonValue::array(std::move(on)));
    members.emplace_back("selected", JsonValue::string(selected));
    return JsonValue::object(std::move(members));
}

bool LayerStyleDialog::begin_window() {
    const std::string title = translate("Layer Style") + "##layer_style";
    ImGui::OpenPopup(title.c_str());
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    return ImGui::BeginPopupModal(title.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize);
}

DialogAnswer LayerStyleDialog::draw(App&) {
    ImGui::BeginChild("##effects", ImVec2(200.f, 360.f), true);
    if (ImGui::Selectable(translate("Blending Options").c_str(), selected_ < 0)) selected_ = -1;
    std::optional<size_t> add, remove;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        ImGui::PushID(int(i));
        if (ImGui::Checkbox("##on", &entry.enabled)) entry.edited = dirty_ = true;
        ImGui::SameLine();
        const std::string_view effect = split_effect_instance_id(entry.instance_id).effect_id;
        if (ImGui::Selectable(translate(entry.title).c_str(), selected_ == int(i), 0, ImVec2(110.f, 0.f)))
            selected_ = int(i);
        if (is_repeatable_effect_id(effect)) {
            ImGui::SameLine();
            if (ImGui::SmallButton("+")) add = i;
            if (instances_of(effect) > 1) {
                ImGui::SameLine();
                if (ImGui::SmallButton("\xC3\x97")) remove = i;  // ×
            }
        }
        ImGui::PopID();
    }
    ImGui::EndChild();
    if (add) add_instance(*add);
    else if (remove) delete_instance(*remove);
    ImGui::SameLine();
    ImGui::BeginChild("##page", ImVec2(460.f, 360.f), false);
    OpDialog& page = selected_ < 0 ? blending_ : entries_[size_t(selected_)].page;
    ImGui::TextUnformatted(selected_ < 0 ? translate("Blending Options").c_str()
                                         : translate(entries_[size_t(selected_)].title).c_str());
    bool changed = false;
    for (const ParamSpec& spec : page.specs)
        if (!spec.label.empty() && draw_param_control(spec, page.values[spec.key])) changed = true;
    if (changed) note_page_edited(selected_);
    ImGui::EndChild();
    ImGui::SameLine();
    ImGui::BeginGroup();
    DialogAnswer answer = DialogAnswer::Open;
    if (ImGui::Button("OK", ImVec2(96.f, 0.f))) answer = DialogAnswer::Commit;
    if (ImGui::Button(translate("Cancel").c_str(), ImVec2(96.f, 0.f))) answer = DialogAnswer::Cancel;
    if (ImGui::Checkbox(translate("Preview").c_str(), &preview_)) dirty_ = true;
    ImGui::EndGroup();
    if (answer == DialogAnswer::Open && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)))
        answer = DialogAnswer::Commit;
    return answer;
}

void LayerStyleDialog::preview(App& app) {
    if (!dirty_) return;
    dirty_ = false;
    EditSession* session = core_session_of(app);
    if (!session) return;
    const Status shown = preview_layer_style(*session, preview_ ? edit() : LayerStyleDialogState{});
    if (!shown.ok()) app.queue_message(shown.error().user_message());
    mark_view_changed(app);
}

void LayerStyleDialog::commit(App& app) {
    EditSession* session = core_session_of(app);
    if (!session) return;
    if (const Status done = apply_layer_style_dialog(*session, edit()); !done.ok()) {
        discard_style_preview(*session);
        app.queue_message(done.error().user_message());
    }
    mark_view_changed(app);
}

void LayerStyleDialog::cancel(App& app) {
    if (EditSession* session = core_session_of(app)) discard_style_preview(*session);
    mark_view_changed(app);
}

}  // namespace orvane
