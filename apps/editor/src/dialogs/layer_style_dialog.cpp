#include "dialogs/layer_style_dialog.h"

#include <imgui.h>

#include <algorithm>
#include <utility>

#include "dialogs/dialog_controls.h"
#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "commands/layer_style_commands.h"
#include "dialogs/new_style_dialog.h"
#include "dialogs/operation_dialog.h"
#include "image/initial_op_params.h"
#include "model/records/style_text.h"
#include "ops/layer_style/changed_style_effects.h"
#include "ops/layer_style/style_effect_list.h"
#include "ui/toolkit_label.h"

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
    std::optional<std::vector<Entry>> entries = entries_for(*session, layer && layer->style ? *layer->style : LayerStyle{});
    if (!entries) {
        discard_style_preview(*session);
        return nullptr;
    }
    dialog->entries_ = std::move(*entries);
    dialog->show_all_ = app.run.settings.layer_style_show_all;
    // The command's own effect is selected and switched on.
    const std::string_view wanted = id == kBlendingOptions ? std::string_view() : split_effect_instance_id(id).effect_id;
    for (size_t i = 0; i < dialog->entries_.size() && !wanted.empty(); ++i) {
        Entry& entry = dialog->entries_[i];
        if (split_effect_instance_id(entry.instance_id).effect_id != wanted) continue;
        dialog->selected_ = int(i);
        if (!entry.enabled) entry.enabled = entry.edited = true;
        entry.listed = true;
        break;
    }
    return dialog;
}

std::optional<std::vector<LayerStyleDialog::Entry>> LayerStyleDialog::entries_for(const EditSession& session,
                                                                                const LayerStyle& style) {
    std::vector<Entry> out;
    const std::vector<StyleEffectEntry> present = list_style_effects(style);
    for (std::string_view effect : kStyleDialogEffectIds) {
        std::vector<std::string> instances;
        for (const StyleEffectEntry& e : present)
            if (split_effect_instance_id(e.instance_id).effect_id == effect) instances.emplace_back(e.instance_id);
        if (instances.empty()) instances.emplace_back(effect);
        for (const std::string& instance : instances) {
            std::optional<OpDialog> page = page_of(session, instance);
            if (!page) return std::nullopt;
            const bool held = std::any_of(present.begin(), present.end(),
                                          [&](const StyleEffectEntry& e) { return e.instance_id == instance; });
            const bool on = held && std::find(style.off.begin(), style.off.end(), instance) == style.off.end();
            Entry entry{instance, without_ellipsis(page->title), std::move(*page), on, false, held, held};
            out.push_back(std::move(entry));
        }
    }
    return out;
}

void LayerStyleDialog::keep_selection_shown() {
    if (selected_ < 0 || show_all_) return;
    const Entry& entry = entries_[size_t(selected_)];
    if (!entry.enabled && !entry.listed) selected_ = -1;
}

bool LayerStyleDialog::move_instance(size_t index, bool up) {
    if (index >= entries_.size() || (up && index == 0) || (!up && index + 1 >= entries_.size())) return false;
    const size_t other = up ? index - 1 : index + 1;
    if (split_effect_instance_id(entries_[index].instance_id).effect_id !=
        split_effect_instance_id(entries_[other].instance_id).effect_id)
        return false;
    std::swap(entries_[index], entries_[other]);
    selected_ = int(other);
    styles_page_ = false;
    dirty_ = true;
    return true;
}

bool LayerStyleDialog::apply_menu_action(std::string_view action) {
    if (action == "all") {
        show_all_ = !show_all_;
    } else if (action == "reset") {
        show_all_ = true;
    } else if (action == "delete") {
        for (size_t i = 0; i < entries_.size();) {
            Entry& entry = entries_[i];
            const std::string_view effect = split_effect_instance_id(entry.instance_id).effect_id;
            if (entry.enabled) {
                ++i;
                continue;
            }
            if (instances_of(effect) > 1) {
                delete_instance(i);  // the next row takes its place
                continue;
            }
            // The effect's only row stays, cleared to its defaults; a held instance goes.
            if (entry.held) {
                Entry gone = entry;
                gone.edited = true;
                removed_.push_back(std::move(gone));
                entry.held = false;
            }
            entry.edited = entry.listed = false;
            for (const ParamSpec& spec : entry.page.specs) entry.page.values[spec.key] = spec.default_value;
            ++i;
        }
        show_all_ = false;
        if (selected_ >= int(entries_.size())) selected_ = -1;
        dirty_ = true;
    } else {
        int chosen = -1;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (split_effect_instance_id(entries_[i].instance_id).effect_id != action) continue;
            if (chosen < 0) chosen = int(i);
            if (entries_[i].enabled) {
                chosen = int(i);
                break;
            }
        }
        if (chosen < 0) return false;
        Entry& entry = entries_[size_t(chosen)];
        entry.listed = true;
        if (!entry.enabled) {
            entry.enabled = entry.edited = true;
            std::erase_if(removed_, [&](const Entry& e) { return e.instance_id == entry.instance_id; });
            dirty_ = true;
        }
        selected_ = chosen;
        styles_page_ = false;
    }
    keep_selection_shown();
    return true;
}

bool LayerStyleDialog::pick_style(App& app, std::string_view style_text) {
    Result<std::optional<LayerStyle>> read = decode_style_text(style_text);
    if (!read.ok()) {
        app.queue_message(read.error().user_message());
        return false;
    }
    EditSession* session = core_session_of(app);
    if (!session) return false;
    const LayerStyle style = read.value() ? *read.value() : LayerStyle{};
    std::optional<std::vector<Entry>> entries = entries_for(*session, style);
    if (!entries) return false;
    if (const std::optional<ParamMap> blending = style_text_blending(style_text)) {
        for (const auto& [key, value] : *blending) blending_.values[key] = value;
        blending_edited_ = true;
    }
    applied_style_ = style;
    entries_ = std::move(*entries);
    removed_.clear();
    selected_ = -1;
    dirty_ = true;
    return true;
}

std::optional<std::string> LayerStyleDialog::make_style_text(App& app, bool effects, bool blending) {
    EditSession* session = core_session_of(app);
    if (!session) return std::nullopt;
    const Result<LayerId> target = style_target_layer(*session);
    if (!target.ok()) {
        app.queue_message(target.error().user_message());
        return std::nullopt;
    }
    const Status shown = preview_layer_style(*session, edit());
    std::optional<std::string> text;
    if (!shown.ok()) {
        app.queue_message(shown.error().user_message());
    } else if (const Layer* layer = session->document.find_layer(target.value())) {
        const LayerStyle style = effects && layer->style ? *layer->style : LayerStyle{};
        text = encode_style_text(style, blending ? std::optional<ParamMap>(blending_.values) : std::nullopt);
    }
    if (!preview_) (void)preview_layer_style(*session, LayerStyleDialogState{});
    mark_view_changed(app);
    return text;
}

void LayerStyleDialog::request_new_style(App& app) {
    open_new_style_dialog(app, [](App& a, bool effects, bool blending) -> std::variant<std::string, std::monostate> {
        // The Layer Style dialog stays open beneath New Style until New Style answers.
        auto* dialog = dynamic_cast<LayerStyleDialog*>(a.dialogs.find("layer_style"));
        if (!dialog) return std::monostate{};
        std::optional<std::string> text = dialog->make_style_text(a, effects, blending);
        if (!text) return std::monostate{};
        return std::move(*text);
    });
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

bool LayerStyleDialog::add_reordered_effect(LayerStyleDialogState& state, std::string_view effect) const {
    std::vector<const Entry*> rows;
    for (const Entry& entry : entries_)
        if (split_effect_instance_id(entry.instance_id).effect_id == effect) rows.push_back(&entry);
    // The layer's order: its instances by number, then the ones added in the dialog.
    bool kept = true;
    uint64_t last = 0;
    bool added_seen = false;
    for (const Entry* row : rows) {
        if (!row->held) {
            added_seen = true;
            continue;
        }
        const uint64_t number = split_effect_instance_id(row->instance_id).number;
        if (added_seen || number < last) kept = false;
        last = number;
    }
    const auto first_held = std::find_if(rows.begin(), rows.end(), [](const Entry* r) { return r->held; });
    if (kept || first_held == rows.end()) return false;
    // The instances are rebuilt in the rows' order; an added row takes the place of a
    // copy of a held instance, which its own values then replace (or which goes when
    // the row is off). Deleted instances are not named, so they go too.
    LayerStyleDialogState::InstanceOrder order{std::string(effect), {}};
    const uint64_t stand_in = split_effect_instance_id((*first_held)->instance_id).number;
    for (const Entry* row : rows)
        order.numbers.push_back(row->held ? split_effect_instance_id(row->instance_id).number : stand_in);
    state.instance_order.push_back(std::move(order));
    std::vector<std::string> gone;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Entry& row = *rows[i];
        const std::string id = canonical_effect_id(effect, i + 1);
        if (row.held && !row.edited) continue;  // moved with its own values and switch
        state.entries.push_back({id, row.page.values, row.enabled});
        if (!row.held && !row.enabled) gone.push_back(id);
    }
    // The highest numbers go first, so that taking one out renumbers none still to go.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) state.removed.push_back(*it);
    return true;
}

LayerStyleDialogState LayerStyleDialog::edit() const {
    LayerStyleDialogState state;
    state.applied_style = applied_style_;
    std::vector<std::string_view> reordered;
    for (std::string_view effect : kStyleDialogEffectIds)
        if (is_repeatable_effect_id(effect) && add_reordered_effect(state, effect)) reordered.push_back(effect);
    const auto in_reordered = [&](const std::string& id) {
        return std::find(reordered.begin(), reordered.end(), split_effect_instance_id(id).effect_id) != reordered.end();
    };
    for (const Entry& entry : entries_)
        if (entry.edited && !in_reordered(entry.instance_id))
            state.entries.push_back({entry.instance_id, entry.page.values, entry.enabled});
    // A deleted instance is switched off, then taken out; the highest numbers go first so
    // that taking one out never renumbers another still to go. One whose row was switched
    // on again stays.
    std::vector<const Entry*> gone;
    for (const Entry& entry : removed_) {
        const bool back = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return e.enabled && e.instance_id == entry.instance_id;
        });
        if (!back && !in_reordered(entry.instance_id)) gone.push_back(&entry);
    }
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
    members.emplace_back("styles_page", JsonValue::boolean(styles_page_));
    members.emplace_back("show_all", JsonValue::boolean(show_all_));
    return JsonValue::object(std::move(members));
}

std::string LayerStyleDialog::title() const { return translate("Layer Style"); }

namespace {

void hover_text(const char* english) {
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate(english).c_str());
}

}  // namespace

std::optional<std::string> LayerStyleDialog::draw_fx_menu() const {
    std::optional<std::string> action;
    if (ImGui::Button("fx", ImVec2(28.f, 20.f))) ImGui::OpenPopup("##fx_menu");
    hover_text("Add a layer style");
    if (!ImGui::BeginPopup("##fx_menu")) return action;
    // Marked items start with a check mark, the others with spaces, so the texts line up.
    const auto item = [&](const std::string& text, bool marked, std::string_view id) {
        const std::string label = (marked ? "\xE2\x9C\x93  " : "     ") + text;
        if (ImGui::Selectable(label.c_str(), false, 0, ImVec2(200.f, 0.f))) action = std::string(id);
    };
    item(translate("Show All Effects"), show_all_, "all");
    ImGui::Separator();
    for (std::string_view effect : kStyleDialogEffectIds) {
        const auto first = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return split_effect_instance_id(e.instance_id).effect_id == effect;
        });
        if (first == entries_.end()) continue;
        const bool on = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return e.enabled && split_effect_instance_id(e.instance_id).effect_id == effect;
        });
        item(translate(first->title), on, effect);
    }
    ImGui::Separator();
    item(translate("Delete Hidden Effects"), false, "delete");
    item(translate("Reset to Default List"), false, "reset");
    ImGui::EndPopup();
    return action;
}

DialogAnswer LayerStyleDialog::draw(App& app) {
    ImGui::BeginChild("##effects", ImVec2(200.f, 360.f), true);
    if (ImGui::Selectable(translate("Styles").c_str(), styles_page_)) styles_page_ = true;
    if (ImGui::Selectable(translate("Blending Options").c_str(), selected_ < 0 && !styles_page_)) {
        selected_ = -1;
        styles_page_ = false;
    }
    ImGui::Separator();
    std::optional<size_t> add, remove;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (!entry.listed && !entry.enabled && !show_all_) continue;
        ImGui::PushID(int(i));
        if (ImGui::Checkbox("##on", &entry.enabled)) {
            entry.edited = dirty_ = true;
            entry.listed = entry.listed || entry.enabled;
            selected_ = int(i);
            styles_page_ = false;
        }
        ImGui::SameLine();
        const std::string_view effect = split_effect_instance_id(entry.instance_id).effect_id;
        if (ImGui::Selectable(translate(entry.title).c_str(), selected_ == int(i) && !styles_page_, 0,
                              ImVec2(110.f, 0.f))) {
            selected_ = int(i);
            styles_page_ = false;
        }
        if (is_repeatable_effect_id(effect)) {
            ImGui::SameLine();
            if (ImGui::SmallButton("+")) add = i;
            hover_text("Add another instance of this effect");
            if (instances_of(effect) > 1) {
                ImGui::SameLine();
                if (ImGui::SmallButton("\xC3\x97")) remove = i;  // ×
            }
        }
        ImGui::PopID();
    }
    ImGui::EndChild();
    // The list's toolbar: the "fx" menu and the selected instance's buttons.
    const std::optional<std::string> menu_action = draw_fx_menu();
    const bool effect_selected = selected_ >= 0 && !styles_page_;
    const auto same_effect_at = [&](int at) {
        return effect_selected && at >= 0 && at < int(entries_.size()) &&
               split_effect_instance_id(entries_[size_t(at)].instance_id).effect_id ==
                   split_effect_instance_id(entries_[size_t(selected_)].instance_id).effect_id;
    };
    std::optional<bool> move_up;
    const auto list_button = [&](const char* text, const char* hover, bool enabled) {
        ImGui::SameLine();
        ImGui::BeginDisabled(!enabled);
        const bool clicked = ImGui::Button(text, ImVec2(24.f, 20.f));
        ImGui::EndDisabled();
        hover_text(hover);
        return clicked;
    };
    if (list_button("\xE2\x86\x91", "Move Effect Up", same_effect_at(selected_ - 1))) move_up = true;
    if (list_button("\xE2\x86\x93", "Move Effect Down", same_effect_at(selected_ + 1))) move_up = false;
    const bool repeatable =
        effect_selected && is_repeatable_effect_id(split_effect_instance_id(entries_[size_t(selected_)].instance_id).effect_id);
    if (list_button("\xC3\x97", "Delete Effect", repeatable)) remove = size_t(selected_);
    if (add) add_instance(*add);
    else if (remove) delete_instance(*remove);
    if (menu_action) apply_menu_action(*menu_action);
    if (move_up && selected_ >= 0) move_instance(size_t(selected_), *move_up);
    if (show_all_ != app.run.settings.layer_style_show_all) {
        app.run.settings.layer_style_show_all = show_all_;
        app.save_settings_unless_frozen();
    }
    ImGui::SameLine();
    ImGui::BeginChild("##page", ImVec2(460.f, 360.f), false);
    if (styles_page_) {
        ImGui::TextUnformatted(translate("Styles").c_str());
        ImGui::Dummy(ImVec2(0.f, 6.f));
        std::optional<std::string> picked;
        size_t row = 0;
        for (const auto& [name, text] : app.run.settings.imported_styles)
            if (ImGui::Selectable(toolkit_label(name, "style" + std::to_string(row++)).c_str())) picked = text;
        if (picked) pick_style(app, *picked);
    } else {
        OpDialog& page = selected_ < 0 ? blending_ : entries_[size_t(selected_)].page;
        ImGui::TextUnformatted(selected_ < 0 ? translate("Blending Options").c_str()
                                             : translate(entries_[size_t(selected_)].title).c_str());
        bool changed = false;
        for (const ParamSpec& spec : page.specs)
            if (!spec.label.empty() && draw_param_control(spec, page.values[spec.key])) changed = true;
        if (changed) note_page_edited(selected_);
    }
    ImGui::EndChild();
    ImGui::SameLine();
    ImGui::BeginGroup();
    DialogAnswer answer = DialogAnswer::Open;
    dialog_ok_cancel_row(answer);
    const bool new_style = dialog_button(true, translate("New Style\xE2\x80\xA6")).clicked;
    ImGui::Dummy(ImVec2(0.f, 8.f));
    if (dialog_checkbox(preview_, translate("Preview")).changed) dirty_ = true;
    ImGui::EndGroup();
    if (new_style && answer == DialogAnswer::Open) request_new_style(app);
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
