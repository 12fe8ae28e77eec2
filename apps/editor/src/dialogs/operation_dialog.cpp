#include "dialogs/operation_dialog.h"

#include <imgui.h>

#include <cmath>
#include <memory>
#include <vector>

#include "dialogs/dialog_controls.h"
#include "app/app.h"
#include "base/json/json_number.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "commands/dialog_preview.h"
#include "layers/smart_filters.h"
#include "canvas/doc_view.h"
#include "canvas/view_geometry.h"
#include "selection/mask_reads.h"
#include "dialogs/color_lookup_load.h"
#include "dialogs/linked_params.h"
#include "ops/op_registry.h"
#include "platform/file_dialogs.h"
#include "platform/run_log.h"
#include "platform/system.h"
#include "io/exif/lens_exif_proposal.h"
#include "model/document.h"

namespace orvane {
namespace {

// How soon a frame looks again for a preview being worked out on the pool.
constexpr double kBackgroundPreviewPollSeconds = 0.03;

JsonValue float_value(float v) {
    if (!std::isfinite(v)) return JsonValue();
    JsonNumber n = JsonNumber::from_f64(double(v));
    n.kind = JsonNumber::Kind::Float;
    append_json_f32(n.text, v);
    return JsonValue::number(std::move(n));
}

// Where a filter's preview pane starts: the middle of the selected pixels, else of the
// document.
std::array<float, 2> first_pane_centre(const DocView& view) {
    const auto* core = view.session ? dynamic_cast<const CoreDocumentSession*>(view.session.get()) : nullptr;
    if (core && core->session().document.selection) {
        const Document& d = core->session().document;
        const auto bounds = mask_nonzero_bounds(*d.selection, Rect{0, 0, int32_t(d.width), int32_t(d.height)});
        if (bounds && !bounds->empty())
            return {float(bounds->x) + float(bounds->width) * 0.5f, float(bounds->y) + float(bounds->height) * 0.5f};
    }
    return {float(view.doc_width()) * 0.5f, float(view.doc_height()) * 0.5f};
}

// A press of the primary button on the document's pixels, inside the canvas and outside
// the dialog's window, in this frame: the pressed document point.
std::optional<ViewPoint> document_point_pressed(const App& app, const DocView& view) {
    if (!ImGui::IsMouseClicked(0) || !app.canvas.canvas_rect) return std::nullopt;
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const auto& r = *app.canvas.canvas_rect;
    if (mouse.x < r[0] || mouse.y < r[1] || mouse.x >= r[2] || mouse.y >= r[3]) return std::nullopt;
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    if (mouse.x >= at.x && mouse.y >= at.y && mouse.x < at.x + size.x && mouse.y < at.y + size.y) return std::nullopt;
    const ViewPoint p = view_screen_point_to_document(view, {r[0], r[1]}, {mouse.x, mouse.y});
    if (!(p.x >= 0.f && p.y >= 0.f && p.x < float(view.doc_width()) && p.y < float(view.doc_height())))
        return std::nullopt;
    return p;
}

// The pane's frame in the dialog, with the point it is centred on.
void draw_preview_pane(OpDialog& d) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(kPreviewPaneSide, kPreviewPaneSide));
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRect(at, ImVec2(at.x + kPreviewPaneSide, at.y + kPreviewPaneSide), ImGui::GetColorU32(ImGuiCol_Border));
    const float cx = at.x + kPreviewPaneSide * 0.5f, cy = at.y + kPreviewPaneSide * 0.5f;
    const ImU32 ink = ImGui::GetColorU32(ImGuiCol_Text);
    list->AddLine(ImVec2(cx - 6.f, cy), ImVec2(cx + 6.f, cy), ink);
    list->AddLine(ImVec2(cx, cy - 6.f), ImVec2(cx, cy + 6.f), ink);
    d.pane_kind = 1;
}

}  // namespace

bool draw_operation_params(OpDialog& dialog, bool focus_first_number) {
    bool changed = false;
    for (const ParamSpec& spec : dialog.specs) {
        if (spec.label.empty()) continue;  // a parameter without a label has no control
        if (focus_first_number && !spec.is_choice()) {
            ImGui::SetKeyboardFocusHere();
            focus_first_number = false;
        }
        if (draw_param_control(spec, dialog.values[spec.key])) {
            changed = true;
            follow_linked_param(dialog, spec.key);
        }
    }
    return changed;
}

bool draw_param_control(const ParamSpec& spec, float& value) {
    const std::string label = translate(spec.label) + "##" + spec.key;
    if (spec.is_choice()) {
        const auto& options = *spec.options;
        int index = std::isfinite(value) ? int(std::lround(value)) : 0;
        if (index < 0 || size_t(index) >= options.size()) index = 0;
        bool picked = false;
        if (ImGui::BeginCombo(label.c_str(), translate(options[size_t(index)]).c_str())) {
            for (size_t i = 0; i < options.size(); ++i) {
                if (ImGui::Selectable(translate(options[i]).c_str(), int(i) == index)) {
                    value = float(i);
                    picked = true;
                }
            }
            ImGui::EndCombo();
        }
        return picked;
    }
    const bool whole = spec.step >= 1.f && std::floor(spec.step) == spec.step;
    ImGui::SetNextItemWidth(300.f);
    bool moved = ImGui::SliderFloat(label.c_str(), &value, spec.min, spec.max, whole ? "%.0f" : "%.2f");
    if (moved && whole) value = std::round(value);
    if (!spec.unit.empty()) {
        ImGui::SameLine();
        ImGui::TextUnformatted(spec.unit.c_str());
    }
    return moved;
}

JsonValue OperationDialog::snapshot_values() const {
    JsonValue::Object members;
    for (const auto& [key, value] : state_.values) members.emplace_back(key, float_value(value));
    return JsonValue::object(std::move(members));
}

std::string OperationDialog::title() const { return state_.title; }

DialogAnswer OperationDialog::draw(App& app) {
    if (state_.pane_kind != 2) {
        if (DocView* view = app.active_view()) {
            if (auto p = document_point_pressed(app, *view)) state_.pane_centre = {p->x, p->y};
        }
        draw_preview_pane(state_);
    }
    if (draw_operation_params(state_, ImGui::IsWindowAppearing())) state_.changed = true;
    if (state_.op_id == "image.adjust.color_lookup" && dialog_button(true, translate("Load 3D LUT…")).clicked) {
        // Scripted runs answer the file picker; an interactive run has none yet.
        if (const auto path = platform::scripted_dialog_answer(platform::FileDialogKind::Open))
            load_look_into_dialog(app, state_, *path);
        else
            app.messages.status = translate(kNotAvailableText);
    }
    if (state_.preview_available && dialog_checkbox(state_.preview, translate("Preview")).changed)
        state_.changed = true;
    DialogAnswer answer = DialogAnswer::Open;
    if (dialog_button(true, translate("OK")).clicked) answer = DialogAnswer::Commit;
    ImGui::SameLine();
    if (dialog_button(true, translate("Cancel")).clicked) answer = DialogAnswer::Cancel;
    ImGui::SameLine();
    if (dialog_button(true, translate("Reset")).clicked) {
        for (const ParamSpec& spec : state_.specs) state_.values[spec.key] = spec.default_value;
        state_.changed = true;
    }
    return answer;
}

void OperationDialog::preview(App& app) {
    take_background_preview(app);
    if (!state_.changed || !state_.preview_available) return;
    state_.changed = false;
    DocView* view = app.active_view();
    if (!view || !view->session) return;
    if (!state_.preview) {
        end_preview(app);
        return;
    }
    auto* core = dynamic_cast<CoreDocumentSession*>(view->session.get());
    // Editing a smart filter: the next preview that begins takes the edit.
    if (state_.smart_filter_index && !preview_running_ && core)
        pending_smart_filter_edit(core->session()) = PendingSmartFilterEdit{*state_.smart_filter_index, state_.op_id};
    if (core) {
        if (std::optional<DetachedPreview> work = core->detach_operation_preview(state_.op_id, state_.values)) {
            preview_running_ = true;
            background_.submit(std::move(*work));
            take_background_preview(app);
            return;
        }
    }
    const CommandOutcome out = view->session->preview_operation(state_.op_id, state_.values);
    if (out.kind == CommandOutcome::Kind::Done) {
        preview_running_ = true;
    } else {
        // The dialog stays open; the next change of a value tries again.
        view->session->end_operation_preview();
        preview_running_ = false;
        if (out.kind == CommandOutcome::Kind::Error) app.queue_message(out.error_message);
    }
    view->mark_changed();
}

void OperationDialog::take_background_preview(App& app) {
    // Windowless runs show the values of the frame in its picture, as a window shows them
    // once the work is done.
    std::optional<FinishedPreview> done = background_.take(app.run.settings_frozen);
    if (background_.busy()) app.want_frame_after(kBackgroundPreviewPollSeconds);
    if (!done) return;
    // Beside the frame log's slow frames: how long the work took that they no longer wait for.
    static const bool frame_log = platform::env_var("ORVANE_FRAME_LOG").has_value();
    if (frame_log)
        append_run_log_line("preview " + state_.op_id + " " + std::to_string(int64_t(done->seconds * 1000.0 + 0.5)) + " ms");
    DocView* view = app.active_view();
    auto* core = view ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return;
    if (!done->pixels.ok()) {
        // As a failing update at once: the dialog stays open, the next change tries again.
        core->end_operation_preview();
        preview_running_ = false;
        app.queue_message(done->pixels.error().user_message());
    } else if (!core->show_detached_operation_preview(done->layer, std::move(done->pixels).value())) {
        return;
    }
    view->mark_changed();
}

void OperationDialog::end_preview(App& app) {
    background_.clear();
    if (!preview_running_) return;
    preview_running_ = false;
    if (DocView* view = app.active_view(); view && view->session) {
        view->session->end_operation_preview();
        view->mark_changed();
    }
}

void OperationDialog::commit(App& app) {
    app.dialogs.last_op_params[state_.op_id] = state_.values;
    app.record_action_step(state_.op_id, state_.values);
    // The run starts from the pixels of before the preview, so OK makes exactly what a
    // run without the dialog makes.
    end_preview(app);
    if (state_.smart_filter_index) {
        commit_smart_filter_edit(app);
        return;
    }
    app.run_operation(state_.op_id, state_.values);
}

void OperationDialog::commit_smart_filter_edit(App& app) {
    DocView* view = app.active_view();
    auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return;
    EditSession& session = core->session();
    pending_smart_filter_edit(session) = PendingSmartFilterEdit{*state_.smart_filter_index, state_.op_id};
    Status done = begin_dialog_preview(session, state_.op_id);
    if (done.ok()) done = commit_dialog_command(session, state_.values);
    end_dialog_preview(session);
    if (!done.ok()) app.queue_message(done.error().user_message());
    view->mark_changed();
}

void OperationDialog::cancel(App& app) {
    app.actions.playback_steps.clear();
    if (DocView* view = app.active_view(); state_.smart_filter_index && view && view->session)
        if (auto* core = dynamic_cast<CoreDocumentSession*>(view->session.get()))
            pending_smart_filter_edit(core->session()).reset();
    end_preview(app);
}

void App::prepare_filter_dialog(const OpSpec& spec, const std::optional<ParamMap>& params) {
    ParamMap start;
    if (params) {
        start = *params;
    } else if (!spec.id.starts_with("layer.style.") && !spec.id.starts_with("layer.content_options.")) {
        if (const auto it = dialogs.last_op_params.find(spec.id); it != dialogs.last_op_params.end()) start = it->second;
        // Defaults the document set (its size, a layer's settings) win over remembered values.
        if (const std::optional<OpSpec> registry = find_op_spec(spec.id))
            for (const ParamSpec& p : spec.params)
                if (const ParamSpec* r = registry->find_param(p.key); r && r->default_value != p.default_value)
                    start.erase(p.key);
    }
    // Lens Correction proposes a profile from the photograph's camera and lens, unless a
    // profile was chosen before (even "none").
    if (spec.id == "filter.lens_correction" && !start.contains("profile_lens"))
        if (const DocView* view = active_view(); view && view->session)
            if (const Document* doc = view->session->document(); doc && doc->exif)
                for (const auto& [key, value] : lens_params_from_exif(*doc->exif)) start[key] = value;
    OpDialog state = collect_dialog_param_values(spec, start);
    if (!op_dialog_needed(state)) {
        run_operation(spec.id, state.values);
        return;
    }
    if (const DocView* view = active_view(); view && spec.id.starts_with("filter.")) {
        state.pane_kind = 0;
        state.pane_centre = first_pane_centre(*view);
    }
    // One operation dialog at a time: an earlier one goes, and its preview with it, so
    // the layer never keeps pixels nobody committed.
    std::vector<OperationDialog*> earlier;
    for (const auto& open : dialogs.open_dialogs())
        if (auto* d = dynamic_cast<OperationDialog*>(open.get())) earlier.push_back(d);
    for (OperationDialog* d : earlier) {
        d->drop(*this);
        dialogs.close(d);
    }
    dialogs.open(std::make_unique<OperationDialog>(std::move(state)));
}

}  // namespace orvane
