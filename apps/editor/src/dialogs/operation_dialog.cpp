#include "dialogs/operation_dialog.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "dialogs/dialog_controls.h"
#include "app/canvas_change_work.h"
#include "app/app.h"
#include "base/json/json_number.h"
#include "base/text/text_lookup.h"
#include "canvas/beside_frames.h"
#include "canvas/core_session.h"
#include "commands/dialog_preview.h"
#include "layers/smart_filters.h"
#include "canvas/doc_view.h"
#include "canvas/view_geometry.h"
#include "canvas/display_textures.h"
#include "canvas/reduced_layers.h"
#include "canvas/preview_texels.h"
#include "canvas/shown_cells.h"
#include "base/cancel_flag.h"
#include "base/ending_threads.h"
#include "dialogs/preview_pane.h"
#include "canvas/texture_chunk.h"
#include "composite/compositor.h"
#include "selection/mask_reads.h"
#include "commands/document_commands.h"
#include "dialogs/file_choice.h"
#include "dialogs/op_commit_frame.h"
#include "dialogs/op_file_request.h"
#include "dialogs/operation_dialog_layout.h"
#include "dialogs/refine_rows.h"
#include "selection/decontaminate.h"
#include "ops/op_registry.h"
#include "ops/op_table.h"
#include "platform/frame_wake.h"
#include "platform/run_log.h"
#include "platform/system.h"
#include "io/exif/lens_exif_proposal.h"
#include "model/document.h"

namespace orvane {
namespace {

// How soon a frame looks again for a preview being worked out on the pool.
constexpr double kBackgroundPreviewPollSeconds = 0.03;

// Whether the running preview shows a smart object.
bool previews_smart_object(const CoreDocumentSession& core) {
    const EditSession& session = core.session();
    const DialogPreview* preview = session.find_tool_state<DialogPreview>();
    const Layer* layer = preview ? session.document.find_layer(preview->layer) : nullptr;
    return layer && layer->smart;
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
// The pointer over the document's canvas, outside the dialog's window, in document
// pixels; with `inside_only` only on the document's pixels.
std::optional<ViewPoint> document_point_under_pointer(const App& app, const DocView& view, bool inside_only) {
    if (!app.canvas.canvas_rect) return std::nullopt;
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    if (!ImGui::IsMousePosValid(&mouse)) return std::nullopt;
    const auto& r = *app.canvas.canvas_rect;
    if (mouse.x < r[0] || mouse.y < r[1] || mouse.x >= r[2] || mouse.y >= r[3]) return std::nullopt;
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    if (mouse.x >= at.x && mouse.y >= at.y && mouse.x < at.x + size.x && mouse.y < at.y + size.y) return std::nullopt;
    const ViewPoint p = view_screen_point_to_document(view, {r[0], r[1]}, {mouse.x, mouse.y});
    if (inside_only && !(p.x >= 0.f && p.y >= 0.f && p.x < float(view.doc_width()) && p.y < float(view.doc_height())))
        return std::nullopt;
    return p;
}

}  // namespace

bool canvas_drawn(const DocView& view) {
    if (view.textures.empty() || view.dirty_rect || view.texture_level != texture_level_for_zoom(view.zoom) ||
        view.texture_size[0] != view.doc_width() || view.texture_size[1] != view.doc_height() || view.texture_job ||
        view.first_picture_area || (view.reduced_layers && view.reduced_layers->composing_ahead()) ||
        waits_beside_frames(view))
        return false;
    return std::none_of(view.textures.begin(), view.textures.end(), [](const TextureChunk& c) {
        return c.stale.has_value() || c.in_flight.has_value() || c.building;
    });
}

namespace {

CoreDocumentSession* core_of(DocView* view) {
    return view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
}

// Select and Mask's output steps after its command, by destination.
std::vector<std::string> refine_output_steps(const RefineState& r) {
    switch (r.output) {
        case 0: return {};
        case 1: return {"layer.mask.reveal_selection"};
        case 2:
            if (r.decontaminate) return {"layer.duplicate", "decontaminate", "layer.mask.reveal_selection", "layer.mask.apply"};
            return {"layer.new.via_copy"};
        default:
            if (r.decontaminate) return {"layer.duplicate", "decontaminate", "layer.mask.reveal_selection"};
            return {"layer.duplicate", "layer.mask.reveal_selection"};
    }
}

}  // namespace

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
    for (const auto& [key, value] : state_.values) members.emplace_back(key, dialog_float_json(value));
    // Select and Mask: how many dabs the brush painted and where the result goes.
    if (state_.refine) {
        members.emplace_back("refine_output", JsonValue::number(JsonNumber::from_u64(state_.refine->output)));
        members.emplace_back("refine_strokes", JsonValue::number(JsonNumber::from_u64(state_.refine->strokes.size())));
    }
    return JsonValue::object(std::move(members));
}

std::string OperationDialog::title() const { return state_.title; }

DocView* OperationDialog::target_view(App& app) const {
    for (DocView& view : app.docs.documents)
        if (view.view_id == state_.view_id) return &view;
    return nullptr;
}

void OperationDialog::paint_refine_strokes(App& app, DocView& view) {
    RefineState& refine = *state_.refine;
    std::optional<ViewPoint> p;
    if (refine.brush_active && ImGui::IsMouseDown(0)) p = document_point_under_pointer(app, view, false);
    if (!p) {
        refine.last_point.reset();  // the next dab starts a new stroke
        return;
    }
    add_refine_dabs(refine, p->x, p->y);
    state_.changed = true;
    app.want_frame_after(0.0);
}

// Color Range's eyedropper: a press on a document pixel outside the dialog samples the
// composite colour there, with the modifiers of the press.
void OperationDialog::sample_color_range(App& app, DocView& view) {
    const std::optional<ViewPoint> p = document_point_under_pointer(app, view, true);
    CoreDocumentSession* core = core_of(&view);
    if (!p || !core) return;
    const Document& doc = core->session().document;
    const int32_t x = int32_t(std::floor(p->x)), y = int32_t(std::floor(p->y));
    const DenseBuffer one = composite_visible_layers(doc, Rect{x, y, 1, 1});
    const Rgba& c = one.pixel_at(x, y);
    const ImGuiIO& io = ImGui::GetIO();
    add_color_range_sample(state_, {c.r, c.g, c.b}, float(x), float(y), io.KeyShift, io.KeyAlt);
    app.want_frame_after(0.0);
}

DialogAnswer OperationDialog::draw(App& app) {
    DocView* view = target_view(app);
    if (!view && state_.view_id != 0) {
        // Its document is gone: the dialog ends without touching another one.
        background_.clear();
        preview_running_ = false;
        return DialogAnswer::Cancel;
    }
    if (view && state_.preview_pane && ImGui::IsMouseClicked(0))
        if (auto p = document_point_under_pointer(app, *view, true)) state_.preview_pane->centre = {p->x, p->y};
    render_pane(app);
    if (view && state_.op_id == "select.color_range" && ImGui::IsMouseClicked(0)) sample_color_range(app, *view);
    if (view && state_.refine) paint_refine_strokes(app, *view);
    // Over the document a click aims the pane: the crosshair shows it. Select and Mask shows
    // it over the whole canvas, brush on or off, as its brush paints beyond the edges too.
    const bool refine = state_.refine.has_value();
    if (view && (state_.preview_pane || refine) && document_point_under_pointer(app, *view, !refine))
        app.tool_input.cursor = CursorKind::system(SystemCursor::Crosshair);
    const int answer = show_operation_dialog(state_, ImGui::IsWindowAppearing());
    // The pane's next picture (the original while held, a new window) is the next frame's.
    if (state_.preview_pane && state_.preview_pane->wants_frame) app.want_frame_after(0.0);
    if (state_.file_request) ask_for_file(app);
    if (state_.message) {
        app.queue_message(*state_.message);
        state_.message.reset();
    }
    return answer == 1 ? DialogAnswer::Commit : answer == 2 ? DialogAnswer::Cancel : DialogAnswer::Open;
}

void OperationDialog::render_pane(App& app) {
    DocView* view = target_view(app);
    CoreDocumentSession* core = core_of(view);
    if (!state_.preview_pane || !core) return;
    if (app.run.settings_frozen)
        render_preview_pane(*state_.preview_pane, core->session(), view->change_counter, app.canvas.textures);
    else
        render_pane_beside_frames(app, core->session(), view->change_counter);
}

void OperationDialog::render_pane_beside_frames(App& app, EditSession& session, uint64_t change_counter) {
    PreviewPane& pane = *state_.preview_pane;
    if (pane_work_) {
        if (!pane_work_->done.load(std::memory_order_acquire)) {
            app.want_frame_after(kBackgroundPreviewPollSeconds);
            return;
        }
        show_pane_render(pane, pane_work_->render, app.canvas.textures);
        pane_work_.reset();
    }
    std::optional<PaneRender> render = pane_render_due(pane, session, change_counter);
    if (!render) return;
    if (!render->document) {
        show_pane_render(pane, *render, app.canvas.textures);
        return;
    }
    auto work = std::make_shared<PaneWork>();
    work->render = std::move(*render);
    pane_work_ = work;
    process_ending_threads().start([work] {
        platform::set_current_thread_name("orvane-pane");
        make_pane_render(work->render);
        work->done.store(true, std::memory_order_release);
        platform::wake_frame_loop();
    });
    app.want_frame_after(kBackgroundPreviewPollSeconds);
}

void OperationDialog::ask_for_file(App& app) {
    const OpFileRequest request = *state_.file_request;
    state_.file_request.reset();
    FileDialogState d;
    d.save = request.save();
    d.name = request.proposed_name;
    d.title = request.save() ? "Save Preset" : "Load";
    d.filters = request.filters;
    // The answer goes to this dialog if it is still open then.
    choose_file(app, std::move(d), [id = state_.op_id, request](App& a, const std::string& path) {
        for (const auto& open : a.dialogs.open_dialogs())
            if (auto* dialog = dynamic_cast<OperationDialog*>(open.get()); dialog && dialog->id() == id) {
                answer_op_file_request(dialog->state_, request, path);
                if (dialog->state_.message) {
                    a.queue_message(*dialog->state_.message);
                    dialog->state_.message.reset();
                }
            }
    });
}

ParamMap OperationDialog::operation_params() const {
    return state_.refine ? refine_param_map(state_) : state_.values;
}

void OperationDialog::preview(App& app) {
    take_background_preview(app);
    if (!state_.changed || !dialog_previews_live(state_)) return;
    state_.changed = false;
    DocView* view = target_view(app);
    if (!view || !view->session) return;
    if (!state_.preview) {
        end_preview(app);
        return;
    }
    auto* core = core_of(view);
    const ParamMap params = operation_params();
    // Editing a smart filter: the next preview that begins takes the edit.
    if (state_.smart_filter_index && !preview_running_ && core)
        pending_smart_filter_edit(core->session()) = PendingSmartFilterEdit{*state_.smart_filter_index, state_.op_id};
    if (core && submit_streamed_preview(app, *view, *core, params)) return;
    if (core) {
        if (std::optional<DetachedPreview> work = core->detach_operation_preview(state_.op_id, params)) {
            preview_running_ = true;
            // The first picture is made on the update's own thread before its pixels, over
            // what the canvas shows: a frame of a drag waits for neither. A smart object's
            // picture is its contents rendered with the filters: the layer's pixels filtered
            // would stand in for something else (an edited filter twice).
            std::function<Result<std::shared_ptr<PreviewTexels>>()> first;
            if (!previews_smart_object(*core)) {
                first = reduced_first_picture(app, *view, *core, params);
                if (!first) first = layers_first_picture(app, *view, *core, params);
            }
            background_.submit(std::move(*work), std::move(first));
            take_background_preview(app);
            return;
        }
    }
    const CommandOutcome out = view->session->preview_operation(state_.op_id, params);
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

bool OperationDialog::submit_streamed_preview(App& app, DocView& view, CoreDocumentSession& core,
                                              const ParamMap& params) {
    const Document& doc = core.session().document;
    if (!app.canvas.textures || !preview_fits_texels(view, doc)) return false;
    std::optional<DetachedBandPreview> bands = core.detach_operation_preview_in_bands(state_.op_id, params);
    if (!bands) return false;
    std::optional<Rect> pane;
    if (state_.preview_pane) {
        const auto [left, top, w, h] = preview_pane_rect(*state_.preview_pane, doc.width, doc.height);
        pane = Rect{left, top, w, h};
    }
    auto writer =
        std::make_shared<PreviewTexelWriter>(doc.clone(), bands->layer, texture_level_for_zoom(view.zoom), pane);
    preview_running_ = true;
    // The first picture comes before the exact texels, on the same thread.
    background_.submit(
        bands->layer,
        [writer, compute = std::move(bands->compute)]() -> Result<std::shared_ptr<PreviewTexels>> {
            const Status done =
                compute([&](const Rect& band, TileMap part) { writer->add_band(band, std::move(part)); });
            if (!done.ok()) return done.error();
            if (stop_raised()) return CoreError::stopped();
            return std::make_shared<PreviewTexels>(writer->finish());
        },
        reduced_first_picture(app, view, core, params));
    take_background_preview(app);
    return true;
}

std::optional<Rect> OperationDialog::shown_area(const App& app, const DocView& view) {
    if (!app.canvas.canvas_rect) return std::nullopt;
    const auto& r = *app.canvas.canvas_rect;
    return visible_document_rect(view, CanvasRect{{r[0], r[1]}, {r[2], r[3]}});
}

std::function<Result<std::shared_ptr<PreviewTexels>>()> OperationDialog::reduced_first_picture(
    App& app, DocView& view, CoreDocumentSession& core, const ParamMap& params) {
    if (app.run.settings_frozen || !app.canvas.textures || !op_previews_at_level(state_.op_id)) return {};
    const EditSession& session = core.session();
    const DialogPreview* preview = session.find_tool_state<DialogPreview>();
    if (!preview || preview->showing_saved || preview->op != state_.op_id || !preview_fits_texels(view, session.document))
        return {};
    const uint8_t level = texture_level_for_zoom(view.zoom);
    const std::optional<Rect> shown = shown_area(app, view);
    // At 100 % and over nothing is reduced: the picture gains only where the window shows
    // a part of the document's cells and the operation runs on that part alone.
    if (level == 0 && !(op_is_pointwise(state_.op_id) &&
                        shows_fewer_cells(shown, session.document.width, session.document.height)))
        return {};
    LayerOpInputs inputs = layer_op_inputs(session, state_.op_id, params);
    if (!ReducedPreviewDocument::applies(session.document, inputs)) return {};
    // The document reduced once per level and layer while the dialog is open, on the first
    // update's thread: a frame never reduces a photo's layers.
    return [kept = reduced_, doc = session.document.clone(), layer = preview->layer, original = preview->saved_tiles,
            inputs = std::move(inputs), op = state_.op_id, params, level,
            shown]() -> Result<std::shared_ptr<PreviewTexels>> {
        const std::lock_guard lock(kept->mutex);
        if (!kept->document || kept->document->level() != level || kept->document->layer() != layer)
            kept->document = ReducedPreviewDocument::make(doc, layer, original, inputs, level);
        if (!kept->document) return CoreError::message("the document does not reduce to the level");
        return kept->document->picture(op, params, shown);
    };
}

std::function<Result<std::shared_ptr<PreviewTexels>>()> OperationDialog::layers_first_picture(
    App& app, DocView& view, CoreDocumentSession& core, const ParamMap& params) {
    if (app.run.settings_frozen || !app.canvas.textures) return {};
    if (!view_draws_plain_composite(view)) return {};
    const EditSession& session = core.session();
    const DialogPreview* preview = session.find_tool_state<DialogPreview>();
    if (!preview || preview->showing_saved || preview->op != state_.op_id) return {};
    const uint8_t level = texture_level_for_zoom(view.zoom);
    LayerOpInputs inputs = layer_op_inputs(session, state_.op_id, params);
    if (!ReducedLayersPreview::applies(session.document, inputs, state_.op_id, level)) return {};
    std::optional<Document> copy =
        ReducedLayersPreview::copy_from_original(session.document, preview->layer, preview->saved_tiles);
    if (!copy) return {};
    if (view.reduced_layers) layers_preview_.keep_canvas_reductions(*view.reduced_layers, *copy, level);
    return layers_preview_.work(std::move(*copy), preview->layer, std::move(inputs), state_.op_id, params, level,
                                shown_area(app, view));
}

void OperationDialog::show_first_picture(App& app, std::shared_ptr<PreviewTexels> texels) {
    DocView* view = target_view(app);
    CoreDocumentSession* core = core_of(view);
    if (!core || !core->session().find_tool_state<DialogPreview>()) return;
    // The layer holds its original; pixels of a preview shown before go off the frame.
    background_.let_go(core->take_back_shown_operation_preview());
    first_picture_ = texels;
    show_preview_texels(*view, std::move(texels));
}

bool OperationDialog::shows_first_picture(const DocView& view) const {
    const std::shared_ptr<const PreviewTexels> first = first_picture_.lock();
    return first && view.preview_texels == first;
}

void OperationDialog::show_streamed_preview(DocView& view, CoreDocumentSession& core,
                                            std::shared_ptr<PreviewTexels> texels) {
    // The layer holds its original; pixels of a preview shown before go off the frame.
    background_.let_go(core.take_back_shown_operation_preview());
    if (state_.preview_pane && texels->pane)
        state_.preview_pane->shown_preview = std::make_shared<const DenseBuffer>(std::move(*texels->pane));
    texels->pane.reset();
    show_preview_texels(view, std::move(texels));
}

void OperationDialog::take_background_preview(App& app) {
    // Windowless runs show the values of the frame in its picture, as a window shows them
    // once the work is done.
    if (std::shared_ptr<PreviewTexels> first = background_.take_first()) {
        // Shown for a frame at least, even when the pixels are done too: a picture that
        // never reached the screen would be work for nothing.
        show_first_picture(app, std::move(first));
        app.want_frame_after(0.0);
        return;
    }
    std::optional<FinishedPreview> done = background_.take(app.run.settings_frozen);
    if (background_.busy()) {
        app.want_frame_after(kBackgroundPreviewPollSeconds);
        let_shown_preview_go(app);
    }
    if (!done) return;
    // Beside the frame log's slow frames: how long the work took that they no longer wait for.
    static const bool frame_log = platform::env_var("ORVANE_FRAME_LOG").has_value();
    if (frame_log)
        append_run_log_line("preview " + state_.op_id + " " + std::to_string(int64_t(done->seconds * 1000.0 + 0.5)) + " ms");
    DocView* view = target_view(app);
    auto* core = core_of(view);
    if (!core) return;
    if (!done->pixels.ok()) {
        // As a failing update at once: the dialog stays open, the next change tries again.
        core->end_operation_preview();
        view->preview_texels.reset();
        if (state_.preview_pane) state_.preview_pane->shown_preview.reset();
        preview_running_ = false;
        app.queue_message(done->pixels.error().user_message());
    } else if (done->texels) {
        if (core->detached_preview_runs_on(done->layer)) show_streamed_preview(*view, *core, std::move(done->texels));
        return;
    } else if (!core->show_detached_operation_preview(done->layer, std::move(done->pixels).value())) {
        return;
    }
    // A first picture drawn whole on the canvas already stands in for these values: the
    // canvas goes straight to the exact picture, without a stand-in of its own first.
    const bool first_drawn = shows_first_picture(*view) && canvas_drawn(*view);
    drop_preview_texels(*view);
    view->mark_changed();
    if (first_drawn) view->stand_in_shown_at = view->change_counter;
}

void OperationDialog::let_shown_preview_go(App& app) {
    DocView* view = target_view(app);
    CoreDocumentSession* core = core_of(view);
    // What the canvas has not drawn yet would show the original instead.
    if (!core || !canvas_drawn(*view)) return;
    TileMap shown = core->take_back_shown_operation_preview();
    if (shown.empty()) return;
    background_.let_go(std::move(shown));
    // A zoom to another level meanwhile scales what was drawn instead of drawing the
    // original; the next preview shown (or the end of this one) is a change that redraws.
    view->textures_held_at = view->change_counter;
}

void OperationDialog::let_preview_go(App& app) {
    if (CoreDocumentSession* core = core_of(target_view(app))) background_.let_go(core->take_back_shown_operation_preview());
}

void OperationDialog::end_preview_unwaited(App& app) {
    background_.abandon();
    let_preview_go(app);
    end_preview(app);
}

void OperationDialog::end_preview(App& app) {
    background_.clear();
    // The pane's composite of a streamed preview would outlive it otherwise.
    if (state_.preview_pane) state_.preview_pane->shown_preview.reset();
    if (!preview_running_) return;
    preview_running_ = false;
    if (DocView* view = target_view(app); view && view->session) {
        view->session->end_operation_preview();
        view->preview_texels.reset();
        view->mark_changed();
    }
}

void OperationDialog::commit(App& app) {
    app.dialogs.last_op_params[state_.op_id] = state_.values;
    app.record_action_step(state_.op_id, state_.values);
    // The run starts from the pixels of before the preview, so OK makes exactly what a
    // run without the dialog makes; an update still in flight ends on its own thread.
    end_preview_unwaited(app);
    if (state_.smart_filter_index) {
        commit_smart_filter_edit(app);
        return;
    }
    DocView* view = target_view(app);
    if (!view || !view->session) return;  // its document is gone: nothing to commit into
    if (state_.refine) {
        commit_select_and_mask(app, *view);
        return;
    }
    // On a large picture the pixels are worked out beside the frames, from the same copy.
    if (commit_canvas_change_dialog(app, *view, state_.op_id, state_.values)) return;
    if (start_op_commit_work(app, *view, state_.op_id, state_.values)) return;
    report_outcome(app, *view, view->session->run_operation(state_.op_id, state_.values));
}

void OperationDialog::report_outcome(App& app, DocView& view, const CommandOutcome& out) {
    switch (out.kind) {
        case CommandOutcome::Kind::Done: view.mark_changed(); break;
        case CommandOutcome::Kind::Error: app.queue_message(out.error_message); break;
        default: app.messages.status = translate(kNotAvailableText); break;
    }
}

void OperationDialog::commit_select_and_mask(App& app, DocView& view) {
    CoreDocumentSession* core = core_of(&view);
    if (!core) return report_outcome(app, view, view.session->run_operation(state_.op_id, operation_params()));
    EditSession& session = core->session();
    EditSession::StepGroup group(session);
    const CommandOutcome out = view.session->run_operation(state_.op_id, operation_params());
    view.mark_changed();
    if (out.kind != CommandOutcome::Kind::Done) return report_outcome(app, view, out);
    for (const std::string& step : refine_output_steps(*state_.refine)) {
        if (step == "decontaminate") {
            if (const Status done = decontaminate_colors(session, state_.refine->decontaminate_amount / 100.f); !done.ok())
                return app.queue_message(done.error().user_message());
            continue;
        }
        const CommandOutcome next = run_document_command(session, step, {});
        if (next.kind != CommandOutcome::Kind::Done) {
            if (next.kind == CommandOutcome::Kind::Error) app.queue_message(next.error_message);
            return;
        }
    }
    // The destination's steps undo with the refinement as one.
    if (group.steps_added() >= 2) group.merge("Select and Mask");
}

void OperationDialog::commit_smart_filter_edit(App& app) {
    DocView* view = target_view(app);
    if (view && view->session) orvane::commit_smart_filter_edit(app, *view, *state_.smart_filter_index, state_.op_id, state_.values);
}

void OperationDialog::cancel(App& app) {
    app.actions.stop_playback();
    if (DocView* view = target_view(app); state_.smart_filter_index && view && view->session)
        if (auto* core = dynamic_cast<CoreDocumentSession*>(view->session.get()))
            pending_smart_filter_edit(core->session()).reset();
    end_preview_unwaited(app);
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
    if (const DocView* view = active_view()) {
        state.view_id = view->view_id;
        if (spec.id.starts_with("filter.") && state.preview_available) {
            state.preview_pane = std::make_shared<PreviewPane>();
            state.preview_pane->size = {kPreviewPaneSide, kPreviewPaneSide};
            state.preview_pane->centre = first_pane_centre(*view);
        }
        if (const auto* core = dynamic_cast<const CoreDocumentSession*>(view->session.get())) {
            const Rgb& fg = core->session().foreground;
            state.foreground = {fg.r, fg.g, fg.b};
        }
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
