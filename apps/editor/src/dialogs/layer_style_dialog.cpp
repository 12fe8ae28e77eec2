/*
 * Runs the layer style editor over one model that the list, the page and the buttons all change
 * while a frame is drawn. Work that would rebuild the entries or open another dialog is only noted
 * in the model, and draw carries it out once the three columns are finished. Changes set
 * preview_dirty, which preview turns into an update of the layer. The edit begun by open ends in
 * commit or cancel. The session is looked up from the active view in each call rather than stored,
 * so each method handles finding none.
 */
#include "dialogs/layer_style_dialog.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/app.h"
#include "base/json/json_number.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "commands/layer_style_commands.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_look.h"
#include "dialogs/new_style_dialog.h"
#include "dialogs/operation_dialog.h"
#include "dialogs/operation_page.h"
#include "dialogs/style_presets_grid.h"
#include "model/records/style_text.h"
#include "ops/layer_style/changed_style_effects.h"
#include "ops/layer_style/style_effect_list.h"
#include "ui/colours.h"
#include "ui/control_rects.h"
#include "ui/popup_placement.h"

namespace orvane {
namespace look = dialog_look;
namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026
// Bevel & Emboss's full page leaves its sub-pages' keys to them.
constexpr std::array<std::string_view, 9> kBevelSubPageKeys = {
    "shape", "shape_contour", "shape_aa", "shape_range", "texture",
    "texture_pattern", "texture_scale", "texture_depth", "texture_invert"};

// Null when there is no active view, the view has no session, or the session is not a core
// document session.
EditSession* core_session_of(App& app) {
    DocView* view = app.active_view();
    auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    return core ? &core->session() : nullptr;
}

void mark_view_changed(App& app) {
    if (DocView* view = app.active_view()) view->mark_changed();
}

// Callers strip the title before translating it, so the text looked up is the one without the
// ellipsis. The loop removes repeated ones too: "Name……" becomes "Name", and a title without any
// comes back unchanged.
std::string without_ellipsis(std::string title) {
    while (title.ends_with(kEllipsis)) title.resize(title.size() - kEllipsis.size());
    return title;
}

// Tests the item submitted last, so the call must directly follow its widget. The "%s" keeps a
// percent sign in a translation from being read as a format.
void hover_text(const char* english) {
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate(english).c_str());
}

void spaced_separator() {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, look::kStyleSeparatorSpacing));
    ImGui::Separator();
    ImGui::PopStyleVar();
}

void heading(const std::string& text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(look::kStyleHeading));
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopStyleColor();
    ImGui::Dummy(ImVec2(0.f, look::kStyleSeparatorSpacing));
}

JsonValue float_json(float v) {
    // JSON has no number for infinity or NaN, so these become null.
    if (!std::isfinite(v)) return JsonValue();
    JsonNumber n = JsonNumber::from_f64(double(v));
    n.kind = JsonNumber::Kind::Float;
    append_json_f32(n.text, v);
    return JsonValue::number(std::move(n));
}

// The page's key filters: a sub-page shows only its own keys, Bevel & Emboss's full page
// leaves those keys to its sub-pages.
void set_page_key_filters(OpDialog& page, std::optional<size_t> sub_page) {
    // The page object lives on between frames, and Bevel & Emboss uses the same one for its full
    // page and its sub-pages. Without clearing both lists, the filter of the view shown before
    // would still apply.
    page.shown_keys.clear();
    page.hidden_keys.clear();
    if (sub_page) {
        for (std::string_view key : style_sub_pages()[*sub_page].keys) page.shown_keys.emplace_back(key);
    } else if (page.op_id == "layer.style.bevel_emboss") {
        page.hidden_keys.assign(kBevelSubPageKeys.begin(), kBevelSubPageKeys.end());
    }
}

// The "fx" button and its menu; the item clicked this frame.
std::optional<std::string> draw_fx_menu(const LayerStyleModel& model) {
    // The choice is returned and not applied here, because the menu reads model.entries while it
    // draws and an action may change that list.
    std::optional<std::string> action;
    if (ImGui::Button("fx", ImVec2(28.f, 20.f))) ImGui::OpenPopup("##fx_menu");
    hover_text("Add a layer style");
    // The styles are pushed before BeginPopup because the popup's background and border are drawn
    // with them. They are popped whether or not the popup is open, so the pop count must match the
    // five colours and one variable.
    ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(look::kStyleFxText));
    ImGui::PushStyleColor(ImGuiCol_PopupBg, ui::rgb_hex(look::kStyleFxFill));
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, ui::rgb_hex(look::kStyleFxHover));
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, ui::rgb_hex(look::kStyleFxHeld));
    ImGui::PushStyleColor(ImGuiCol_Border, ui::rgb_hex(look::kStyleFxStroke));
    ImGui::PushStyleVar(ImGuiStyleVar_PopupBorderSize, 1.f);
    ui::limit_next_popup_height("##fx_menu", 0.f);
    if (ImGui::BeginPopup("##fx_menu")) {
        // Marked items start with a check mark and two spaces, the others with five.
        const auto item = [&](const std::string& text, bool marked, std::string_view id) {
            const std::string label = (marked ? "\xE2\x9C\x93  " : "     ") + text + "##" + std::string(id);
            if (ImGui::Selectable(label.c_str(), false, 0, ImVec2(look::kStyleFxMenuWidth, 0.f))) action = std::string(id);
        };
        item(translate("Show All Effects"), model.show_all, "all");
        spaced_separator();
        for (std::string_view effect : kStyleDialogEffectIds) {
            // An effect without an entry in the list gets no menu item. The title comes from its
            // first instance, while the check mark needs only one instance that is on: with the
            // first off and the second on, the item is marked.
            const auto first = std::find_if(model.entries.begin(), model.entries.end(),
                                            [&](const StyleEffectRow& e) { return e.id == effect; });
            if (first == model.entries.end()) continue;
            const bool on = std::any_of(model.entries.begin(), model.entries.end(),
                                        [&](const StyleEffectRow& e) { return e.on && e.id == effect; });
            item(translate(without_ellipsis(first->page.title)), on, effect);
        }
        spaced_separator();
        item(translate("Delete Hidden Effects"), false, "delete");
        item(translate("Reset to Default List"), false, "reset");
        ImGui::EndPopup();
    }
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(5);
    return action;
}

}  // namespace

std::unique_ptr<LayerStyleDialog> LayerStyleDialog::open(App& app, std::string_view id, bool enable) {
    EditSession* session = core_session_of(app);
    if (!session) return nullptr;
    if (const Status begun = begin_layer_style_dialog(*session); !begun.ok()) {
        app.queue_message(begun.error().user_message());
        return nullptr;
    }
    std::optional<LayerStyleModel> model =
        new_layer_style_model(*session, id, enable, app.run.settings.layer_style_show_all);
    if (!model) {
        // The style edit has already begun at this point, so it must be ended before giving up on
        // the dialog.
        discard_style_preview(*session);
        return nullptr;
    }
    // The constructor is private, which std::make_unique cannot reach.
    std::unique_ptr<LayerStyleDialog> dialog(new LayerStyleDialog());
    dialog->model_ = std::move(*model);
    return dialog;
}

bool LayerStyleDialog::set_page_value(std::string_view page_id, const std::string& key, float value) {
    if (page_id == kBlendingOptionsId) {
        model_.blending.values[key] = value;
        model_.blending_edited = model_.preview_dirty = true;
        return true;
    }
    // Entries are matched by numbered id, which tells several instances of one effect apart.
    for (size_t i = 0; i < model_.entries.size(); ++i) {
        if (numbered_effect_id(model_, i) != page_id) continue;
        model_.entries[i].page.values[key] = value;
        model_.entries[i].edited = model_.preview_dirty = true;
        // Runs after the new value is stored, so that the sync works from it.
        sync_global_light(model_, i);
        return true;
    }
    return false;
}

bool LayerStyleDialog::pick_style(App& app, std::string_view style_text) {
    // The text is decoded and the session found before the model is touched, so either failure
    // leaves the dialog as it was.
    Result<std::optional<LayerStyle>> read = decode_style_text(style_text);
    if (!read.ok()) {
        app.queue_message(read.error().user_message());
        return false;
    }
    EditSession* session = core_session_of(app);
    if (!session) return false;
    model_.base_style = read.value() ? *read.value() : LayerStyle{};
    if (const std::optional<ParamMap> blending = style_text_blending(style_text)) {
        // Blending values are merged key by key: a key the picked style does not carry keeps its
        // present value.
        for (const auto& [key, value] : *blending) model_.blending.values[key] = value;
        model_.blending_edited = true;
    }
    // The layer is first shown with the picked style alone, without the edits of the old list,
    // because the new entries are read back from the layer just below.
    LayerStyleDialogState only_base;
    only_base.applied_style = model_.base_style;
    if (const Status shown = preview_layer_style(*session, only_base); !shown.ok())
        app.queue_message(shown.error().user_message());
    // The list now counts the picked style's instances.
    if (std::optional<StyleEffectList> list = effect_entries_from_layer(*session)) {
        model_.entries = std::move(list->entries);
        model_.instance_counts = std::move(list->counts);
    }
    // Both are positions tied to the old list. Entry 5 might not exist in the new one, so the
    // dialog falls back to the blending page.
    model_.selected.reset();
    model_.sub_page.reset();
    // The preview above held only the base style; this makes the next preview call show the full
    // state, blending included.
    model_.preview_dirty = true;
    return true;
}

void LayerStyleDialog::reset(App& app) {
    if (EditSession* session = core_session_of(app)) reset_layer_style_model(model_, *session);
    model_.preview_dirty = true;
    mark_view_changed(app);
}

std::optional<std::string> LayerStyleDialog::make_style_text(App& app, bool effects, bool blending) {
    EditSession* session = core_session_of(app);
    if (!session) return std::nullopt;
    // The target is resolved before anything is previewed, so a failure here leaves the layer's
    // look alone.
    const Result<LayerId> target = style_target_layer(*session);
    if (!target.ok()) {
        app.queue_message(target.error().user_message());
        return std::nullopt;
    }
    // The finished style is read from the layer, so the dialog's state has to be put there first,
    // even with Preview off.
    const Status shown = preview_layer_style(*session, edit());
    std::optional<std::string> text;
    if (!shown.ok()) {
        app.queue_message(shown.error().user_message());
    } else if (const Layer* layer = session->document.find_layer(target.value())) {
        const LayerStyle style = effects && layer->style ? *layer->style : LayerStyle{};
        text = encode_style_text(style, blending ? std::optional<ParamMap>(model_.blending.values) : std::nullopt);
    }
    // With Preview off the temporary look is taken away again, also when the preview above failed.
    if (!model_.preview) (void)preview_layer_style(*session, LayerStyleDialogState{});
    mark_view_changed(app);
    return text;
}

void LayerStyleDialog::request_new_style(App& app) {
    // The callback captures nothing and finds the dialog by id when New Style answers, so it
    // cannot hold a stale pointer. The monostate result stands for no style text.
    open_new_style_dialog(app, [](App& a, bool effects, bool blending) -> std::variant<std::string, std::monostate> {
        // The Layer Style dialog stays open beneath New Style until New Style answers.
        auto* dialog = dynamic_cast<LayerStyleDialog*>(a.dialogs.find("layer_style"));
        if (!dialog) return std::monostate{};
        std::optional<std::string> text = dialog->make_style_text(a, effects, blending);
        if (!text) return std::monostate{};
        return std::move(*text);
    });
}

JsonValue LayerStyleDialog::snapshot_values() const {
    // A sub-page has no values of its own, so the whole page of its entry is reported, filtered
    // keys included. While the Styles page is shown, the selected entry or the blending page is
    // still the one reported.
    const OpDialog& page = model_.selected ? model_.entries[*model_.selected].page : model_.blending;
    JsonValue::Object members;
    for (const auto& [key, value] : page.values) members.emplace_back(key, float_json(value));
    return JsonValue::object(std::move(members));
}

std::string LayerStyleDialog::title() const { return translate("Layer Style"); }

void LayerStyleDialog::draw_effect_list() {
    LayerStyleModel& m = model_;
    // A click on "+" is only remembered during the loop. Adding at once would change the vector
    // that entry refers into and the loop is walking.
    std::optional<size_t> add;
    // The selected entry is kept while the Styles page is shown, which is why each highlight below
    // also tests styles_page.
    if (ImGui::Selectable(translate("Styles").c_str(), m.styles_page)) m.styles_page = true;
    if (ImGui::Selectable((translate(without_ellipsis(m.blending.title)) + "##blending").c_str(),
                          !m.selected && !m.styles_page)) {
        m.selected.reset();
        m.styles_page = false;
    }
    spaced_separator();
    const std::optional<size_t> sub_shown = shown_sub_page(m);
    for (size_t i = 0; i < m.entries.size(); ++i) {
        // Skipped rows still count, so i is the index into entries and not the row's place on
        // screen.
        if (!style_entry_shown(m, i)) continue;
        StyleEffectRow& entry = m.entries[i];
        ImGui::PushID(int(i));
        // The check box flips this copy; the entry itself changes only through flip_effect_entry.
        bool on = entry.on;
        if (ImGui::Checkbox("##on", &on)) flip_effect_entry(m, i);
        ImGui::SameLine();
        const bool repeatable = is_repeatable_effect_id(entry.id);
        // Width kept free at the row's right end for the "+" button. A sign 7 wide with padding 4
        // and spacing 8 needs 7 + 8 + 8 = 23. Without it the selectable would fill the row and
        // push the button out.
        const float plus = repeatable ? ImGui::CalcTextSize("+").x + ImGui::GetStyle().FramePadding.x * 2.f +
                                            ImGui::GetStyle().ItemSpacing.x
                                      : 0.f;
        // An open sub-page takes the highlight, so its parent row is not marked as well.
        const bool highlighted = m.selected == i && !m.styles_page && !sub_shown;
        if (ImGui::Selectable(translate(without_ellipsis(entry.page.title)).c_str(), highlighted, 0,
                              ImVec2(ImGui::GetContentRegionAvail().x - plus, 0.f))) {
            m.selected = i;
            m.styles_page = false;
            m.sub_page.reset();
        }
        if (repeatable) {
            ImGui::SameLine();
            if (ImGui::SmallButton("+")) add = i;
            hover_text("Add another instance of this effect");
        }
        if (entry.id == "layer.style.bevel_emboss") {
            for (size_t s = 0; s < style_sub_pages().size(); ++s) {
                // Nested in the row's own id, this keeps the "##sub" check boxes of the sub-pages
                // apart.
                ImGui::PushID(int(s) + 1000);
                ImGui::Indent(look::kStyleSubRowIndent);
                bool sub_on = style_sub_page_on(entry, s);
                if (ImGui::Checkbox("##sub", &sub_on)) flip_style_sub_page(m, i, s);
                ImGui::SameLine();
                if (ImGui::Selectable(translate(std::string(style_sub_pages()[s].label)).c_str(),
                                      sub_shown == s && m.selected == i && !m.styles_page))
                    choose_style_sub_page(m, i, s);
                ImGui::Unindent(look::kStyleSubRowIndent);
                ImGui::PopID();
            }
        }
        ImGui::PopID();
    }
    spaced_separator();
    // The list's toolbar: the "fx" menu and the selected entry's buttons.
    const std::optional<std::string> menu_action = draw_fx_menu(m);
    // The list buttons act on the selected entry while the Styles page is not shown.
    const bool has_target = m.selected.has_value() && !m.styles_page;
    // The 0 is only a filler when there is no target; each use below also depends on has_target.
    const size_t target = has_target ? *m.selected : 0;
    // Decides whether an entry may move: its neighbour must exist and be the same effect. For the
    // last of four entries, at is 4 and the answer is false, so Move Effect Down is disabled.
    const auto same_effect_at = [&](size_t at) {
        return has_target && at < m.entries.size() && m.entries[at].id == m.entries[target].id;
    };
    std::optional<int> button;
    const auto list_button = [&](const char* text, const char* hover, bool enabled, int kind) {
        ImGui::SameLine();
        ImGui::BeginDisabled(!enabled);
        if (ImGui::Button(text, ImVec2(24.f, 20.f))) button = kind;
        ImGui::EndDisabled();
        // ImGui reports a disabled item as not hovered unless this flag is given; with it a greyed
        // button still shows its hint.
        if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("%s", translate(hover).c_str());
    };
    // The test for target > 0 comes first because the index is unsigned and 0 - 1 would wrap to a
    // huge number.
    list_button("\xE2\x86\x91", "Move Effect Up", target > 0 && same_effect_at(target - 1), 0);
    list_button("\xE2\x86\x93", "Move Effect Down", same_effect_at(target + 1), 1);
    list_button("\xC3\x97", "Delete Effect", has_target && is_repeatable_effect_id(m.entries[target].id), 2);
    // The frame's actions, in their order: "+", the menu, the list buttons.
    if (add) add_effect_instance(m, *add);
    if (menu_action) apply_style_menu_action(m, *menu_action);
    // The size is tested again because "+" or a menu action may have changed the list earlier in
    // this frame.
    if (button && has_target && target < m.entries.size()) {
        if (*button == 2) delete_effect_entry(m, target);
        else move_effect_entry(m, target, *button == 0);
    }
}

void LayerStyleDialog::draw_page(App& app) {
    LayerStyleModel& m = model_;
    if (m.styles_page) {
        heading(translate("Styles"));
        std::optional<PickedStyle> picked;
        std::optional<std::string> secondary;  // deleting is the Styles panel's
        const std::vector<std::pair<std::string, std::string>> imported = app.run.settings.imported_styles;
        draw_style_presets_grid(app, picked, imported, secondary);
        // Only noted here. Applying a style replaces the entries, so draw does it after all
        // columns are drawn.
        if (picked) m.styles_pick = std::move(picked->style_text);
        return;
    }
    const std::optional<size_t> sub = shown_sub_page(m);
    OpDialog& page = shown_style_page(m);
    heading(sub ? translate(std::string(style_sub_pages()[*sub].label)) : translate(without_ellipsis(page.title)));
    // Cleared before the controls are drawn, so that a true value afterwards means a change made
    // in this frame.
    page.changed = false;
    // The settings scroll in the whole column below the heading: nothing else is drawn under them.
    const float height = std::max(ImGui::GetContentRegionAvail().y, look::kStylePageMinHeight);
    ImGui::BeginChild("##page_params", ImVec2(0.f, height), false);
    // The filters must be set before the controls are drawn, since they decide which keys the page
    // shows.
    set_page_key_filters(page, sub);
    draw_operation_params(page);
    ImGui::EndChild();
    note_control_rect("layer_style.settings");
    if (page.changed) note_page_changed(m);
}

DialogAnswer LayerStyleDialog::draw_buttons() {
    const bool alt = ImGui::GetIO().KeyAlt;
    DialogAnswer answer = dialog_column_button(alt ? "Reset" : "Cancel");
    if (ImGui::Button(translate("New Style\xE2\x80\xA6").c_str(), ImVec2(look::kButtonMinWidth, look::kButtonHeight)))
        model_.new_style_requested = true;
    ImGui::Dummy(ImVec2(0.f, look::kStyleNewStyleGap));
    // The toolkit's own check box here, in the dialog look.
    if (ImGui::Checkbox((translate("Preview") + "##style preview").c_str(), &model_.preview)) model_.preview_dirty = true;
    // With Alt held, the button still answers Cancel under its Reset label. The answer is turned
    // into Open so the dialog stays up, and the flag makes draw reset the model later in the same
    // frame.
    if (answer == DialogAnswer::Cancel && alt) {
        model_.reset_requested = true;
        answer = DialogAnswer::Open;
    } else {
        model_.reset_requested = false;
    }
    return answer;
}

DialogAnswer LayerStyleDialog::draw(App& app) {
    ImGui::BeginChild("##effects", ImVec2(look::kStyleListWidth, look::kStyleColumnHeight), false);
    draw_effect_list();
    ImGui::EndChild();
    note_control_rect("layer_style.effects");
    ImGui::SameLine(0.f, look::kStyleSeparatorSpacing);
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::SameLine(0.f, look::kStyleSeparatorSpacing);
    ImGui::BeginChild("##page", ImVec2(look::kStylePageWidth, look::kStyleColumnHeight), false);
    draw_page(app);
    ImGui::EndChild();
    ImGui::SameLine(0.f, look::kColumnGap);
    ImGui::BeginGroup();
    const DialogAnswer answer = draw_buttons();
    ImGui::EndGroup();
    // What the frame asked of the application.
    if (model_.show_all != app.run.settings.layer_style_show_all) {
        app.run.settings.layer_style_show_all = model_.show_all;
        app.save_settings_unless_frozen();
    }
    if (model_.new_style_requested) {
        // The request is dropped even if the dialog closes in this frame. New Style opens only
        // over a dialog that stays, because its callback needs to find it.
        model_.new_style_requested = false;
        if (answer == DialogAnswer::Open) request_new_style(app);
    }
    if (model_.reset_requested) {
        model_.reset_requested = false;
        reset(app);
    }
    // The request is taken out before it is used, so a text that cannot be read is reported once
    // and not again every frame.
    if (std::optional<std::string> picked = std::exchange(model_.styles_pick, std::nullopt)) pick_style(app, *picked);
    return answer;
}

void LayerStyleDialog::preview(App& app) {
    if (!model_.preview_dirty) return;
    // Cleared before the attempt, so a failing preview queues one message per change instead of
    // one per call.
    model_.preview_dirty = false;
    EditSession* session = core_session_of(app);
    if (!session) return;
    // With Preview off an empty state is sent, which returns the layer to its saved look while the
    // model keeps the edits.
    const Status shown = preview_layer_style(*session, model_.preview ? edit() : LayerStyleDialogState{});
    if (!shown.ok()) app.queue_message(shown.error().user_message());
    mark_view_changed(app);
}

void LayerStyleDialog::commit(App& app) {
    EditSession* session = core_session_of(app);
    if (!session) return;
    // The full state is committed whether or not Preview is on. If that fails, the preview is
    // discarded so the layer does not keep a look that was never committed.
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
