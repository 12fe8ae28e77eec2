#pragma once
// The editing session of the core's document model behind the view's session seam.
#include <memory>
#include <optional>

#include "canvas/document_session.h"
#include "commands/dialog_preview.h"
#include "commands/document_commands.h"
#include "image/filter_on_active_layer.h"
#include "image/layer_command_availability.h"
#include "model/edit_session.h"

namespace orvane {

class CoreDocumentSession final : public DocumentSession {
public:
    explicit CoreDocumentSession(Document document) : session_(std::make_unique<EditSession>(std::move(document))) {}

    EditSession& session() { return *session_; }
    const EditSession& session() const { return *session_; }

    std::string name() const override { return session_->document.name; }
    void set_name(std::string name) override { session_->document.name = std::move(name); }
    uint32_t width() const override { return session_->document.width; }
    uint32_t height() const override { return session_->document.height; }
    bool changed() const override { return session_->changed; }
    void set_changed(bool changed) override { session_->changed = changed; }
    // Every recorded step raises the push serial; undo and redo move the newest serial.
    uint64_t edit_count() const override {
        return (session_->history.push_serial() << 20) ^ session_->history.newest_serial();
    }
    bool has_selection() const override { return session_->document.selection.has_value(); }
    bool has_guides() const override { return !session_->document.guides.empty(); }
    bool has_channels() const override { return !session_->document.channels.empty(); }
    size_t undo_count() const override { return session_->history.undo_count(); }
    size_t redo_count() const override { return session_->history.redo_count(); }
    size_t root_layer_count() const override { return session_->document.layers.size(); }
    uint8_t layer_command_verdict(std::string_view id) const override {
        return uint8_t(layer_command_enabled(*session_, id));
    }
    const Document* document() const override { return &session_->document; }

    // Through the core's document-command table; an id nobody registered is Unknown.
    CommandOutcome run_command(std::string_view id) override { return run_document_command(*session_, id, {}); }
    // Registry operations through the filter door; dialog commands through their runner.
    CommandOutcome run_operation(std::string_view op_id, const ParamMap& params) override;
    // The run of a registry operation (or Fade) on the active layer's pixels, taken apart to be worked
    // out off the session (image/filter_on_active_layer.h); none where run_operation does
    // other work (a layer's records, a smart filter, a dialog command) or refuses, which
    // run_operation then does or reports.
    std::optional<DetachedLayerRun> detach_operation_run(std::string_view op_id, const ParamMap& params) const;
    // The same for a plain command that rewrites the active layer's pixels (Invert, Last
    // Filter, a filter without parameters; commands/document_commands.h); none where
    // run_command does other work or refuses.
    std::optional<DetachedLayerRun> detach_command_run(std::string_view id) {
        return detach_document_command(*session_, id, {});
    }
    // Its pixels recorded as the one step run_operation (or run_command) records.
    CommandOutcome record_operation_run(const DetachedLayerRun& run, TileMap pixels);
    CommandOutcome preview_operation(std::string_view op_id, const ParamMap& params) override;
    void end_operation_preview() override;
    // The preview of `params` as work to run apart (the preview begun first when none
    // runs); none when it cannot begin or is not a plain pixel preview, which
    // preview_operation then shows at once.
    std::optional<DetachedPreview> detach_operation_preview(std::string_view op_id, const ParamMap& params);
    // The same preview made a row of tiles at a time, where its operation has that form;
    // none otherwise (detach_operation_preview serves it then).
    std::optional<DetachedBandPreview> detach_operation_preview_in_bands(std::string_view op_id, const ParamMap& params);
    // Whether the running preview is the one of `layer` that a detached update was made for.
    bool detached_preview_runs_on(LayerId layer) const {
        const DialogPreview* preview = session_->find_tool_state<DialogPreview>();
        return preview && preview->layer == layer;
    }
    // Finished pixels of a detached preview onto its layer; false when that preview ended.
    bool show_detached_operation_preview(LayerId layer, TileMap pixels) {
        return show_detached_preview(*session_, layer, std::move(pixels)).ok();
    }

    // The shown preview's pixels taken off its layer while a newer update is worked out,
    // the saved pixels back in their place; empty when the layer shows none.
    TileMap take_back_shown_operation_preview() { return take_back_shown_preview(*session_); }

    DocumentCopy copy_for_save() const override {
        const Document& d = session_->document;
        // The clone shares the tiles, so the copy is cheap and later edits do not reach it.
        return {d.name, d.width, d.height, std::make_shared<Document>(d.clone())};
    }
    std::unique_ptr<DocumentSession> duplicate(std::string new_name) const override {
        Document copy = session_->document.clone();
        copy.name = std::move(new_name);
        return std::make_unique<CoreDocumentSession>(std::move(copy));
    }

private:
    std::unique_ptr<EditSession> session_;
};

// The document a save job's copy holds (null for a copy of another kind of session).
const Document* document_of_copy(const DocumentCopy& copy);

// A new document of this size whose one raster layer is "Background" filled with the
// colour (alpha above 0) or an empty "Layer 1"; "resolution" recorded unless 72.
Document make_new_document(const std::string& name, uint32_t width, uint32_t height,
                           const std::array<float, 4>& background, float resolution);

}  // namespace orvane
